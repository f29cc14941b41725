// Text layout: ICU finds where lines may break (a line break opportunity that is also a word boundary,
// so CJK and Thai break between dictionary words), a greedy pass fills the lines, best fit shrinks the
// text and then wraps it, and alignment places the block in the rectangle.
#include "desktop/TextLayout.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "engine/Log.h"

namespace desktop {

// Turns a label's UTF-8 text into positioned glyphs. Layout answers from a cache ordered by last
// use or calls Compute, which decodes and normalises the text, classes the code points and asks
// Breaker once for line breaks and cluster starts. LineFiller then fills lines, once for each size
// tried, since advances and metrics are what change with the size. Kinds, faces, advances and
// cluster flags are all indexed by normalised code point, so they must stay parallel to the text.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte (which rules out overlong forms, surrogates
    // and code points past U+10FFFF), after the Unicode standard's table of well-formed sequences.
    int more = 0;
    // The narrowed range makes E0 80 80 fail at its second byte; E0 and the two stray 80s then
    // give one U+FFFD each.
    unsigned char low = 0x80, high = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      more = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      more = 2, cp = b0 & 0x0F;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      more = 3, cp = b0 & 0x07;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool valid = true;
    for (int k = 0; k < more; ++k, ++j) {
      // The offending byte is not consumed: in E2 82 41 the first two bytes become one U+FFFD and
      // 41 is then decoded as 'A'.
      if (j >= text.size() || byte(j) < low || byte(j) > high) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (byte(j) & 0x3F);
      // The special range concerns the second byte alone; later ones may be anything from 80 to
      // BF.
      low = 0x80, high = 0xBF;
    }
    out.push_back(valid ? cp : U'\uFFFD');
    i = j;  // an invalid sequence is replaced as one maximal prefix
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so they are written as U+FFFD, the
    // bytes EF BF BD.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {

enum class Kind : std::uint8_t { Ink, Space, Newline, Invisible };

// Line ends become '\n' and a tab draws as a space.
std::u32string Normalise(std::u32string text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r') {
      // The '\n' that follows supplies the line end, so "\r\n" counts once while "\r\r" counts
      // twice.
      if (i + 1 < text.size() && text[i + 1] == U'\n') continue;
      c = U'\n';
    } else if (c == 0x85 || c == 0x2028 || c == 0x2029) {
      c = U'\n';
    } else if (c == U'\t') {
      c = U' ';
    }
    out.push_back(c);
  }
  return out;
}

// The newline test comes first because '\n' is itself a control character and would end up
// Invisible. Ink and Space get a face and an advance; Newline and Invisible take no room and draw
// nothing.
Kind KindOf(char32_t c) {
  const auto cp = static_cast<UChar32>(c);
  if (c == U'\n') return Kind::Newline;
  if (u_charType(cp) == U_CONTROL_CHAR || u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
    return Kind::Invisible;
  }
  if (u_isUWhiteSpace(cp)) return Kind::Space;
  return Kind::Ink;
}

// Halves rounding down for negative values too: -3 gives -2, where plain division gives -1. Text
// larger than its rectangle is centred through this.
int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// Where lines may break and where grapheme clusters start, in code point indices.
struct Boundaries {
  std::vector<std::pair<std::size_t, bool>> breaks;  // between words: position, mandatory
  std::vector<bool> clusterStart;                    // size n + 1
  // Size n + 1: a line may break here inside a word, used only when the word must be cut.
  std::vector<bool> innerBreak;
};

// One laid-out size: the lines as code point ranges (unaligned) and the metrics they were made with.
struct Lines {
  // Ranges are half open and keep trailing spaces and the newline, while the matching widths stop
  // at the last ink.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::vector<int> widths;
  LineMetrics metrics;
  int lineAdvance = 0;
  int height = 0;
  bool fits = true;
  bool cutWord = false;  // a word wider than the rectangle was cut, which best fit does not accept
};

