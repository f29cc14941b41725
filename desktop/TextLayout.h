// Lays a label's text out in its rectangle: UTF-8 decoding, line breaking between words, alignment and
// best fit, giving positioned glyphs; results are cached so a label that did not change costs a lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "desktop/FontLibrary.h"

namespace desktop {

// Code points of UTF-8 text; every invalid or truncated sequence reads as one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// UTF-8 of code points; surrogates and values past U+10FFFF become U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Upper, Middle, Lower };

struct LayoutRequest {
  std::string text;  // UTF-8
  FontQuery font;
  int size = 14;          // pixels
  float lineSpacing = 1;  // times the font's line skip
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Upper;
  bool wrap = true;      // false: a line ends only at a line break and may run past the right edge
  bool truncate = true;  // false: lines below the rectangle are kept
  // Use the largest size in [minSize, maxSize] at which the text fits on its own lines; when none does,
  // the largest at which it fits wrapped to one line more, then to any number of lines.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  int width = 0;  // the rectangle, in pixels
  int height = 0;
  friend bool operator==(const LayoutRequest&, const LayoutRequest&) = default;
};

// A glyph's pen position: x from the rectangle's left edge, y of the baseline from its top (y down).
// A grapheme cluster of several code points in one face (a Thai consonant with its vowel and tone
// mark, a letter with combining accents) is one glyph, drawn shaped as a whole.
struct PlacedGlyph {
  FontKey font;            // font.face < 0: the replacement box
  char32_t codePoint = 0;  // the first code point of the cluster
  int x = 0;
  int y = 0;
  std::uint32_t index = 0;  // the cluster in LayoutResult::codePoints
  std::uint32_t length = 1;
};

struct LayoutLine {
  std::size_t begin = 0;  // code point range in LayoutResult::codePoints
  std::size_t end = 0;
  int x = 0;  // left edge of the line's ink
  int baseline = 0;
  int width = 0;  // without trailing spaces
};

struct LayoutResult {
  std::u32string codePoints;
  std::vector<PlacedGlyph> glyphs;
  std::vector<LayoutLine> lines;  // the lines drawn (after truncation)
  int size = 0;                   // the size used (best fit's choice)
  int width = 0;                  // widest line
  int height = 0;                 // from the first line's top to the last line's bottom
  bool fits = true;        // the text fits the rectangle at this size with no word cut (before truncation)
  bool truncated = false;  // lines were dropped below the rectangle
  bool cutWord = false;    // a word wider than the rectangle was cut inside (then fits is false)
  bool shrunkToMinimum = false;  // best fit settled on its smallest size: one size larger did not fit
};

struct TextLayoutSettings {
  std::size_t cacheCapacity = 1024;    // layouts kept; the least recently used goes first
  std::size_t maxCodePoints = 100000;  // longer texts are cut (and logged), which keeps positions in range
};

// Main thread only.
class TextLayout {
 public:
  explicit TextLayout(FontLibrary& fonts, TextLayoutSettings settings = {});
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The layout of the request, computed once and then served from the cache.
  std::shared_ptr<const LayoutResult> Layout(const LayoutRequest& request);
  void ClearCache();

  std::uint64_t computedCount() const { return computed_; }
  std::uint64_t cacheHitCount() const { return hits_; }

 private:
  struct RequestHash {
    std::size_t operator()(const LayoutRequest& r) const;
  };
  struct Entry {
    std::shared_ptr<const LayoutResult> result;
    std::list<const LayoutRequest*>::iterator age;
  };
  struct Breaker;

  LayoutResult Compute(const LayoutRequest& request);

  FontLibrary& fonts_;
  TextLayoutSettings settings_;
  std::unique_ptr<Breaker> breaker_;
  std::unordered_map<LayoutRequest, Entry, RequestHash> cache_;
  std::list<const LayoutRequest*> ages_;  // most recent first; points at the cache's keys
  std::uint64_t computed_ = 0;
  std::uint64_t hits_ = 0;
};

}  // namespace desktop
