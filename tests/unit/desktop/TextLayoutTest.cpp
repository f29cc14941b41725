// Where lines break and how best fit sizes a label, with the system's real fonts: lines end only between
// words in every script, best fit shrinks before it wraps, and a label's request keeps the size floor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/FontLibrary.h"
#include "desktop/LabelLayout.h"
#include "desktop/TextLayout.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"
#include "support/SuiteFonts.h"

using namespace desktop;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { padshelf_test::LoadSuiteFonts(fonts); }
  static void TearDownTestSuite() { padshelf_test::UnloadSuiteFonts(fonts); }

  // Pen width of a text at a size, as the layout measures it.
  static int Measure(const std::u32string& text, int size, const std::string& language = "") {
    FontQuery query;
    query.language = language;
    const int chain = fonts->Chain(query);
    int width = 0;
    for (char32_t c : text) width += fonts->Advance({fonts->FaceFor(chain, c), size}, c);
    return width;
  }
  static int LineHeight(int size, int lines) {
    const LineMetrics m = fonts->Metrics({fonts->LineFace(fonts->Chain({})), size});
    return m.height + (lines - 1) * m.lineSkip;
  }
  static std::vector<std::string> LineTexts(const LayoutResult& r) {
    std::vector<std::string> out;
    for (const LayoutLine& line : r.lines) {
      std::u32string text = r.codePoints.substr(line.begin, line.end - line.begin);
      while (!text.empty() && text.back() == U' ') text.pop_back();
      out.push_back(EncodeUtf8(text));
    }
    return out;
  }

  static FontLibrary* fonts;
};

FontLibrary* TextLayoutTest::fonts = nullptr;

struct WordCase {
  const char* name;
  const char* language;
  std::u32string text;
  std::u32string widthOf;  // the rectangle is as wide as this text, plus one pixel
  std::vector<std::string> lines;
  bool cut;  // a word wider than the rectangle had to be cut
};

TEST_F(TextLayoutTest, LinesBreakOnlyBetweenWords) {
  const std::vector<WordCase> cases = {
      {"katakana words stay whole",
       "Japanese",
       U"ゲームエミュレーター",
       U"ゲームエミュレ",
       {"ゲーム", "エミュレーター"},
       false},
      {"katakana before kanji",
       "Japanese",
       U"エミュレーター動画",
       U"エミュレーター動",
       {"エミュレーター", "動画"},
       false},
      {"a long katakana word",
       "Japanese",
       U"シミュレーションゲーム",
       U"シミュレーションゲ",
       {"シミュレーション", "ゲーム"},
       false},
      {"japanese dictionary words",
       "Japanese",
       U"閉じる言語設定",
       U"閉じる",
       {"閉じる", "言語", "設定"},
       false},
      {"chinese dictionary words",
       "ChineseSimplified",
       U"开始游戏设置",
       U"开始游",
       {"开始", "游戏", "设置"},
       false},
      {"thai dictionary words", "Thai", U"สวัสดีครับ", U"สวัสดีค", {"สวัสดี", "ครับ"}, false},
      {"korean words", "Korean", U"게임 시작 설정", U"게임 시", {"게임", "시작", "설정"}, false},
      {"russian words",
       "Russian",
       U"Джокер «Дополнительное время»",
       U"«Дополнительное",
       {"Джокер", "«Дополнительное", "время»"},
       false},
      {"greek words", "Greek", U"Αγώνες ταχύτητας", U"Αγώνες ταχύ", {"Αγώνες", "ταχύτητας"}, false},
      {"after a hyphen", "English", U"VR-Apps", U"VR-Ap", {"VR-", "Apps"}, false},
      {"a word too wide is cut between letters",
       "Russian",
       U"Дополнительное",
       U"Дополнительно",
       {"Дополнительно", "е"},
       true},
      {"a katakana word too wide is cut between syllables",
       "Japanese",
       U"エミュレーター",
       U"エミュレータ",
       {"エミュレー", "ター"},
       true},
  };
  constexpr int kSize = 20;
  TextLayout layout(*fonts);
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutRequest request;
    request.text = EncodeUtf8(c.text);
    request.font.language = c.language;
    request.size = kSize;
    request.truncate = false;
    request.width = Measure(c.widthOf, kSize, c.language) + 1;
    request.height = 1000;
    auto result = layout.Layout(request);
    EXPECT_THAT(LineTexts(*result), testing::ElementsAreArray(c.lines));
    EXPECT_EQ(result->cutWord, c.cut);
    EXPECT_EQ(result->fits, !c.cut);
  }
}