// Whether the line rules may break between two letters of one word: between ideographs, kana or
// Hangul syllables.
bool BreaksInsideWords(const std::u32string& text) {
  for (char32_t c : text) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
      case U_LB_IDEOGRAPHIC:
      case U_LB_CONDITIONAL_JAPANESE_STARTER:
      case U_LB_H2:
      case U_LB_H3:
      case U_LB_JL:
      case U_LB_JV:
      case U_LB_JT:
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

struct TextLayout::Breaker {
  UBreakIterator* line = nullptr;
  UBreakIterator* word = nullptr;
  UBreakIterator* character = nullptr;
  bool failed = false;

  ~Breaker() {
    if (line) ubrk_close(line);
    if (word) ubrk_close(word);
    if (character) ubrk_close(character);
  }

  bool Ready() {
    if (line || failed) return !failed;
    UErrorCode status = U_ZERO_ERROR;
    line = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
    word = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
    character = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) {
      engine::Log::Error(std::string("text: ICU break rules unavailable (") + u_errorName(status) +
                         "); lines break at spaces only (check the ICU data package)");
      failed = true;
    }
    return !failed;
  }

  Boundaries Find(const std::u32string& text, const std::vector<Kind>& kinds) {
    const std::size_t n = text.size();
    Boundaries b;
    b.clusterStart.assign(n + 1, false);
    b.innerBreak.assign(n + 1, false);
    if (!Ready()) {
      for (std::size_t i = 0; i <= n; ++i) b.clusterStart[i] = true;
      for (std::size_t i = 0; i < n; ++i) {
        if (kinds[i] == Kind::Newline)
          b.breaks.emplace_back(i + 1, true);
        else if (kinds[i] == Kind::Space && (i + 1 == n || kinds[i + 1] != Kind::Space))
          b.breaks.emplace_back(i + 1, false);
      }
      if (b.breaks.empty() || b.breaks.back().first != n) b.breaks.emplace_back(n, false);
      return b;
    }
    std::u16string units;
    std::vector<std::size_t> toIndex;  // UTF-16 offset -> code point index
    units.reserve(n);
    toIndex.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
      UChar pair[2];
      int32_t len = 0;
      U16_APPEND_UNSAFE(pair, len, static_cast<UChar32>(text[i]));
      for (int32_t k = 0; k < len; ++k) {
        units.push_back(pair[k]);
        toIndex.push_back(i);
      }
    }
    toIndex.push_back(n);
    const auto* data = reinterpret_cast<const UChar*>(units.data());
    const auto length = static_cast<int32_t>(units.size());

    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(character, data, length, &status);
    ubrk_setText(word, data, length, &status);
    ubrk_setText(line, data, length, &status);
    if (U_FAILURE(status)) {
      for (std::size_t i = 0; i <= n; ++i) b.clusterStart[i] = true;
      b.breaks.emplace_back(n, false);
      return b;
    }
    for (int32_t p = ubrk_first(character); p != UBRK_DONE; p = ubrk_next(character)) {
      b.clusterStart[toIndex[static_cast<std::size_t>(p)]] = true;
    }
    // Elsewhere than between ideographs, kana and Hangul syllables a line breaks only between words
    // already (Thai's line rules use the same dictionary), so the word rules are run only for those.
    std::vector<bool> wordBoundary(n + 1, !BreaksInsideWords(text));
    if (!wordBoundary[0]) {
      for (int32_t p = ubrk_first(word); p != UBRK_DONE; p = ubrk_next(word)) {
        wordBoundary[toIndex[static_cast<std::size_t>(p)]] = true;
      }
    }
    // Only line break opportunities between words end lines; the others may cut a word too wide for
    // a line. The text's end is always a break, so the last segment is closed.
    ubrk_first(line);
    for (int32_t p = ubrk_next(line); p != UBRK_DONE; p = ubrk_next(line)) {
      const std::size_t at = toIndex[static_cast<std::size_t>(p)];
      const int32_t rule = ubrk_getRuleStatus(line);
      const bool hard = rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT;
      if (hard || wordBoundary[at] || at == n) {
        b.breaks.emplace_back(at, hard);
      } else {
        b.innerBreak[at] = true;
      }
    }
    if (b.breaks.empty() || b.breaks.back().first != n) b.breaks.emplace_back(n, false);
    return b;
  }
};

