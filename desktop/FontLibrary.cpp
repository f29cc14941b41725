// Font discovery through fontconfig, per-code-point fallback chains and the SDL_ttf fonts per size.
#include "desktop/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "engine/Log.h"

// NOTE: fontconfig itself leaks a few hundred bytes while parsing its configuration in FcInit; this
// hook, read only by LeakSanitizer, keeps that out of sanitizer runs of every program using fonts.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace desktop {

// fontconfig reads its configuration and font list on a thread of its own while the app loads its
// scene; the first fallback chain waits for it.
struct FontLibrary::Startup {
  // Joined by AwaitStartup or by the destructor; destroying a std::thread that is still joinable
  // would end the program.
  std::thread thread;
  // Written by the thread, read after the join.
  std::string error;
  std::map<std::string, MatchPtr> matches;  // see MatchKey
};

// One face of a font file together with its drawn-on style. Its index in faces_ is the face number
// used in chains and FontKey, and faces are not removed, so a number stays valid.
struct FontLibrary::Face {
  std::string file;
  int index = 0;
  std::string family;
  int syntheticStyle = TTF_STYLE_NORMAL;  // bold or italic SDL_ttf draws when the face lacks it
  FcCharSet* charset = nullptr;           // owned reference
};

// The faces to try for one query, in order of preference, with the answers FaceFor has found so
// far.
struct FontLibrary::ChainData {
  FontQuery query;
  std::vector<int> faces;
  bool tailAdded = false;  // the rest of the installed fonts, sorted by fontconfig, appended once needed
  // Answers for code points below 128, kept in an array to avoid hashing. Chain must fill it with
  // kUnresolved before use.
  int ascii[128];
  std::unordered_map<char32_t, int> resolved;
};

// One face opened at one pixel size. Its measured advances are dropped with it when the font is
// evicted.
struct FontLibrary::OpenFont {
  TTF_Font* font = nullptr;
  LineMetrics metrics;
  std::uint64_t lastUse = 0;
  std::unordered_map<char32_t, int> advances;
};

namespace {

// Differs from -1, which is a finished answer meaning that no face has the character.
constexpr int kUnresolved = -2;

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// The pointer is good only while the string lives unchanged; fontconfig copies it when it is added
// to a pattern.
const FcChar8* Fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// Copies the first value of the property, because the pattern owns the original text. A missing
// property gives an empty string.
std::string PatternString(const FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

// fontconfig's language tag for the app's language names, where the choice of font depends on it.
const char* FcLanguage(const std::string& language) {
  if (language == "ChineseTraditional") return "zh-tw";
  if (language == "Chinese" || language == "ChineseSimplified") return "zh-cn";
  if (language == "Japanese") return "ja";
  if (language == "Korean") return "ko";
  if (language == "Thai") return "th";
  return nullptr;
}

PatternPtr StylePattern(const std::string& family, const FontQuery& style) {
  PatternPtr p(FcPatternCreate());
  if (!family.empty()) FcPatternAddString(p.get(), FC_FAMILY, Fc(family));
  FcPatternAddInteger(p.get(), FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p.get(), FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (const char* lang = FcLanguage(style.language))
    FcPatternAddString(p.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  // Both substitutions have to run before FcFontMatch or FcFontSort: the first applies the user's
  // configuration, the second fills in the properties still unset.
  FcConfigSubstitute(nullptr, p.get(), FcMatchPattern);
  FcDefaultSubstitute(p.get());
  return p;
}

// fontconfig answers with its closest font even when the family is not installed, so the names on
// the match have to be checked. A font can carry several family names, and case is ignored.
bool HasFamily(const FcPattern* match, const std::string& family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(value, Fc(family)) == 0) return true;
  }
  return false;
}

// SDL_ttf style flags that stand in for a bold or italic the matched face does not have.
int SyntheticStyle(const FcPattern* match, const FontQuery& style) {
  int synthetic = TTF_STYLE_NORMAL;
  // These defaults stand when the pattern lacks a property, since a failed FcPatternGetInteger
  // leaves them unchanged. A bold query that matched a regular face then gets TTF_STYLE_BOLD.
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  if (style.bold && weight < FC_WEIGHT_DEMIBOLD) synthetic |= TTF_STYLE_BOLD;
  if (style.italic && slant == FC_SLANT_ROMAN) synthetic |= TTF_STYLE_ITALIC;
  return synthetic;
}

// Keeps the full language name, because languageFamilies can give each language its own chain. A
// bold "Noto Sans" in Japanese becomes "Noto Sans|b|Japanese".
std::string StyleKey(const std::string& family, const FontQuery& q) {
  return family + (q.bold ? "|b" : "|") + (q.italic ? "i|" : "|") + q.language;
}

// What fontconfig's match depends on: languages without a tag of their own match alike.
std::string MatchKey(const std::string& family, const FontQuery& q) {
  // French and German have no tag here, so a regular "Noto Sans" gives "Noto Sans||" for both and
  // one match serves the two.
  const char* lang = FcLanguage(q.language);
  return family + (q.bold ? "|b" : "|") + (q.italic ? "i|" : "|") + (lang ? lang : "");
}

// fontconfig's best font for the family in the style; null when it has none.
PatternPtr Match(const std::string& family, const FontQuery& style) {
  PatternPtr pattern = StylePattern(family, style);
  FcResult result = FcResultNoMatch;
  return PatternPtr(FcFontMatch(nullptr, pattern.get(), &result));
}

// Face in the high half, size in the low: face 2 at size 24 is (2 << 32) | 24. Going through
// uint32 keeps a negative value from spreading its sign into the other half.
std::uint64_t OpenKey(FontKey key) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.face)) << 32) |
         static_cast<std::uint32_t>(key.size);
}

}  // namespace