struct ShrinkCase {
  const char* name;
  std::u32string text;
  int width;   // of the rectangle, as the width of the text at this size plus one pixel
  int height;  // of the rectangle, in lines at the largest size
  std::size_t lines;
  bool atMinimum;
  bool cut;
};

TEST_F(TextLayoutTest, BestFitShrinksBeforeItWraps) {
  constexpr int kMin = 14, kMax = 40;
  const std::vector<ShrinkCase> cases = {
      // Roomy enough for two lines at the largest size, but one line fits at a smaller one.
      {"shrinks on its line", U"Choose your language", 24, 2, 1, false, false},
      // Not on one line even at the smallest size: two lines at the largest size that allows two.
      {"then wraps to a second line", U"Choose your language and start", 12, 4, 2, false, false},
      // One word too wide even at the smallest size: cut there, and said so.
      {"a word too long at the minimum is cut", U"Kostenpflichtig", 10, 3, 2, true, true},
      {"fits at the largest", U"Shop", 40, 1, 1, false, false},
  };
  TextLayout layout(*fonts);
  for (const ShrinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutRequest request;
    request.text = EncodeUtf8(c.text);
    request.bestFit = true;
    request.minSize = kMin;
    request.maxSize = kMax;
    request.width = Measure(c.text, c.width) + 1;
    request.height = LineHeight(kMax, c.height);
    auto result = layout.Layout(request);
    EXPECT_EQ(result->lines.size(), c.lines);
    EXPECT_EQ(result->shrunkToMinimum, c.atMinimum);
    EXPECT_EQ(result->cutWord, c.cut);
    EXPECT_EQ(result->fits, !c.cut);
    EXPECT_GE(result->size, kMin);
    if (c.cut) {
      EXPECT_EQ(result->size, kMin);
      continue;
    }
    // No larger size fits on as few lines.
    LayoutRequest fixed = request;
    fixed.bestFit = false;
    for (int size = result->size + 1; size <= kMax; ++size) {
      fixed.size = size;
      auto larger = layout.Layout(fixed);
      EXPECT_TRUE(!larger->fits || larger->lines.size() > c.lines) << "size " << size;
    }
  }
}