namespace {

// The greedy fill at one size.
class LineFiller {
 public:
  // Prefix sums make the width of any range one subtraction: advances 5, 7, 4 give 0, 5, 12, 16,
  // and the last two measure 16 - 5 = 11. The line state is not reset, so each fill needs a new
  // object, and kinds and bounds must outlive it.
  LineFiller(const std::vector<Kind>& kinds, const std::vector<int>& advances, const Boundaries& bounds,
             int maxWidth)
      : kinds_(kinds), bounds_(bounds), maxWidth_(maxWidth), prefix_(advances.size() + 1, 0) {
    for (std::size_t i = 0; i < advances.size(); ++i) prefix_[i + 1] = prefix_[i] + advances[i];
  }

  void Fill(Lines& out) {
    out_ = &out;
    const std::size_t n = kinds_.size();
    std::size_t segmentStart = 0;
    bool endedHard = false;
    for (const auto& [end, hard] : bounds_.breaks) {
      Place(segmentStart, end);
      if (hard) Close(end);
      segmentStart = end;
      endedHard = hard;
    }
    // Closes the unfinished last line. Text ending in a newline also gets an empty line after it,
    // so "a\n" has two lines, while empty text has none.
    if (lineStart_ < n || (n > 0 && endedHard)) Close(n);
  }

 private:
  int Width(std::size_t begin, std::size_t end) const { return prefix_[end] - prefix_[begin]; }
  // Leaves trailing spaces out of the measure, so they may hang over the edge without forcing a
  // break. A range without ink returns begin, hence width 0.
  std::size_t InkEnd(std::size_t begin, std::size_t end) const {
    while (end > begin && kinds_[end - 1] != Kind::Ink) --end;
    return end;
  }

  void Close(std::size_t end) {
    out_->ranges.emplace_back(lineStart_, end);
    out_->widths.push_back(Width(lineStart_, InkEnd(lineStart_, end)));
    lineStart_ = end;
    lineWidth_ = 0;
  }

  void Place(std::size_t begin, std::size_t end) {
    const std::size_t inkEnd = InkEnd(begin, end);
    const int ink = Width(begin, inkEnd);
    if (begin > lineStart_ && lineWidth_ + ink > maxWidth_) Close(begin);
    if (begin == lineStart_ && ink > maxWidth_) {
      // A word wider than the line: cut it where a line may break inside it (between the syllables
      // of a katakana word), and a piece still too wide between grapheme clusters.
      out_->cutWord = true;
      std::size_t pieceStart = begin;
      for (std::size_t c = begin; c < inkEnd;) {
        std::size_t d = c + 1;
        while (d < inkEnd && !bounds_.innerBreak[d]) ++d;
        if (Width(pieceStart, d) > maxWidth_ && c > pieceStart) {
          Close(c);
          pieceStart = c;
        }
        if (Width(pieceStart, d) > maxWidth_) pieceStart = CutClusters(pieceStart, d);
        c = d;
      }
      lineStart_ = pieceStart;
      lineWidth_ = Width(pieceStart, end);
      return;
    }
    lineWidth_ += Width(begin, end);
  }

  // Closes lines of [begin, end) between grapheme clusters; the start of the last, open piece.
  std::size_t CutClusters(std::size_t begin, std::size_t end) {
    std::size_t pieceStart = begin;
    for (std::size_t c = begin; c < end;) {
      std::size_t d = c + 1;
      while (d < end && !bounds_.clusterStart[d]) ++d;
      if (c > pieceStart && Width(pieceStart, d) > maxWidth_) {
        Close(c);
        pieceStart = c;
      }
      c = d;
    }
    return pieceStart;
  }