// Sizes the box that stands for a character without a glyph. An in-range size of 28 gives width
// 14, height 19, stroke 2, left 2 and advance 14 + 2 * 2 = 18; the minimums keep the box visible
// at tiny sizes.
BoxMetrics MissingGlyphBox(int size) {
  size = FontLibrary::ClampSize(size);
  BoxMetrics b;
  b.width = std::max(3, size / 2);
  b.height = std::max(4, size * 7 / 10);
  b.stroke = std::max(1, size / 14);
  b.left = std::max(1, size / 10);
  b.top = b.height;
  b.advance = b.width + 2 * b.left;
  return b;
}

int FontLibrary::ClampSize(int size) { return std::clamp(size, kMinPixelSize, kMaxPixelSize); }

FontLibrary::FontLibrary(FontLibrarySettings settings) : settings_(std::move(settings)) {}

engine::Result<std::unique_ptr<FontLibrary>> FontLibrary::Create(FontLibrarySettings settings) {
  std::unique_ptr<FontLibrary> library(new FontLibrary(std::move(settings)));
  TRY_VOID(library->Start());
  return library;
}

// Returns while the thread is still matching fonts, so its error covers SDL_ttf alone. A
// fontconfig problem is logged later by AwaitStartup.
engine::Result<void> FontLibrary::Start() {
  if (TTF_Init() != 0) return engine::Fail(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
  ttfStarted_ = true;
  startup_ = std::make_unique<Startup>();
  // The first labels' chains are the primary and fallback families in the regular and bold styles:
  // the thread matches them ahead.
  std::vector<std::string> families = settings_.fallbackFamilies;
  // The primary family has to be first: the thread's check for any font looks at families.front().
  families.insert(families.begin(), settings_.primaryFamily);
  // The thread gets its own list of families and a raw pointer to the Startup, which startup_
  // keeps alive until the join. Nothing else may touch its error or matches before then.
  startup_->thread = std::thread([startup = startup_.get(), families = std::move(families)] {
    if (!FcInit()) {
      startup->error = "text: fontconfig could not start; check the fontconfig installation";
      return;
    }
    for (const bool bold : {false, true}) {
      FontQuery style;
      style.bold = bold;
      for (const std::string& family : families) {
        const std::string key = MatchKey(family, style);
        if (!startup->matches.count(key)) startup->matches[key] = MatchPtr(Match(family, style).release());
      }
    }
    // Any font at all: without one no label can be drawn.
    const auto* any =
        static_cast<const FcPattern*>(startup->matches[MatchKey(families.front(), FontQuery{})].get());
    if (any == nullptr || PatternString(any, FC_FILE).empty())
      startup->error = "text: fontconfig found no installed font; install fonts-noto-core (scripts/setup.sh)";
  });
  return {};
}

// MatchPtr holds its pattern as void*, so it is cast back before fontconfig releases it.
void FontLibrary::MatchDeleter::operator()(void* pattern) const {
  FcPatternDestroy(static_cast<FcPattern*>(pattern));
}

void FontLibrary::AwaitStartup() {
  if (!startup_) return;
  // The join is what makes the thread's results ready to read here without a lock.
  if (startup_->thread.joinable()) startup_->thread.join();
  if (!startup_->error.empty()) engine::Log::Error(startup_->error + "; labels are drawn without text");
  // Moves the entries over without matching again; a key already present in matches_ keeps its old
  // entry.
  matches_.merge(startup_->matches);
  // With startup_ empty, later calls return at once.
  startup_.reset();
}

FontLibrary::~FontLibrary() {
  // A library destroyed before its first chain still has the thread running, and that thread
  // writes into startup_.
  if (startup_ && startup_->thread.joinable()) startup_->thread.join();
  // Fonts have to be closed before TTF_Quit shuts SDL_ttf down.
  for (auto& [key, open] : open_) TTF_CloseFont(open->font);
  open_.clear();
  for (auto& face : faces_) FcCharSetDestroy(face->charset);
  if (ttfStarted_) TTF_Quit();
}

// Returns the number of an equal face if there is one, so chains share faces. File, index and
// synthetic style decide equality; the family name and charset of the first caller are kept.
int FontLibrary::AddFace(const std::string& file, int index, const std::string& family, int syntheticStyle,
                         void* charset) {
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    const Face& f = *faces_[i];
    if (f.file == file && f.index == index && f.syntheticStyle == syntheticStyle) return static_cast<int>(i);
  }
  auto face = std::make_unique<Face>();
  face->file = file;
  face->index = index;
  face->family = family;
  face->syntheticStyle = syntheticStyle;
  // FcCharSetCopy takes another reference, so the face outlives the pattern the charset came from.
  // Without a charset the face gets an empty one and covers nothing.
  face->charset = charset ? FcCharSetCopy(static_cast<FcCharSet*>(charset)) : FcCharSetCreate();
  faces_.push_back(std::move(face));
  return static_cast<int>(faces_.size()) - 1;
}