// Best fit against every size laid out at a fixed size: the largest that fits on the text's own lines,
// else on one line more, else on any number; the smallest when none fits. Rectangles from one that
// fits at the largest size to one that nothing fits, in Latin, Japanese and Thai.
TEST_F(TextLayoutTest, BestFitChoosesWhatEverySizeLaidOutShows) {
  struct Text {
    const char* language;
    std::string text;
  };
  const std::vector<Text> texts = {
      {"English", "Choose your language and start\nthe first game"},
      {"Japanese",
       "\xe8\xa8\x80\xe8\xaa\x9e\xe3\x82\x92\xe9\x81\xb8\xe3\x82\x93\xe3\x81\xa7"
       "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\xe3\x82\x92\xe5\xa7\x8b\xe3\x82\x81\xe3\x82\x8b"},
      {"Thai",
       "\xe0\xb9\x80\xe0\xb8\xa5\xe0\xb8\xb7\xe0\xb8\xad\xe0\xb8\x81\xe0\xb8\xa0"
       "\xe0\xb8\xb2\xe0\xb8\xa9\xe0\xb8\xb2 \xe0\xb9\x80\xe0\xb8\xa5\xe0\xb9\x88\xe0\xb8\x99"},
  };
  constexpr int kMin = 12, kMax = 40;
  TextLayout layout(*fonts);
  for (const Text& t : texts) {
    for (int width : {900, 420, 260, 170, 110, 60, 20}) {
      for (int height : {500, 90, 40, 18}) {
        SCOPED_TRACE(std::string(t.language) + " " + std::to_string(width) + "x" + std::to_string(height));
        LayoutRequest request;
        request.text = t.text;
        request.font.language = t.language;
        request.truncate = false;
        request.width = width;
        request.height = height;
        // The fixed sizes: whether each fits and on how many lines.
        std::vector<std::pair<bool, std::size_t>> at(kMax + 1);
        for (int size = kMin; size <= kMax; ++size) {
          request.size = size;
          auto fixed = layout.Layout(request);
          at[size] = {fixed->fits, fixed->lines.size()};
        }
        const std::size_t own = std::count(t.text.begin(), t.text.end(), '\n') + 1;
        int expected = kMin;
        for (std::size_t lines : {own, own + 1, std::size_t{1000}}) {
          int found = 0;
          for (int size = kMax; size >= kMin && found == 0; --size) {
            if (at[size].first && at[size].second <= lines) found = size;
          }
          if (found != 0) {
            expected = found;
            break;
          }
        }
        request.bestFit = true;
        request.minSize = kMin;
        request.maxSize = kMax;
        EXPECT_EQ(layout.Layout(request)->size, expected);
      }
    }
  }
}

// A label that fits at its largest size opens its font at that size alone.
TEST_F(TextLayoutTest, BestFitMeasuresOnlyTheSizesItNeeds) {
  auto created = FontLibrary::Create();
  ASSERT_TRUE(created);
  FontLibrary& library = **created;
  TextLayout layout(library);
  LayoutRequest request;
  request.text = "Accept";
  request.bestFit = true;
  request.size = 24;
  request.minSize = 16;
  request.maxSize = 24;
  request.width = 360;
  request.height = 80;
  auto result = layout.Layout(request);
  EXPECT_EQ(result->size, 24);
  EXPECT_EQ(library.openCount(), 1u);
}

struct FloorCase {
  const char* name;
  int fontSize, minSize, maxSize;
  bool bestFit;
  int floor;  // LabelFitSettings::minimumSize
  float scale;
  int size, min, max;  // the request's, in screen pixels
};

void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.name; }

class LabelFloorTest : public ::testing::TestWithParam<FloorCase> {};

TEST_P(LabelFloorTest, NoLabelIsLaidOutBelowTheFloor) {
  const FloorCase& c = GetParam();
  engine::Text label;
  label.text = "Games";
  label.fontSize = c.fontSize;
  label.minSize = c.minSize;
  label.maxSize = c.maxSize;
  label.bestFit = c.bestFit;
  const LayoutRequest request =
      RequestForLabel(label, 100, 40, c.scale, "English", LabelFitSettings{c.floor});
  EXPECT_EQ(request.size, c.size);
  EXPECT_EQ(request.minSize, c.min);
  EXPECT_EQ(request.maxSize, c.max);
  EXPECT_EQ(request.bestFit, c.bestFit);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LabelFloorTest,
    testing::Values(FloorCase{"SmallFixedSizeRaised", 8, 8, 8, false, 14, 1, 14, 14, 14},
                    FloorCase{"LargeFixedSizeKept", 30, 10, 40, false, 14, 1, 30, 14, 40},
                    FloorCase{"BestFitMinimumRaised", 20, 8, 30, true, 14, 1, 20, 14, 30},
                    FloorCase{"BestFitRangeBelowTheFloor", 10, 6, 12, true, 14, 1, 14, 14, 14},
                    FloorCase{"OwnMinimumAboveTheFloor", 20, 18, 30, true, 14, 1, 20, 18, 30},
                    FloorCase{"FloorIsASetting", 20, 14, 30, true, 16, 1, 20, 16, 30},
                    FloorCase{"FloorScalesWithTheScreen", 10, 10, 30, true, 14, 2, 28, 28, 60}),
    padshelf_test::CaseNamer());

}  // namespace