  const std::vector<Kind>& kinds_;
  const Boundaries& bounds_;
  int maxWidth_;
  std::vector<int> prefix_;
  Lines* out_ = nullptr;
  std::size_t lineStart_ = 0;
  int lineWidth_ = 0;
};

// Infinite or NaN spacing becomes 1; finite values are held between 0 and 10.
float SaneSpacing(float spacing) { return std::isfinite(spacing) ? std::clamp(spacing, 0.0f, 10.0f) : 1.0f; }

}  // namespace

// Each value is mixed into the running hash, so field order matters and equal strings in two
// fields do not cancel out.
std::size_t TextLayout::RequestHash::operator()(const LayoutRequest& r) const {
  std::size_t h = std::hash<std::string>{}(r.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>{}(r.font.family));
  mix(std::hash<std::string>{}(r.font.language));
  mix(std::hash<float>{}(r.lineSpacing));
  mix(static_cast<std::size_t>(r.size) * 31 + static_cast<std::size_t>(r.minSize) * 7 +
      static_cast<std::size_t>(r.maxSize));
  // Going through unsigned keeps a negative width or height from filling the upper bits by sign
  // extension.
  mix(static_cast<std::size_t>(static_cast<unsigned>(r.width)) << 20 ^
      static_cast<std::size_t>(static_cast<unsigned>(r.height)));
  mix((r.font.bold ? 1u : 0u) | (r.font.italic ? 2u : 0u) | (r.wrap ? 4u : 0u) | (r.truncate ? 8u : 0u) |
      (r.bestFit ? 16u : 0u) | (static_cast<unsigned>(r.hAlign) << 5) |
      (static_cast<unsigned>(r.vAlign) << 7));
  return h;
}

TextLayout::TextLayout(FontLibrary& fonts, TextLayoutSettings settings)
    : fonts_(fonts), settings_(settings), breaker_(std::make_unique<Breaker>()) {}

TextLayout::~TextLayout() = default;

// The age list points at keys stored in the map, so the two must be emptied together. Results
// already handed out live on through their shared pointers.
void TextLayout::ClearCache() {
  cache_.clear();
  ages_.clear();
}

std::shared_ptr<const LayoutResult> TextLayout::Layout(const LayoutRequest& request) {
  // NOTE: a NaN spacing never equals itself and could not be found (or evicted) again.
  if (!std::isfinite(request.lineSpacing)) {
    LayoutRequest sane = request;
    sane.lineSpacing = SaneSpacing(request.lineSpacing);
    return Layout(sane);
  }
  if (auto it = cache_.find(request); it != cache_.end()) {
    ++hits_;
    // Splicing moves the node to the front without invalidating the iterator its entry holds.
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.result;
  }
  auto result = std::make_shared<const LayoutResult>(Compute(request));
  ++computed_;
  // Evicts from the least recently used end before inserting, so the new entry cannot be its own
  // victim. A capacity of 0 still keeps one result.
  while (!ages_.empty() && cache_.size() >= std::max<std::size_t>(1, settings_.cacheCapacity)) {
    cache_.erase(*ages_.back());
    ages_.pop_back();
  }
  // The entry goes in without its age because the list needs the address of the key inside the
  // map. That address must stay valid when the map grows, as it does in std::unordered_map.
  auto [it, inserted] = cache_.emplace(request, Entry{result, {}});
  ages_.push_front(&it->first);
  it->second.age = ages_.begin();
  return result;
}