// The face of an installed family in the query's style, or -1. With warnWhenMissing, a missing family
// is reported once and fontconfig's closest installed font is used instead.
int FontLibrary::FindFamily(const std::string& family, const FontQuery& style, bool warnWhenMissing) {
  // The suffix separates the two modes, which differ for a missing family: -1 without the warning,
  // the closest installed font with it.
  const std::string key = StyleKey(family, style) + (warnWhenMissing ? "|w" : "");
  if (auto it = familyLookups_.find(key); it != familyLookups_.end()) return it->second;
  // Kept for the run: languages without a tag of their own share the matches.
  MatchPtr& kept = matches_[MatchKey(family, style)];
  // Empty unless the startup thread or an earlier language already matched this family and style.
  if (!kept) kept = MatchPtr(Match(family, style).release());
  const auto* match = static_cast<const FcPattern*>(kept.get());
  int face = -1;
  if (match && !PatternString(match, FC_FILE).empty()) {
    const bool found = HasFamily(match, family);
    if (found || warnWhenMissing) {
      const std::string used = PatternString(match, FC_FAMILY);
      if (!found) WarnMissingFamily(family, used);
      int index = 0;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcCharSet* charset = nullptr;
      FcPatternGetCharSet(match, FC_CHARSET, 0, &charset);
      face = AddFace(PatternString(match, FC_FILE), index, used, SyntheticStyle(match, style), charset);
    }
  }
  // A result of -1 is stored as well, so a missing family is looked up once per key.
  familyLookups_[key] = face;
  return face;
}

void FontLibrary::WarnMissingFamily(const std::string& family, const std::string& used) {
  if (!warnedFamilies_.insert(family).second) return;
  engine::Log::Error("text: font family \"" + family + "\" is not installed; drawing with \"" + used +
                     "\" instead (install it or name an installed family)");
}

