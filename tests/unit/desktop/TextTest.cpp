// Text on the desktop: fonts for every script of the app's languages, decoding, line breaking,
// alignment, best fit, the layout cache and the glyph atlas, all without a window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "desktop/FontLibrary.h"
#include "desktop/GlyphAtlas.h"
#include "desktop/TextLayout.h"
#include "engine/Log.h"
#include "support/SuiteFonts.h"

using namespace desktop;

namespace {

std::string Utf8(const std::u32string& text) { return EncodeUtf8(text); }

// Counts log lines that contain the needle, not occurrences within a line. SetUp clears the log
// before each test, so an expected count of 1 covers what the current test logged and nothing from
// earlier ones.
int CountLines(const std::string& needle) {
  int n = 0;
  for (const auto& line : engine::Log::Lines()) n += line.text.find(needle) != std::string::npos ? 1 : 0;
  return n;
}

// Coverage of a glyph's bitmap, row by row.
std::vector<Uint8> Alpha(const GlyphAtlas& atlas, const GlyphImage& image) {
  std::vector<Uint8> out;
  const SDL_Surface* page = atlas.PageSurface(image.page);
  // A glyph without a page yields an empty vector, which callers check for before they compare
  // pixels.
  if (page == nullptr) return out;
  for (int y = 0; y < image.rect.h; ++y) {
    // The pitch is in bytes and may exceed the width times four, so the row is found through a
    // byte pointer before it is read as 32-bit pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(page->pixels) +
                                                      (image.rect.y + y) * page->pitch);
    // Alpha is the top byte of a 32-bit ARGB pixel, hence the shift by 24.
    for (int x = 0; x < image.rect.w; ++x) out.push_back(static_cast<Uint8>(row[image.rect.x + x] >> 24));
  }
  return out;
}

// The tests share one font library, loaded once for the suite, while each builds its own
// TextLayout and GlyphAtlas on it. Tests that count font opens or need other settings create a
// library of their own.
class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { padshelf_test::LoadSuiteFonts(fonts); }
  static void TearDownTestSuite() { padshelf_test::UnloadSuiteFonts(fonts); }
  void SetUp() override { engine::Log::Clear(); }

  // Pen width of a text in the primary family at a size, as the layout measures it.
  static int Measure(const std::u32string& text, int size, const FontQuery& query = {}) {
    const int chain = fonts->Chain(query);
    int width = 0;
    // The face is looked up for each code point, so text that mixes scripts is measured with the
    // fonts it would be drawn in. The sum ignores line breaks and is used to build rectangles of a
    // known width.
    for (char32_t c : text) width += fonts->Advance({fonts->FaceFor(chain, c), size}, c);
    return width;
  }

  // Cuts each line out of the decoded text by its half-open range. Trailing spaces and line breaks
  // are trimmed so that expectations name only the visible text; an empty line comes back as an
  // empty string.
  static std::vector<std::string> LineTexts(const LayoutResult& r) {
    std::vector<std::string> out;
    for (const LayoutLine& line : r.lines) {
      std::u32string text = r.codePoints.substr(line.begin, line.end - line.begin);
      while (!text.empty() && (text.back() == U' ' || text.back() == U'\n')) text.pop_back();
      out.push_back(Utf8(text));
    }
    return out;
  }

  static FontLibrary* fonts;
};

// Null until SetUpTestSuite runs, so nothing may use it during static initialisation.
FontLibrary* TextTest::fonts = nullptr;

struct ScriptCase {
  const char* name;
  const char* language;
  std::u32string text;
  // Left empty for the Greek, Cyrillic and Latin rows, whose letters are expected from Noto Sans.
  std::string scriptFamily;  // the family expected for code points from U+0E00 up
};

