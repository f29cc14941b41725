// The text rules of the search and the jump by letter: folding without case and accents in the
// scripts our languages write, cleaning and capping what the user types, and initials.
#include <gtest/gtest.h>

#include <string>

#include "discover/SearchIndex.h"
#include "discover/SearchText.h"
#include "support/CaseNames.h"

namespace {

using padshelf::discover::CleanQuery;
using padshelf::discover::CountCharacters;
using padshelf::discover::FoldForSearch;
using padshelf::discover::InitialOf;
using padshelf::discover::SameLetter;
using padshelf::discover::SearchIndex;

// Checks the text rules that the search and the letter jump rest on, mostly as tables of input and
// expected output. FoldForSearch brings names and queries to one form, and SearchIndex then finds
// one inside the other. CleanQuery turns typed bytes into a query of limited length, and InitialOf
// and SameLetter decide which letter a name falls under. The functions are called directly, with
// no world or list, so a failure here points at the rule itself.
struct FoldCase {
  const char* name;
  const char* text;
  const char* folded;
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class FoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldTest, FoldsCaseAndAccentsAway) { EXPECT_EQ(FoldForSearch(GetParam().text), GetParam().folded); }

// Folding can change the length: ß becomes ss. Not every mark goes: the voicing in ゲ and the Thai
// signs stay, and ł is kept whole. The і folded from Ї is written as bytes because it looks like a
// Latin i.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FoldTest,
    ::testing::Values(FoldCase{"LatinAccents", "Élan Vital À Noël", "elan vital a noel"},
                      FoldCase{"LatinCapitals", "SUPER MARIO", "super mario"},
                      FoldCase{"Decomposed", "E\xCC\x81lan", "elan"},  // E + combining acute
                      FoldCase{"Polish", "Źdźbło Ćma", "zdzbło cma"},  // ł has no mark to remove
                      FoldCase{"GermanSharpS", "Straße", "strasse"},
                      FoldCase{"Turkish", "İstanbul Şehir", "istanbul sehir"},
                      FoldCase{"GreekTonosAndFinalSigma", "Ωμέγα ΡΆΛΙ Κόσμος", "ωμεγα ραλι κοσμοσ"},
                      FoldCase{"Cyrillic", "Ёлка ИГРА Їжак", "елка игра \xD1\x96жак"},
                      FoldCase{"ChineseUnchanged", "超级赛车 GP", "超级赛车 gp"},
                      FoldCase{"JapaneseVoicingKept", "ゲーム Ｘ", "ゲーム ｘ"},
                      FoldCase{"ThaiVowelsKept", "เกมส์", "เกมส์"},
                      FoldCase{"KoreanRecomposed", "게임", "게임"}),
    padshelf_test::CaseNamer());

TEST(SearchIndexTest, NarrowsByFoldedSubstringAndCounts) {
  SearchIndex index;
  for (const char* name : {"Élan Vital", "Super Elan", "Ωμέγα Ράλι", "Zelda", "Ёлка"}) index.Add(name);
  std::vector<char> hits;
  // Match is given a query already folded, and fills hits with one flag per name in the order
  // added: elan is in the first two of five.
  EXPECT_EQ(index.Match(FoldForSearch("ELAN"), hits), 2u);
  EXPECT_EQ(hits, (std::vector<char>{1, 1, 0, 0, 0}));
  EXPECT_EQ(index.Match(FoldForSearch("ΡΑΛΙ"), hits), 1u);
  EXPECT_EQ(index.Match(FoldForSearch("ёл"), hits), 1u);
  EXPECT_EQ(index.Match("", hits), 5u) << "the empty query is in every name";
  // Punctuation is not folded away, so the added mark is enough to miss Élan Vital.
  EXPECT_EQ(index.Match(FoldForSearch("elan vital!"), hits), 0u);
}

struct CleanCase {
  const char* name;
  std::string typed;
  // Counted in characters, not bytes: five Greek letters fit a cap of 5 though they take ten
  // bytes.
  std::size_t cap;
  std::string clean;
};
void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

class CleanTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanTest, KeepsOnlyWhatCanBeShownAndSearched) {
  const CleanCase& c = GetParam();
  const std::string clean = CleanQuery(c.typed, c.cap);
  EXPECT_EQ(clean, c.clean);
  EXPECT_LE(CountCharacters(clean), c.cap);
}

// In InvalidUtf8Dropped, C3 needs a continuation byte but meets 28, an opening bracket, so C3 goes
// and the bracket stays. The literals are split because a following b, c or d would be read as
// part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Typed, CleanTest,
    ::testing::Values(CleanCase{"Plain", "zelda", 64, "zelda"},
                      CleanCase{"SpacesCollapseAndATrailingOneStays", "  super   mario ", 64, "super mario "},
                      CleanCase{"ControlsDroppedWhiteSpaceKept",
                                "ze\tl\x01"
                                "da\n",
                                64, "ze lda "},
                      CleanCase{"InvalidUtf8Dropped",
                                "a\xC3\x28"
                                "b\xFF\xFE"
                                "c\xE2\x82",
                                64, "a(bc"},
                      CleanCase{"OverlongAndSurrogatesDropped",
                                "x\xC0\xAF"
                                "y\xED\xA0\x80z",
                                64, "xyz"},
                      CleanCase{"CappedInCharacters", "ΑΒΓΔΕΖΗΘ", 5, "ΑΒΓΔΕ"},
                      CleanCase{"HugeText", std::string(1 << 20, 'a'), 64, std::string(64, 'a')},
                      CleanCase{"HugeGarbage", std::string(1 << 20, '\xFF') + "late", 64, ""}),
    padshelf_test::CaseNamer());

struct InitialCase {
  const char* name;
  const char* text;
  const char* initial;
};
void PrintTo(const InitialCase& c, std::ostream* os) { *os << c.name; }

class InitialTest : public ::testing::TestWithParam<InitialCase> {};

TEST_P(InitialTest, GroupsUnderTheBaseLetter) { EXPECT_EQ(InitialOf(GetParam().text), GetParam().initial); }

// A leading ¡ is skipped to reach H, but ★ is not, so that name goes under # along with the empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Names, InitialTest,
    ::testing::Values(InitialCase{"Accented", "Élan", "E"}, InitialCase{"Lower", "eagle", "E"},
                      InitialCase{"Greek", "ωμέγα", "Ω"}, InitialCase{"Cyrillic", "ёлка", "Е"},
                      InitialCase{"Digit", "1942 Redux", "1"},
                      InitialCase{"LeadingPunctuation", "¡Hola!", "H"}, InitialCase{"Symbol", "★ Stars", "#"},
                      InitialCase{"Empty", "", "#"}),
    padshelf_test::CaseNamer());

TEST(SameLetterTest, CaseAndAccentsNeverPartALetter) {
  EXPECT_TRUE(SameLetter("E", "É"));
  EXPECT_TRUE(SameLetter("e", "E"));
  EXPECT_FALSE(SameLetter("E", "F"));
  // Greek omega is not taken for a Latin O.
  EXPECT_FALSE(SameLetter("Ω", "O"));
}

}  // namespace