// Builds the list of faces for a query once and returns its index in chains_. The order is the
// query's own family, the primary family, the language's families, then the fallbacks; add skips
// -1 and repeats, so the first place wins.
int FontLibrary::Chain(const FontQuery& query) {
  const std::string key = StyleKey(query.family, query);
  if (auto it = chainIds_.find(key); it != chainIds_.end()) return it->second;
  AwaitStartup();  // the first chain: every face comes from one

  auto chain = std::make_unique<ChainData>();
  chain->query = query;
  std::fill(std::begin(chain->ascii), std::end(chain->ascii), kUnresolved);
  auto add = [&](int face) {
    if (face >= 0 && std::find(chain->faces.begin(), chain->faces.end(), face) == chain->faces.end()) {
      chain->faces.push_back(face);
    }
  };
  const bool ownFamily = !query.family.empty() && query.family != settings_.primaryFamily;
  int own = ownFamily ? FindFamily(query.family, query, false) : -1;
  add(own);
  const int primary = FindFamily(settings_.primaryFamily, query, true);
  // Held back until the primary face is known, so that the message can name the font drawn
  // instead.
  if (ownFamily && own < 0) WarnMissingFamily(query.family, FaceFamily(primary));
  add(primary);
  if (auto it = settings_.languageFamilies.find(query.language); it != settings_.languageFamilies.end()) {
    for (const std::string& family : it->second) add(FindFamily(family, query, false));
  }
  for (const std::string& family : settings_.fallbackFamilies) add(FindFamily(family, query, false));
  // Happens when not even the primary family got a substitute; otherwise the costly sort waits
  // until FaceFor needs it.
  if (chain->faces.empty()) AddSortedTail(*chain);

  chains_.push_back(std::move(chain));
  const int id = static_cast<int>(chains_.size()) - 1;
  chainIds_[key] = id;
  return id;
}

// Appends every installed font that adds coverage, in fontconfig's order for the query.
void FontLibrary::AddSortedTail(ChainData& chain) {
  // Set before the sort, so that a failed sort is not repeated for each uncovered character.
  chain.tailAdded = true;
  PatternPtr pattern = StylePattern(settings_.primaryFamily, chain.query);
  FcResult result = FcResultNoMatch;
  // FcTrue asks fontconfig to leave out fonts that add no characters beyond those before them.
  FontSetPtr set(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
  if (!set) return;
  for (int i = 0; i < set->nfont; ++i) {
    const FcPattern* font = set->fonts[i];
    const std::string file = PatternString(font, FC_FILE);
    if (file.empty()) continue;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    const int face =
        AddFace(file, index, PatternString(font, FC_FAMILY), SyntheticStyle(font, chain.query), charset);
    // AddFace may return a face the chain already has; that one keeps its earlier, preferred
    // place.
    if (std::find(chain.faces.begin(), chain.faces.end(), face) == chain.faces.end())
      chain.faces.push_back(face);
  }
}

// Any face number is accepted, and one outside the list, such as -1, covers nothing.
bool FontLibrary::Covers(int face, char32_t codePoint) const {
  if (face < 0 || face >= faceCount()) return false;
  return FcCharSetHasChar(faces_[static_cast<std::size_t>(face)]->charset, codePoint) == FcTrue;
}

// Returns the first face in the chain that has the character, or -1. The answer is cached either
// way, so the search runs once per chain and character until Open clears the caches.
int FontLibrary::FaceFor(int chainId, char32_t codePoint) {
  ChainData& chain = *chains_.at(static_cast<std::size_t>(chainId));
  if (codePoint < 128 && chain.ascii[codePoint] != kUnresolved) return chain.ascii[codePoint];
  if (codePoint >= 128) {
    if (auto it = chain.resolved.find(codePoint); it != chain.resolved.end()) return it->second;
  }
  auto search = [&]() {
    for (int face : chain.faces) {
      if (Covers(face, codePoint)) return face;
    }
    return -1;
  };
  int face = search();
  // The rest of the installed fonts joins the chain at the first character it cannot cover, and
  // the search is then repeated once.
  if (face < 0 && !chain.tailAdded) {
    AddSortedTail(chain);
    face = search();
  }
  // Shared by all chains, so a character is reported once however many styles lack it.
  if (face < 0 && reportedMissing_.insert(codePoint).second) {
    char hex[16];
    // At least four digits: U+0041 for 65, U+1F600 for 0x1F600.
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codePoint));
    engine::Log::Info(std::string("text: no installed font has a glyph for U+") + hex);
  }
  if (codePoint < 128) {
    chain.ascii[codePoint] = face;
  } else {
    chain.resolved[codePoint] = face;
  }
  return face;
}

// The most preferred face: the query's own family if installed, otherwise usually the primary one.
// An empty chain gives -1.
int FontLibrary::LineFace(int chainId) const {
  const ChainData& chain = *chains_.at(static_cast<std::size_t>(chainId));
  return chain.faces.empty() ? -1 : chain.faces.front();
}