// Each placed glyph has to pass three checks: it has a face, the face is from the family meant for
// its script, and its bitmap has ink that differs from the replacement box. The family check alone
// would not notice a font that opens but draws an empty or missing-glyph shape.
TEST_F(TextTest, EveryScriptOfTheLanguagesDrawsRealGlyphs) {
  const std::vector<ScriptCase> cases = {
      {"Chinese", "ChineseSimplified", U"开始游戏，设置语言", "Noto Sans CJK SC"},
      {"ChineseTraditional", "ChineseTraditional", U"開始遊戲，設定語言", "Noto Sans CJK TC"},
      {"Japanese", "Japanese", U"ゲームを始める、設定", "Noto Sans CJK JP"},
      {"Korean", "Korean", U"게임 시작 설정", "Noto Sans CJK KR"},
      {"Thai", "Thai", U"เริ่มเกม ตั้งค่าภาษา", "Noto Sans Thai"},
      {"Greek", "Greek", U"Έναρξη παιχνιδιού ΐ Ω", ""},
      {"Ukrainian", "Ukrainian", U"Почати гру і ї є ґ Ї Є Ґ", ""},
      {"Turkish", "Turkish", U"Oyunu başlat ş ğ ı İ Ş Ğ", ""},
      {"Romanian", "Romanian", U"Începe jocul ș ț ă â î Ș Ț", ""},
      {"Polish", "Polish", U"Zacznij grę ł ą ę ż Ł Ą Ę Ż ś ć ń ó ź", ""},
  };
  constexpr int kSize = 24;
  TextLayout layout(*fonts);
  GlyphAtlas atlas(*fonts);
  // A face of -1 means that no font has the code point, so this asks the atlas for the replacement
  // box itself, at the size the glyphs below use.
  const GlyphImage box = atlas.Glyph({-1, kSize}, 0);
  const std::vector<Uint8> boxPixels = Alpha(atlas, box);
  ASSERT_FALSE(boxPixels.empty());

  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutRequest request;
    request.text = Utf8(c.text);
    request.font.language = c.language;
    request.size = kSize;
    request.width = 2000;
    request.height = 200;
    auto result = layout.Layout(request);
    // With no glyphs the loop below would check nothing and the case would pass.
    ASSERT_FALSE(result->glyphs.empty());
    for (const PlacedGlyph& g : result->glyphs) {
      SCOPED_TRACE(Utf8(std::u32string(1, g.codePoint)));
      ASSERT_GE(g.font.face, 0) << "no font for the code point";
      // U+0E00 is where Thai starts; Hangul, kana and Chinese characters lie above it, as does the
      // full-width comma U+FF0C, which must therefore come from the script's own family. Latin,
      // Greek and Cyrillic letters lie below.
      const std::string expected = g.codePoint >= 0x0E00 ? c.scriptFamily : "Noto Sans";
      EXPECT_EQ(fonts->FaceFamily(g.font.face), expected);
      const GlyphImage image = atlas.Image(*result, g);
      ASSERT_GE(image.page, 0);
      const std::vector<Uint8> pixels = Alpha(atlas, image);
      // Asks for at least one pixel above half coverage. This can hold for every glyph because the
      // layout places none for a space.
      EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](Uint8 a) { return a > 128; }), 0);
      // Sizes are compared as well as pixels because Alpha flattens the rows: a solid 2x3 bitmap
      // and a solid 3x2 one give the same six values.
      EXPECT_FALSE(image.rect.w == box.rect.w && image.rect.h == box.rect.h && pixels == boxPixels)
          << "drawn as the replacement box";
    }
  }
  EXPECT_FALSE(engine::Log::Contains("no installed font has a glyph"));
}

// Offsets run from the pen position on the baseline to the bitmap's top left corner, with y
// growing downwards. A glyph above the baseline has a negative offsetY, and offsetY plus the
// height gives its bottom edge.
TEST_F(TextTest, GlyphBitmapsSitOnTheBaseline) {
  GlyphAtlas atlas(*fonts);
  const int chain = fonts->Chain({});
  const FontKey key{fonts->FaceFor(chain, U'H'), 40};
  const GlyphImage h = atlas.Glyph(key, U'H');
  ASSERT_GE(h.page, 0);
  EXPECT_NEAR(h.offsetY + h.rect.h, 0, 1) << "the bottom of H is the baseline";
  // 0.714 of 40 pixels is 28.56, so with the tolerance of 2 a whole-pixel height from 27 to 30
  // passes.
  EXPECT_NEAR(-h.offsetY, 0.714 * 40, 2) << "H is a cap height tall";
  EXPECT_GE(h.offsetX, 0);
  EXPECT_LE(h.offsetX, 6);
  const GlyphImage g = atlas.Glyph({fonts->FaceFor(chain, U'g'), 40}, U'g');
  EXPECT_GT(g.offsetY + g.rect.h, 5) << "the descender of g goes below the baseline";
}

// The ink of an ARGB surface, cropped to its bounds, as coverage values.
struct Ink {
  int w = 0, h = 0;
  // Holds w times h values, row by row, so the pixel at x, y is at index y * w + x.
  std::vector<int> alpha;
};
// Makes two passes: the first finds the bounds of all pixels with any alpha, the second copies
// what lies inside them. Cropping lets two drawings be compared although they start at different
// positions on their surfaces.
Ink Crop(const SDL_Surface* s) {
  // The bounds start inside out, so the first inked pixel sets all four of them.
  int left = s->w, right = -1, top = s->h, bottom = -1;
  auto at = [s](int x, int y) {
    return static_cast<int>(
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >> 24);
  };
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      if (at(x, y) == 0) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
      bottom = std::max(bottom, y);
    }
  }
  Ink ink;
  // The right bound is still -1 when no pixel had ink; returning here gives a 0x0 result instead
  // of negative sizes.
  if (right < 0) return ink;
  // Both bounds are inclusive: ink from column 3 to column 7 is 5 wide.
  ink.w = right - left + 1;
  ink.h = bottom - top + 1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) ink.alpha.push_back(at(x, y));
  }
  return ink;
}