namespace {

// The text's code points, cut (and logged) past the cap.
std::u32string CodePointsOf(const std::string& utf8, std::size_t maxCodePoints) {
  std::u32string text = Normalise(DecodeUtf8(utf8));
  if (text.size() > maxCodePoints) {
    engine::Log::Error("text: a label of " + std::to_string(text.size()) + " characters was cut to " +
                       std::to_string(maxCodePoints) + "; shorten the text");
    text.resize(maxCodePoints);
  }
  return text;
}

// The rectangle, in range, and how the lines fill it.
struct Box {
  int width = 0;
  int height = 0;
  bool wrap = true;
  float spacing = 1;
};

// What the text is at every size: each code point's kind and face, and where lines may break.
struct Shaped {
  std::vector<Kind> kinds;
  std::vector<int> faces;  // -1 for code points that draw nothing
  Boundaries bounds;
  int lineFace = -1;  // the face whose metrics space the lines
};

Shaped ChooseFaces(FontLibrary& fonts, int chain, const std::u32string& text) {
  const std::size_t n = text.size();
  Shaped shaped;
  shaped.kinds.resize(n);
  shaped.faces.assign(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    shaped.kinds[i] = KindOf(text[i]);
    if (shaped.kinds[i] == Kind::Ink || shaped.kinds[i] == Kind::Space)
      shaped.faces[i] = fonts.FaceFor(chain, text[i]);
  }
  return shaped;
}

// The rest of a cluster takes the face of its first code point when that face has it.
void KeepClustersInOneFace(FontLibrary& fonts, const std::u32string& text, Shaped& shaped) {
  const std::vector<Kind>& kinds = shaped.kinds;
  std::vector<int>& faces = shaped.faces;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!shaped.bounds.clusterStart[i] && kinds[i] == Kind::Ink && kinds[i - 1] == Kind::Ink &&
        faces[i - 1] != faces[i] && fonts.Covers(faces[i - 1], text[i])) {
      faces[i] = faces[i - 1];
    }
  }
}

// Each code point's pen advance at one size; 0 for those that draw nothing.
std::vector<int> AdvancesAt(FontLibrary& fonts, const std::u32string& text, const Shaped& shaped, int size) {
  const std::size_t n = text.size();
  std::vector<int> advances(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (shaped.kinds[i] == Kind::Ink || shaped.kinds[i] == Kind::Space)
      advances[i] = fonts.Advance({shaped.faces[i], size}, text[i]);
  }
  return advances;
}

// The lines of the advances and line metrics, measured against the rectangle.
Lines FillWith(const Shaped& shaped, const std::vector<int>& advances, const LineMetrics& metrics,
               const Box& box) {
  Lines lines;
  LineFiller(shaped.kinds, advances, shaped.bounds, box.wrap ? box.width : INT_MAX).Fill(lines);
  lines.metrics = metrics;
  lines.lineAdvance = static_cast<int>(std::lround(static_cast<float>(lines.metrics.lineSkip) * box.spacing));
  const int count = static_cast<int>(lines.ranges.size());
  lines.height = count > 0 ? lines.metrics.height + (count - 1) * lines.lineAdvance : 0;
  const int widest = lines.widths.empty() ? 0 : *std::max_element(lines.widths.begin(), lines.widths.end());
  lines.fits = widest <= box.width && lines.height <= box.height && !lines.cutWord;
  return lines;
}

// The lines at one size, measured against the rectangle.
Lines FillAt(FontLibrary& fonts, const std::u32string& text, const Shaped& shaped, const Box& box, int size) {
  return FillWith(shaped, AdvancesAt(fonts, text, shaped, size), fonts.Metrics({shaped.lineFace, size}), box);
}

// What one size measured, kept to guess other sizes from.
struct Measured {
  int size = 0;
  std::vector<int> advances;
  LineMetrics metrics;
};

// The lines at `size` guessed by scaling what `from` measured. Hinting moves an advance by about a
// pixel, so a guess only chooses which sizes to measure; it never decides a size.
Lines EstimateAt(const Shaped& shaped, const Measured& from, const Box& box, int size) {
  const auto scaled = [&](int v) {
    const long long num = static_cast<long long>(v) * size;
    const long long half = from.size / 2;
    return static_cast<int>(num >= 0 ? (num + half) / from.size : -((-num + half) / from.size));
  };
  std::vector<int> advances(from.advances.size());
  std::transform(from.advances.begin(), from.advances.end(), advances.begin(), scaled);
  const LineMetrics& m = from.metrics;
  return FillWith(shaped, advances,
                  LineMetrics{scaled(m.ascent), scaled(m.descent), scaled(m.height), scaled(m.lineSkip)},
                  box);
}