// Returns the cached font for a face and size, opening it if needed, or null on failure. The
// pointer lasts only until a later Open evicts that entry, so it should not be kept.
FontLibrary::OpenFont* FontLibrary::Open(FontKey key) {
  if (key.face < 0 || key.face >= faceCount()) return nullptr;
  // Clamped before the key is built, so sizes beyond a limit share one open font.
  key.size = ClampSize(key.size);
  const std::uint64_t id = OpenKey(key);
  if (auto it = open_.find(id); it != open_.end()) {
    // useClock_ is a counter, not a time: the entry with the lowest lastUse is the one longest
    // unused.
    it->second->lastUse = ++useClock_;
    return it->second.get();
  }
  const Face& face = *faces_[static_cast<std::size_t>(key.face)];
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), key.size, face.index);
  if (font == nullptr) {
    engine::Log::Error("text: could not open font " + face.file + " (face " + std::to_string(face.index) +
                       "): " + TTF_GetError() + "; reinstall the font package");
    // Remember the failure as an empty charset so the face is not tried again.
    FcCharSetDestroy(faces_[static_cast<std::size_t>(key.face)]->charset);
    faces_[static_cast<std::size_t>(key.face)]->charset = FcCharSetCreate();
    // Chains may have cached this face as the answer for some characters. Clearing them makes
    // FaceFor search again, and the emptied charset then lets a later face win.
    for (auto& chain : chains_) {
      std::fill(std::begin(chain->ascii), std::end(chain->ascii), kUnresolved);
      chain->resolved.clear();
    }
    return nullptr;
  }
  ++openCount_;
  // Done before the metrics and advances are read, so that they belong to the style that is drawn.
  if (face.syntheticStyle != TTF_STYLE_NORMAL) TTF_SetFontStyle(font, face.syntheticStyle);
  // Makes room before adding: with a limit of 2 and two fonts open, the oldest is closed and the
  // new one brings the count back to 2. The limit is at least 1.
  if (static_cast<int>(open_.size()) >= std::max(1, settings_.maxOpenFonts)) {
    auto oldest = std::min_element(open_.begin(), open_.end(), [](const auto& a, const auto& b) {
      return a.second->lastUse < b.second->lastUse;
    });
    TTF_CloseFont(oldest->second->font);
    open_.erase(oldest);
  }
  auto open = std::make_unique<OpenFont>();
  open->font = font;
  open->lastUse = ++useClock_;
  open->metrics.ascent = TTF_FontAscent(font);
  open->metrics.descent = TTF_FontDescent(font);
  open->metrics.height = TTF_FontHeight(font);
  open->metrics.lineSkip = TTF_FontLineSkip(font);
  return open_.emplace(id, std::move(open)).first->second.get();
}

TTF_Font* FontLibrary::Font(FontKey key) {
  OpenFont* open = Open(key);
  return open ? open->font : nullptr;
}

LineMetrics FontLibrary::Metrics(FontKey key) {
  if (OpenFont* open = Open(key)) return open->metrics;
  // No face: a line as tall as the box needs.
  const BoxMetrics box = MissingGlyphBox(key.size);
  const int size = ClampSize(key.size);
  // Size 28 gives a box top of 19, so the ascent is 19 + 5 = 24, the descent -7 and the height 24
  // + 7 = 31. The descent is negative, as SDL_ttf reports it.
  return LineMetrics{box.top + size / 5, -(size / 4), box.top + size / 5 + size / 4,
                     box.top + size / 5 + size / 4};
}

int FontLibrary::Advance(FontKey key, char32_t codePoint) {
  OpenFont* open = key.face >= 0 ? Open(key) : nullptr;
  // Matches the width of the drawn box, so text without a usable face still takes up space.
  if (open == nullptr) return MissingGlyphBox(key.size).advance;
  if (auto it = open->advances.find(codePoint); it != open->advances.end()) return it->second;
  int advance = 0;
  // A failed measurement counts as 0 and is cached like any other.
  if (TTF_GlyphMetrics32(open->font, codePoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
    advance = 0;
  open->advances.emplace(codePoint, advance);
  return advance;
}

// An out-of-range number gives an empty name, so Chain can pass on -1 when no primary face was
// found.
std::string FontLibrary::FaceFamily(int face) const {
  return face >= 0 && face < faceCount() ? faces_[static_cast<std::size_t>(face)]->family : std::string();
}

std::string FontLibrary::FaceFile(int face) const {
  return face >= 0 && face < faceCount() ? faces_[static_cast<std::size_t>(face)]->file : std::string();
}

}  // namespace desktop