// Draws each word through the layout and atlas, has SDL_ttf render the same word in one call, and
// compares the cropped ink row by row. A mark at the wrong height changes the sums of its rows.
TEST_F(TextTest, ThaiClustersDrawAsTheFontShapesThem) {
  // Tone marks stack above upper vowels and beside tall consonants only when a cluster is shaped whole.
  constexpr int kSize = 48;
  TextLayout layout(*fonts);
  GlyphAtlas atlas(*fonts);
  for (const std::u32string word : {U"ที่นี่", U"เริ่ม", U"ตั้งค่า", U"น้ำ", U"ปี่", U"กุ้ง"}) {
    SCOPED_TRACE(Utf8(word));
    LayoutRequest request;
    request.text = Utf8(word);
    request.font.language = "Thai";
    request.size = kSize;
    request.width = 1000;
    request.height = 200;
    auto result = layout.Layout(request);
    ASSERT_FALSE(result->glyphs.empty());

    // A software renderer draws into this surface, so the pixels can be read back without a
    // window. The surface is larger than the words at this size, and the offset of 20 leaves a
    // margin so that marks above the line are not clipped.
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, 600, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(drawn, nullptr, 0);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(drawn);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    atlas.Draw(renderer, *result, 20, 20, SDL_Color{255, 255, 255, 255});
    // Presenting flushes any queued drawing, so it has to come before the surface is read.
    SDL_RenderPresent(renderer);
    // The reference uses the very font the layout chose for the first glyph, so a difference in
    // ink comes from shaping and placement rather than from another face.
    TTF_Font* font = fonts->Font(result->glyphs[0].font);
    TTF_SetFontScriptName(font, "Thai");
    SDL_Surface* reference =
        TTF_RenderUTF8_Blended(font, request.text.c_str(), SDL_Color{255, 255, 255, 255});
    ASSERT_NE(reference, nullptr);

    // Same rows of ink as SDL_ttf's shaping of the whole word; the width may differ by a pixel per
    // glyph, as advances are whole pixels here.
    const Ink ours = Crop(drawn), theirs = Crop(reference);
    // An assertion rather than an expectation, because the row loop uses the same y to index both
    // images.
    ASSERT_EQ(ours.h, theirs.h);
    EXPECT_GE(ours.w, theirs.w);
    EXPECT_LE(ours.w, theirs.w + static_cast<int>(result->glyphs.size()));
    for (int y = 0; y < ours.h; ++y) {
      long a = 0, b = 0;
      for (int x = 0; x < ours.w; ++x) a += ours.alpha[static_cast<std::size_t>(y * ours.w + x)];
      for (int x = 0; x < theirs.w; ++x) b += theirs.alpha[static_cast<std::size_t>(y * theirs.w + x)];
      // A row may differ by one fully opaque pixel (255) or a tenth of the reference row,
      // whichever is more. A reference sum of 5100, worth 20 opaque pixels, allows 510, or two
      // pixels.
      EXPECT_NEAR(a, b, std::max(255L, b / 10)) << "row " << y;
    }
    // SDL_DestroyRenderer frees the textures made with it, so the atlas has to give up its own
    // first. The same atlas then draws the next word through a new renderer.
    atlas.ReleaseTextures();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(reference);
  }
  // A shaped cluster still sits on the baseline.
  FontQuery thai;
  thai.language = "Thai";
  // Both clusters have marks above the consonant and none below, so the bottom of the ink should
  // be the baseline. A cluster with a vowel underneath would fail this check.
  for (const std::u32string cluster : {U"น้ำ", U"ปี่"}) {
    const int chain = fonts->Chain(thai);
    const GlyphImage image = atlas.Cluster({fonts->FaceFor(chain, cluster[0]), kSize}, cluster);
    ASSERT_GE(image.page, 0);
    EXPECT_NEAR(image.offsetY + image.rect.h, 0, 1);
  }
}

struct DecodeCase {
  // A std::string rather than a C string, because one case holds a zero byte and has to be built
  // with an explicit length.
  std::string bytes;
  std::u32string expected;
};