// The largest size in [low, high] that `accept`s its lines, taking that as monotonic in the size; none
// when even the smallest is refused. Measuring a size loads its glyphs, so the largest is measured
// first, then the size the estimate picks and its neighbour, and a bisection of what is left.
template <class Fill, class Estimate, class Accept>
std::optional<int> LargestSize(int low, int high, const Fill& fill, const Estimate& estimate,
                               const Accept& accept) {
  if (low > high) return std::nullopt;
  int fits = low - 1, fails = high + 1;  // the largest size accepted so far, the smallest refused
  const auto measure = [&](int size) { (accept(fill(size)) ? fits : fails) = size; };
  measure(high);
  if (fits == high) return high;
  int guess = low;
  for (int lo = low, hi = high - 1; lo <= hi;) {
    const int mid = lo + (hi - lo) / 2;
    if (accept(estimate(mid))) {
      guess = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  measure(guess);
  if (fits == guess && guess + 1 < fails) {
    measure(guess + 1);
  } else if (fails == guess && guess - 1 > fits) {
    measure(guess - 1);
  }
  while (fails - fits > 1) measure(fits + (fails - fits) / 2);
  if (fits < low) return std::nullopt;
  return fits;
}

// Best fit shrinks before it wraps: the largest size at which the text fits on its own lines, else
// the largest at which it fits with one line more, else with any number of lines; the smallest size
// when none fits.
template <class Fill, class Estimate>
int BestFitSize(int minSize, int maxSize, std::size_t hardLines, bool wrap, const Fill& fill,
                const Estimate& estimate) {
  const int low = FontLibrary::ClampSize(std::min(minSize, maxSize));
  const int high = FontLibrary::ClampSize(std::max(minSize, maxSize));
  const auto within = [](std::size_t count) {
    return [count](const Lines& lines) { return lines.fits && lines.ranges.size() <= count; };
  };
  if (auto size = LargestSize(low, high, fill, estimate, within(hardLines))) return *size;
  if (!wrap) return low;
  if (auto size = LargestSize(low, high, fill, estimate, within(hardLines + 1))) return *size;
  return LargestSize(low, high, fill, estimate, [](const Lines& lines) { return lines.fits; }).value_or(low);
}

// One line's glyphs, from its left edge: code points of one cluster and face join the glyph before.
void PlaceGlyphs(FontLibrary& fonts, const std::u32string& text, const Shaped& shaped, const LayoutLine& line,
                 int size, std::vector<PlacedGlyph>& glyphs) {
  const std::vector<Kind>& kinds = shaped.kinds;
  const std::vector<int>& faces = shaped.faces;
  int pen = line.x;
  for (std::size_t i = line.begin; i < line.end; ++i) {
    if (kinds[i] != Kind::Ink && kinds[i] != Kind::Space) continue;
    const FontKey key{faces[i], size};
    const bool continues = !shaped.bounds.clusterStart[i] && i > line.begin && kinds[i - 1] == Kind::Ink &&
                           faces[i - 1] == faces[i] && key.face >= 0 && !glyphs.empty();
    if (kinds[i] == Kind::Ink && continues) {
      ++glyphs.back().length;
    } else if (kinds[i] == Kind::Ink) {
      glyphs.push_back({key, text[i], pen, line.baseline, static_cast<std::uint32_t>(i), 1});
    }
    pen += fonts.Advance(key, text[i]);
  }
}

// Drops the lines below the rectangle when the request truncates, then aligns the block and each line.
void PlaceLines(FontLibrary& fonts, const Shaped& shaped, const Lines& lines, const LayoutRequest& rq,
                const Box& box, LayoutResult& out) {
  std::size_t kept = lines.ranges.size();
  if (rq.truncate) {
    kept = 0;
    while (kept < lines.ranges.size() &&
           static_cast<int>(kept) * lines.lineAdvance + lines.metrics.height <= box.height) {
      ++kept;
    }
    out.truncated = kept < lines.ranges.size();
  }
  out.height = kept > 0 ? lines.metrics.height + static_cast<int>(kept - 1) * lines.lineAdvance : 0;
  const int top = rq.vAlign == VAlign::Upper    ? 0
                  : rq.vAlign == VAlign::Middle ? FloorHalf(box.height - out.height)
                                                : box.height - out.height;
  for (std::size_t l = 0; l < kept; ++l) {
    LayoutLine line;
    line.begin = lines.ranges[l].first;
    line.end = lines.ranges[l].second;
    line.width = lines.widths[l];
    line.x = rq.hAlign == HAlign::Left     ? 0
             : rq.hAlign == HAlign::Center ? FloorHalf(box.width - line.width)
                                           : box.width - line.width;
    line.baseline = top + lines.metrics.ascent + static_cast<int>(l) * lines.lineAdvance;
    out.width = std::max(out.width, line.width);
    PlaceGlyphs(fonts, out.codePoints, shaped, line, out.size, out.glyphs);
    out.lines.push_back(line);
  }
}

}  // namespace

LayoutResult TextLayout::Compute(const LayoutRequest& rq) {
  LayoutResult out;
  out.codePoints = CodePointsOf(rq.text, settings_.maxCodePoints);
  const std::u32string& text = out.codePoints;
  // Rectangles beyond any screen are treated as that large, which keeps the arithmetic in range.
  constexpr int kMaxExtent = 1 << 20;
  const Box box{std::clamp(rq.width, 0, kMaxExtent), std::clamp(rq.height, 0, kMaxExtent), rq.wrap,
                SaneSpacing(rq.lineSpacing)};

  const int chain = fonts_.Chain(rq.font);
  Shaped shaped = ChooseFaces(fonts_, chain, text);
  shaped.bounds = breaker_->Find(text, shaped.kinds);
  KeepClustersInOneFace(fonts_, text, shaped);
  shaped.lineFace = fonts_.LineFace(chain);

  // Best fit tries some sizes in more than one of its steps: each size is filled once.
  std::map<int, Lines> filled;
  const auto fill = [&](int size) -> const Lines& {
    auto it = filled.find(size);
    if (it == filled.end()) it = filled.emplace(size, FillAt(fonts_, text, shaped, box, size)).first;
    return it->second;
  };
  int size = FontLibrary::ClampSize(rq.size);
  if (rq.bestFit) {
    // Without wrapping lines end only where the text says, whatever the advances.
    const Box unwrapped{box.width, box.height, false, box.spacing};
    const std::size_t hardLines =
        FillWith(shaped, std::vector<int>(text.size(), 0), LineMetrics{}, unwrapped).ranges.size();
    // Guesses scale the largest size's advances, which best fit always measures first.
    std::optional<Measured> largest;
    const auto estimate = [&](int at) {
      if (!largest) {
        const int high = FontLibrary::ClampSize(std::max(rq.minSize, rq.maxSize));
        largest =
            Measured{high, AdvancesAt(fonts_, text, shaped, high), fonts_.Metrics({shaped.lineFace, high})};
      }
      return EstimateAt(shaped, *largest, box, at);
    };
    size = BestFitSize(rq.minSize, rq.maxSize, hardLines, box.wrap, fill, estimate);
    out.shrunkToMinimum = size == FontLibrary::ClampSize(std::min(rq.minSize, rq.maxSize)) &&
                          size < FontLibrary::ClampSize(std::max(rq.minSize, rq.maxSize));
  }
  const Lines& lines = fill(size);
  out.size = size;
  out.fits = lines.fits;
  out.cutWord = lines.cutWord;
  PlaceLines(fonts_, shaped, lines, rq, box, out);
  return out;
}

}  // namespace desktop
