// The fonts text is drawn with: fontconfig finds the faces, every code point gets the first face of
// the label's fallback chain that has it, and SDL_ttf opens each face once per pixel size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Result.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace desktop {

struct FontLibrarySettings {
  // Drawn with when a label names no family or one that is not installed.
  std::string primaryFamily = "Noto Sans";
  // Tried after the label's family and the primary one, before the rest of what is installed.
  std::vector<std::string> fallbackFamilies = {"Noto Sans CJK SC", "Noto Sans Thai", "Loma", "DejaVu Sans"};
  // Families tried right after the primary one for labels in a language; the CJK collection holds one
  // face per region and this picks the region's Han forms.
  std::map<std::string, std::vector<std::string>> languageFamilies = {
      {"ChineseTraditional", {"Noto Sans CJK TC"}},
      {"Japanese", {"Noto Sans CJK JP"}},
      {"Korean", {"Noto Sans CJK KR"}},
  };
  // Faces kept open (one per face and pixel size); the least recently used closes first.
  int maxOpenFonts = 64;
};

// What a label asks of the fonts.
struct FontQuery {
  std::string family;  // empty: the primary family
  bool bold = false;
  bool italic = false;
  std::string language;  // a language name such as "Japanese"; empty: none
  friend bool operator==(const FontQuery&, const FontQuery&) = default;
};

// One face at one pixel size. face < 0 stands for the replacement box of a code point no face has.
struct FontKey {
  int face = -1;
  int size = 0;
  friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct LineMetrics {
  int ascent = 0;    // baseline below the line's top
  int descent = 0;   // negative: below the baseline
  int height = 0;    // ascent - descent
  int lineSkip = 0;  // baseline to baseline
};

// The box drawn for a code point that no installed font has, in pixels.
struct BoxMetrics {
  int advance = 0;
  int left = 0;  // from the pen position to the box
  int top = 0;   // box top above the baseline
  int width = 0;
  int height = 0;
  int stroke = 0;
};
BoxMetrics MissingGlyphBox(int size);

// Main thread only.
class FontLibrary {
 public:
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 512;

  // Starts SDL_ttf and fontconfig; fails when no font is installed at all.
  static engine::Result<std::unique_ptr<FontLibrary>> Create(FontLibrarySettings settings = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The fallback chain of a query, made once and then looked up by its id.
  int Chain(const FontQuery& query);
  // The face of the chain that draws the code point, or -1 when none does (logged once per code point).
  int FaceFor(int chain, char32_t codePoint);
  // Whether the face has a glyph for the code point.
  bool Covers(int face, char32_t codePoint) const;
  // The face whose line metrics a chain's labels use.
  int LineFace(int chain) const;

  // Sizes are clamped to [kMinPixelSize, kMaxPixelSize]. Null when the face cannot be opened.
  TTF_Font* Font(FontKey key);
  LineMetrics Metrics(FontKey key);
  // Pen advance of the code point; the box's advance for face -1.
  int Advance(FontKey key, char32_t codePoint);

  int faceCount() const { return static_cast<int>(faces_.size()); }
  std::string FaceFamily(int face) const;
  std::string FaceFile(int face) const;
  // Fonts opened with SDL_ttf since creation; reopening after eviction counts again.
  std::uint64_t openCount() const { return openCount_; }

  static int ClampSize(int size);

 private:
  struct Face;
  struct ChainData;
  struct OpenFont;
  struct Startup;
  // Destroys a match of fontconfig's (an FcPattern, kept out of this header).
  struct MatchDeleter {
    void operator()(void* pattern) const;
  };
  using MatchPtr = std::unique_ptr<void, MatchDeleter>;

  explicit FontLibrary(FontLibrarySettings settings);
  // Starts SDL_ttf, and fontconfig on a thread.
  engine::Result<void> Start();
  // Waits for fontconfig's start; logs once when it found no font.
  void AwaitStartup();
  int AddFace(const std::string& file, int index, const std::string& family, int syntheticStyle,
              void* charset);
  int FindFamily(const std::string& family, const FontQuery& style, bool warnWhenMissing);
  void WarnMissingFamily(const std::string& family, const std::string& used);
  void AddSortedTail(ChainData& chain);
  OpenFont* Open(FontKey key);

  FontLibrarySettings settings_;
  bool ttfStarted_ = false;
  std::unique_ptr<Startup> startup_;
  std::vector<std::unique_ptr<Face>> faces_;
  std::map<std::string, int> chainIds_;
  std::vector<std::unique_ptr<ChainData>> chains_;
  std::map<std::string, int> familyLookups_;  // family and style -> face, -1 when missing
  std::map<std::string, MatchPtr> matches_;   // fontconfig's matches (null: none)
  std::unordered_map<std::uint64_t, std::unique_ptr<OpenFont>> open_;
  std::uint64_t useClock_ = 0;
  std::uint64_t openCount_ = 0;
  std::unordered_set<std::string> warnedFamilies_;
  std::unordered_set<char32_t> reportedMissing_;
};

}  // namespace desktop