TEST_F(TextTest, DecodingReplacesEachInvalidSequence) {
  // A valid start that is cut short becomes one U+FFFD, as E2 82 does, and the byte that broke it
  // is read afresh: E2 41 gives U+FFFD and then A. Bytes that cannot form any valid sequence are
  // replaced one by one, so the overlong C0 AF gives two and the surrogate ED A0 80 gives three.
  const std::vector<DecodeCase> cases = {
      {"a\xff"
       "b",
       U"a\uFFFDb"},
      {"\xe2\x82", U"\uFFFD"},
      {"\xe2\x41", U"\uFFFDA"},
      {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
      {"\xf0\x9f\x98", U"\uFFFD"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
      {"\xc4\x9f\xc5\x9f", U"ğş"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << testing::PrintToString(c.bytes);
  }
}

TEST_F(TextTest, BrokenTextLaysOutAndDrawsWithoutFaults) {
  // Covers zero bytes, control characters, a truncated Thai sequence, combining accents with no
  // base letter, and a 3000-letter word with no place to break. The explicit lengths keep the zero
  // bytes from ending the strings early.
  std::vector<std::string> texts = {
      std::string("\0\0\0", 3), std::string("ab\0cd", 5), "\xff\xfe\xfd", "\r\n\r\t\x01\x7f", "\xe0\xb8",
      "\xcc\x81\xcc\x81 x",     std::string(3000, 'w')};
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 20; ++i) {
    std::string noise(200, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    texts.push_back(noise);
  }
  TextLayout layout(*fonts);
  GlyphAtlas atlas(*fonts);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 120, 80, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  for (const std::string& text : texts) {
    for (bool wrap : {true, false}) {
      LayoutRequest request;
      request.text = text;
      request.wrap = wrap;
      request.bestFit = true;
      request.width = 100;
      request.height = 60;
      auto result = layout.Layout(request);
      for (const PlacedGlyph& g : result->glyphs) {
        EXPECT_NE(g.codePoint, U'\0');
        // Control characters below U+0020, tabs and line breaks included, may steer the layout but
        // must not be placed as glyphs.
        EXPECT_GE(g.codePoint, 0x20u);
      }
      // Nothing is compared after drawing; the check is that it completes for whatever the layout
      // produced.
      atlas.Draw(renderer, *result, 10, 10, SDL_Color{255, 255, 255, 255});
    }
  }
  atlas.ReleaseTextures();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

struct WrapCase {
  const char* name;
  std::u32string text;
  std::u32string widthOf;  // the rectangle is as wide as this text, plus extra pixels
  int extra;
  bool wrap;
  std::vector<std::string> lines;
};

TEST_F(TextTest, LinesBreakAtAllowedPlacesWithinTheWidth) {
  // The width of 开始游 would hold three characters, but 游戏 is a word, so the first line ends after
  // 开始. In the comma case 开始 fits exactly, yet the comma would then start the next line, so the
  // break moves forward by one character and 始 goes down with it.
  const std::vector<WrapCase> cases = {
      {"all fits", U"hello world", U"hello world", 0, true, {"hello world"}},
      {"word moves down", U"hello world", U"hello wor", 0, true, {"hello", "world"}},
      {"spaces do not count at a line end", U"hello   world", U"world", 0, true, {"hello", "world"}},
      {"long word cut between characters", U"abcdefghij", U"abcd", 1, true, {"abcd", "efgh", "ij"}},
      {"line breaks", U"a\nb\n\nc", U"abc", 0, true, {"a", "b", "", "c"}},
      {"crlf is one break", U"a\r\nb", U"abc", 0, true, {"a", "b"}},
      {"no wrap runs past the edge", U"one two three", U"one", 0, false, {"one two three"}},
      {"no wrap keeps line breaks", U"one two\nthree", U"one", 0, false, {"one two", "three"}},
      {"chinese breaks between words", U"开始游戏设置", U"开始游", 0, true, {"开始", "游戏", "设置"}},
      {"no line starts with a comma", U"开始，游戏", U"开始", 0, true, {"开", "始，", "游戏"}},
      {"thai breaks between words", U"สวัสดีครับ", U"สวัสดี", 1, true, {"สวัสดี", "ครับ"}},
      {"korean breaks at spaces", U"게임 시작 설정", U"게임 시작", 2, true, {"게임 시작", "설정"}},
  };
  constexpr int kSize = 20;
  TextLayout layout(*fonts);
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutRequest request;
    request.text = Utf8(c.text);
    request.size = kSize;
    request.wrap = c.wrap;
    // Lines past the bottom have to stay in the result, since the whole list of lines is compared.
    request.truncate = false;
    request.width = Measure(c.widthOf, kSize) + c.extra;
    request.height = 1000;
    auto result = layout.Layout(request);
    EXPECT_THAT(LineTexts(*result), testing::ElementsAreArray(c.lines));
    // Unwrapped lines are exempt because they are meant to run past the edge. For wrapped ones the
    // width must leave out trailing spaces, or the case with three spaces after "hello" would
    // exceed its rectangle.
    if (c.wrap) {
      for (const LayoutLine& line : result->lines) EXPECT_LE(line.width, request.width);
    }
  }
}

struct AlignCase {
  HAlign h;
  VAlign v;
  int firstX, secondX;  // in units of "m", from the left edge
  int top;              // the block's top from the rectangle's top, in pixels over the free height
};

TEST_F(TextTest, AlignmentPlacesLinesAndTheBlock) {
  // Two lines "mm" and "mmmm" in a rectangle ten "m" wide and 40 pixels taller than the block.
  constexpr int kSize = 20;
  const int m = Measure(U"m", kSize);
  const LineMetrics metrics = fonts->Metrics({fonts->LineFace(fonts->Chain({})), kSize});
  // A block is one full line height plus a line skip for each further line, here one.
  const int block = metrics.height + metrics.lineSkip;
  // With ten units of width, "mm" leaves 8 free and "mmmm" leaves 6. Centring starts them at 4 and
  // 3, right alignment at 8 and 6. The 40 free pixels of height put the block at 0, 20 or 40.
  const std::vector<AlignCase> cases = {
      {HAlign::Left, VAlign::Upper, 0, 0, 0},     {HAlign::Center, VAlign::Upper, 4, 3, 0},
      {HAlign::Right, VAlign::Upper, 8, 6, 0},    {HAlign::Left, VAlign::Middle, 0, 0, 20},
      {HAlign::Center, VAlign::Middle, 4, 3, 20}, {HAlign::Right, VAlign::Middle, 8, 6, 20},
      {HAlign::Left, VAlign::Lower, 0, 0, 40},    {HAlign::Center, VAlign::Lower, 4, 3, 40},
      {HAlign::Right, VAlign::Lower, 8, 6, 40},
  };
  TextLayout layout(*fonts);
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.h) << "," << static_cast<int>(c.v));
    LayoutRequest request;
    request.text = "mm\nmmmm";
    request.size = kSize;
    request.hAlign = c.h;
    request.vAlign = c.v;
    request.width = 10 * m;
    request.height = block + 40;
    auto result = layout.Layout(request);
    ASSERT_EQ(result->lines.size(), 2u);
    EXPECT_EQ(result->lines[0].x, c.firstX * m);
    EXPECT_EQ(result->lines[1].x, c.secondX * m);
    EXPECT_EQ(result->lines[0].baseline, c.top + metrics.ascent);
    EXPECT_EQ(result->lines[1].baseline, c.top + metrics.ascent + metrics.lineSkip);
    // The line break places no glyph, so indices 0 and 1 are the first line and 2 to 5 the second.
    // Glyph 5 is the fourth letter of its line and sits three advances in.
    ASSERT_EQ(result->glyphs.size(), 6u);
    EXPECT_EQ(result->glyphs[1].x, c.firstX * m + m);
    EXPECT_EQ(result->glyphs[5].x, c.secondX * m + 3 * m);
    EXPECT_EQ(result->glyphs[5].y, result->lines[1].baseline);
  }
}

struct FitCase {
  const char* name;
  int width, height;
  int expectedSize;  // 0: somewhere between, the largest that fits
  bool fits;
};

TEST_F(TextTest, BestFitUsesTheLargestSizeThatFits) {
  const std::string text = "Choose your language to start the game";
  // The roomy case must stop at the largest size, and the tiny one must settle on the smallest
  // while reporting that it does not fit. The other two are limited by width or by height and land
  // in between.
  const std::vector<FitCase> cases = {
      {"roomy", 4000, 400, 40, true},
      {"tiny", 30, 8, 10, false},
      {"narrow and tall", 160, 400, 0, true},
      {"wide and low", 4000, 30, 0, true},
  };
  TextLayout layout(*fonts);
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutRequest request;
    request.text = text;
    request.bestFit = true;
    request.minSize = 10;
    request.maxSize = 40;
    request.width = c.width;
    request.height = c.height;
    auto result = layout.Layout(request);
    EXPECT_EQ(result->fits, c.fits);
    if (c.expectedSize != 0) {
      EXPECT_EQ(result->size, c.expectedSize);
      continue;
    }
    // The size must lie strictly between the limits; at either limit the result could come from
    // clamping rather than from a search.
    ASSERT_GT(result->size, 10);
    ASSERT_LT(result->size, 40);
    LayoutRequest fixed = request;
    fixed.bestFit = false;
    fixed.size = result->size + 1;
    auto larger = layout.Layout(fixed);
    // A larger size that fits is acceptable only if it needs more lines, because best fit prefers
    // fewer lines to bigger letters.
    EXPECT_TRUE(!larger->fits || larger->lines.size() > result->lines.size())
        << "one size larger would not fit on as many lines";
    EXPECT_LE(result->height, c.height);
    for (const PlacedGlyph& g : result->glyphs) EXPECT_EQ(g.font.size, result->size);
  }
}

TEST_F(TextTest, TruncationDropsLinesBelowTheRectangle) {
  constexpr int kSize = 20;
  const LineMetrics metrics = fonts->Metrics({fonts->LineFace(fonts->Chain({})), kSize});
  TextLayout layout(*fonts);
  LayoutRequest request;
  request.text = "a\nb\nc";
  request.size = kSize;
  request.width = 200;
  request.height = metrics.height + metrics.lineSkip;  // two lines
  auto truncated = layout.Layout(request);
  EXPECT_THAT(LineTexts(*truncated), testing::ElementsAre("a", "b"));
  EXPECT_TRUE(truncated->truncated);
  // The glyphs of the dropped line are gone too, not just its entry in the list of lines.
  EXPECT_EQ(truncated->glyphs.size(), 2u);
  request.truncate = false;
  auto overflowing = layout.Layout(request);
  EXPECT_THAT(LineTexts(*overflowing), testing::ElementsAre("a", "b", "c"));
  EXPECT_FALSE(overflowing->truncated);
}

struct SpacingCase {
  const char* name;
  float spacing;
  float skips;  // the distance between baselines, in line skips
};

TEST_F(TextTest, LineSpacingScalesTheDistanceBetweenBaselines) {
  constexpr int kSize = 20;
  const LineMetrics metrics = fonts->Metrics({fonts->LineFace(fonts->Chain({})), kSize});
  // The last three rows pin the clamping: a factor of 40 is held to 10, a negative one becomes 0
  // so that both lines share a baseline, and NaN counts as single spacing.
  const std::vector<SpacingCase> cases = {
      {"single", 1, 1},           {"double", 2, 2},    {"half", 0.5f, 0.5f},
      {"past the limit", 40, 10}, {"negative", -1, 0}, {"not a number", std::nanf(""), 1},
  };
  TextLayout layout(*fonts);
  for (const SpacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutRequest request;
    request.text = "a\nb";
    request.size = kSize;
    request.lineSpacing = c.spacing;
    request.width = 200;
    // Tall enough for ten line skips, so truncation cannot remove the second line.
    request.height = 10000;
    auto result = layout.Layout(request);
    ASSERT_EQ(result->lines.size(), 2u);
    // The product is rounded to the nearest pixel, halves upwards: a line skip of 27 at half
    // spacing is 13.5 and becomes 14.
    const int advance = static_cast<int>(std::lround(static_cast<float>(metrics.lineSkip) * c.skips));
    EXPECT_EQ(result->lines[1].baseline - result->lines[0].baseline, advance);
    EXPECT_EQ(result->height, metrics.height + advance);
  }
}

TEST_F(TextTest, AnUnchangedLabelIsServedFromTheCache) {
  // Room for two layouts, which makes the eviction further down happen at the third.
  TextLayout layout(*fonts, TextLayoutSettings{2});
  GlyphAtlas atlas(*fonts);
  LayoutRequest request;
  request.text = "Jugar ahora";
  request.width = 300;
  request.height = 50;
  auto first = layout.Layout(request);
  auto second = layout.Layout(request);
  // The second call returns the same result object, not an equal copy.
  EXPECT_EQ(first, second);
  EXPECT_EQ(layout.computedCount(), 1u);
  EXPECT_EQ(layout.cacheHitCount(), 1u);

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 300, 50, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  atlas.Draw(renderer, *first, 0, 0, SDL_Color{255, 0, 0, 255});
  const auto drawn = atlas.renderedCount();
  atlas.Draw(renderer, *second, 0, 0, SDL_Color{255, 0, 0, 255});
  EXPECT_EQ(atlas.renderedCount(), drawn) << "glyphs are drawn into the atlas once";
  atlas.ReleaseTextures();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);

  // Any change is a new layout; the least recently used layout leaves a full cache.
  LayoutRequest wider = request;
  wider.width = 301;
  layout.Layout(wider);
  EXPECT_EQ(layout.computedCount(), 2u);
  LayoutRequest other = request;
  other.text = "Jugar";
  layout.Layout(other);
  // The cache held the first request and the wider one; "Jugar" pushed out the first. This call is
  // a hit, so the count stays at 3, and asking for the original request again has to compute a
  // fourth layout.
  layout.Layout(wider);
  EXPECT_EQ(layout.computedCount(), 3u);
  layout.Layout(request);
  EXPECT_EQ(layout.computedCount(), 4u) << "evicted when the cache was full";
  // "Jugar ahora" has eleven characters, and the space places no glyph.
  EXPECT_EQ(first->glyphs.size(), 10u) << "a held result outlives its eviction";
}

TEST_F(TextTest, DrawingPaintsTheLabelInItsColour) {
  TextLayout layout(*fonts);
  GlyphAtlas atlas(*fonts);
  LayoutRequest request;
  request.text = "Hola 你好";
  request.size = 30;
  request.width = 200;
  request.height = 50;
  request.hAlign = HAlign::Center;
  request.vAlign = VAlign::Middle;
  auto result = layout.Layout(request);

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 300, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(target, nullptr, 0);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  atlas.Draw(renderer, *result, 50, 25, SDL_Color{0, 0, 255, 255});
  SDL_RenderPresent(renderer);
  int inside = 0, outside = 0, wrongColour = 0;
  for (int y = 0; y < target->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) + y * target->pitch);
    for (int x = 0; x < target->w; ++x) {
      const Uint32 p = row[x];
      if ((p >> 24) == 0) continue;
      // The label's rectangle is 200x50 drawn at 50, 25, so it covers x from 50 to 249 and y from
      // 25 to 74. Any ink beyond that counts as outside.
      const bool inRect = x >= 50 && x < 250 && y >= 25 && y < 75;
      (inRect ? inside : outside) += 1;
      // The label is pure blue, so red and green should stay near zero; up to 8 is allowed for
      // rounding in blending.
      if (((p >> 16) & 0xFF) > 8 || ((p >> 8) & 0xFF) > 8) ++wrongColour;
    }
  }
  // Requires real ink, since the two zero counts below would also hold for a blank surface.
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(wrongColour, 0);
  atlas.ReleaseTextures();
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// A page's texture holds only the rows in use; glyphs added below them after it was made still draw,
// exactly as from an atlas that never drew anything before.
TEST_F(TextTest, GlyphsAddedBelowAPagesTextureStillDraw) {
  TextLayout layout(*fonts);
  LayoutRequest small;
  small.text = "a";
  small.size = 12;
  small.width = 100;
  small.height = 40;
  LayoutRequest large = small;
  large.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
  large.size = 72;
  large.width = 600;
  large.height = 600;
  // Returns the target's pixels after the large text is drawn. Drawing the small text first makes
  // the atlas create its page texture while few rows are in use, so the large glyphs then land
  // below that texture.
  const auto pixels = [&](GlyphAtlas& atlas, bool drawSmallFirst) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 600, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (drawSmallFirst) atlas.Draw(renderer, *layout.Layout(small), 0, 0, SDL_Color{255, 255, 255, 255});
    SDL_FillRect(target, nullptr, 0);
    atlas.Draw(renderer, *layout.Layout(large), 0, 0, SDL_Color{255, 255, 255, 255});
    SDL_RenderPresent(renderer);
    std::vector<Uint32> out(static_cast<std::size_t>(target->w) * static_cast<std::size_t>(target->h));
    // Copied row by row because the surface's pitch may be wider than its pixels; the result is
    // tightly packed and can be compared directly.
    for (int y = 0; y < target->h; ++y)
      std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(target->w)],
                  static_cast<const Uint8*>(target->pixels) + y * target->pitch, target->w * 4u);
    atlas.ReleaseTextures();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return out;
  };
  GlyphAtlas grown(*fonts), fresh(*fonts);
  const std::vector<Uint32> afterGrowing = pixels(grown, true);
  // The large glyphs must share the small one's page, or the texture would not have had to grow
  // and the comparison would prove nothing.
  ASSERT_EQ(grown.pageCount(), 1);
  EXPECT_GT(std::count_if(afterGrowing.begin(), afterGrowing.end(), [](Uint32 p) { return (p >> 24) != 0; }),
            2000);
  EXPECT_TRUE(afterGrowing == pixels(fresh, false));
}

TEST_F(TextTest, FullPagesOpenNewOnesWithoutOverlap) {
  // Pages of 64 by 64 pixels are too small for 26 letters at size 28, so the atlas has to open
  // several.
  GlyphAtlas atlas(*fonts, GlyphAtlasSettings{64, 1});
  const int chain = fonts->Chain({});
  std::vector<GlyphImage> images;
  for (char32_t c = U'A'; c <= U'Z'; ++c) images.push_back(atlas.Glyph({fonts->FaceFor(chain, c), 28}, c));
  EXPECT_GT(atlas.pageCount(), 1);
  for (std::size_t i = 0; i < images.size(); ++i) {
    ASSERT_GE(images[i].page, 0);
    const SDL_Rect& a = images[i].rect;
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= 64 && a.y + a.h <= 64);
    for (std::size_t j = 0; j < i; ++j) {
      // Rectangles on different pages may share coordinates. On the same page they may touch,
      // since SDL does not count a common edge as an intersection.
      if (images[j].page != images[i].page) continue;
      EXPECT_FALSE(SDL_HasIntersection(&a, &images[j].rect)) << i << " overlaps " << j;
    }
  }
}

TEST_F(TextTest, ACodePointNoFontHasDrawsABoxAndIsLoggedOnce) {
  TextLayout layout(*fonts);
  GlyphAtlas atlas(*fonts);
  LayoutRequest request;
  request.text = Utf8(U"a\U0010FFFDb");
  request.width = 200;
  request.height = 50;
  auto result = layout.Layout(request);
  ASSERT_EQ(result->glyphs.size(), 3u);
  EXPECT_LT(result->glyphs[1].font.face, 0);
  // The next letter starts one box advance further on, so the layout reserves the same width that
  // the drawn box reports.
  EXPECT_EQ(result->glyphs[2].x - result->glyphs[1].x, MissingGlyphBox(request.size).advance);
  const GlyphImage box = atlas.Glyph(result->glyphs[1].font, result->glyphs[1].codePoint);
  ASSERT_GE(box.page, 0);
  EXPECT_GT(box.rect.w, 0);
  // Changing the text forces a new layout; an unchanged request would come from the cache and
  // could not show that the warning is held back.
  request.text += " again";
  layout.Layout(request);
  EXPECT_EQ(CountLines("text: no installed font has a glyph for U+10FFFD"), 1);
}

TEST_F(TextTest, AMissingFamilyFallsBackWithAWarning) {
  TextLayout layout(*fonts);
  LayoutRequest request;
  request.text = "Hello";
  request.font.family = "Padshelf Missing Family";
  request.width = 200;
  request.height = 50;
  auto result = layout.Layout(request);
  // Bold makes this a different font query for the same missing family, and the warning must still
  // appear just once.
  request.font.bold = true;
  layout.Layout(request);
  EXPECT_EQ(CountLines(
                "text: font family \"Padshelf Missing Family\" is not installed; drawing with \"Noto Sans\""),
            1);
  ASSERT_FALSE(result->glyphs.empty());
  EXPECT_EQ(fonts->FaceFamily(result->glyphs[0].font.face), "Noto Sans");

  // Without the primary family, whatever fontconfig finds draws, with a warning.
  FontLibrarySettings settings;
  settings.primaryFamily = "Padshelf Missing Primary";
  // The primary family is fixed when a library is created, so this needs one separate from the
  // suite's.
  auto other = FontLibrary::Create(settings);
  ASSERT_TRUE(other) << other.error().message;
  TextLayout otherLayout(**other);
  request.font = {};
  auto fallback = otherLayout.Layout(request);
  // The expected text stops before the replacement's name, because that depends on the fonts the
  // system has.
  EXPECT_EQ(CountLines("text: font family \"Padshelf Missing Primary\" is not installed; drawing with"), 1);
  ASSERT_EQ(fallback->glyphs.size(), 5u);
  for (const PlacedGlyph& g : fallback->glyphs) EXPECT_GE(g.font.face, 0);
}

TEST_F(TextTest, AFamilyIsOpenedOncePerSize) {
  // A fresh library starts its open count without the fonts that other tests opened in the shared
  // one.
  auto created = FontLibrary::Create();
  ASSERT_TRUE(created);
  FontLibrary& library = **created;
  TextLayout layout(library);
  LayoutRequest request;
  request.text = "Opciones";
  request.width = 300;
  request.height = 50;
  layout.Layout(request);
  const auto opened = library.openCount();
  request.text = "Opciones de juego";
  layout.Layout(request);
  // The longer text brings new letters but the same face and size, so nothing more is opened. The
  // new size below costs exactly one open.
  EXPECT_EQ(library.openCount(), opened);
  request.size = 15;
  layout.Layout(request);
  EXPECT_EQ(library.openCount(), opened + 1);
}

}  // namespace
