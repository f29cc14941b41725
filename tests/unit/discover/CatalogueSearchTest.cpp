// The catalogue search over a live view: narrowing without case or accents (Latin, Greek, Cyrillic)
// with its count, clearing back to the view as it was, typing from the physical keyboard only while
// the keyboard is open, narrowing inside the free/paid filter and across a new build, and text of any
// size or bytes kept to the cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/SearchWorld.h"

namespace {

using padshelf_test::Record;
using Names = std::vector<std::string>;

// Runs the catalogue search over six entries and checks the names shown, the count text and the
// query after each input. The fixture builds the list from these records, sorts it A to Z and
// opens it; the tests then type, erase, filter or rebuild, and read the shown names after a frame
// has run. The expected counts depend on the records: 2 and 6 are paid, so the free filter leaves
// four, and 3 and 6 are racing, so that view has two.
std::vector<padshelf::Contenido> Records() {
  return {Record("1", "Élan Vital", "Acción", "JUEGO", "FREE"),
          Record("2", "Super Elan", "Acción", "JUEGO", "PAY"),
          Record("3", "Ωμέγα Ράλι", "Carreras"),
          Record("4", "Zelda Quest", "Aventura"),
          Record("5", "Ёлка Party", "Casual"),
          Record("6", "Kart ΩMEGA", "Carreras", "JUEGO", "PAY")};
}

class CatalogueSearchTest : public ::testing::Test, protected padshelf_test::SearchWorld {
 protected:
  void SetUp() override {
    BuildWith(Records());
    // Sorting comes before opening, and the expected lists below rely on it: Latin names first,
    // then Greek, then Cyrillic.
    manager->OrdenPorNombreAZ();
    OpenList();
    Frames(1);
  }
  // Text is added to the current query, not put in its place, so a test clears before it starts a
  // different one.
  void Type(const std::string& text) {
    search->TypeText(text);
    Frames(1);
  }
};

struct NarrowCase {
  const char* name;
  const char* query;
  Names shown;
  const char* count;
};
void PrintTo(const NarrowCase& c, std::ostream* os) { *os << c.name; }

class NarrowTest : public CatalogueSearchTest, public ::testing::WithParamInterface<NarrowCase> {};

TEST_P(NarrowTest, ShowsTheEntriesWhoseNameContainsTheQuery) {
  Type(GetParam().query);
  EXPECT_EQ(ShownNames(), GetParam().shown);
  EXPECT_EQ(count->text, GetParam().count);
  EXPECT_EQ(search->matches(), static_cast<int>(GetParam().shown.size()));
}

// Both sides are folded, so SÚPER finds Super Elan just as elan finds Élan Vital. Scripts are not
// mixed up, though: ωmega needs a Greek omega followed by Latin letters, which Kart ΩMEGA has and
// Ωμέγα Ράλι does not.
INSTANTIATE_TEST_SUITE_P(
    Queries, NarrowTest,
    ::testing::Values(NarrowCase{"AccentsIgnored", "elan", {"Élan Vital", "Super Elan"}, "2 / 6"},
                      NarrowCase{"CaseIgnored", "ZELDA", {"Zelda Quest"}, "1 / 6"},
                      NarrowCase{"AccentTypedMatchesPlain", "SÚPER", {"Super Elan"}, "1 / 6"},
                      NarrowCase{"GreekWithoutTonos", "ωμεγα", {"Ωμέγα Ράλι"}, "1 / 6"},
                      NarrowCase{"GreekCapitalsWithTonos", "ΩΜΈΓΑ ΡΆΛΙ", {"Ωμέγα Ράλι"}, "1 / 6"},
                      NarrowCase{"MixedScripts", "ωmega", {"Kart ΩMEGA"}, "1 / 6"},
                      NarrowCase{"GreekCapitals", "ΡΑΛΙ", {"Ωμέγα Ράλι"}, "1 / 6"},
                      NarrowCase{"CyrillicYo", "елка", {"Ёлка Party"}, "1 / 6"},
                      NarrowCase{"InsideAWord", "art", {"Kart ΩMEGA", "Ёлка Party"}, "2 / 6"},
                      NarrowCase{"NothingMatches", "xyz", {}, "0 / 6"}),
    padshelf_test::CaseNamer());

TEST_F(CatalogueSearchTest, ClearingRestoresTheViewAndItsSize) {
  const Names before = ShownNames();
  const float height = ContentHeight();
  Type("elan");
  ASSERT_EQ(ShownNames().size(), 2u);
  EXPECT_LT(ContentHeight(), height) << "the list is sized to what it shows";
  // Two erasures turn elan into el, which Zelda also contains, so the list must grow back by one
  // entry.
  search->Erase();
  search->Erase();
  Frames(1);
  EXPECT_EQ(search->query(), "el");
  EXPECT_EQ(ShownNames(), (Names{"Élan Vital", "Super Elan", "Zelda Quest"}));
  search->Clear();
  Frames(1);
  EXPECT_EQ(ShownNames(), before);
  EXPECT_FLOAT_EQ(ContentHeight(), height);
  EXPECT_EQ(count->text, "6 / 6");
}

TEST_F(CatalogueSearchTest, ThePhysicalKeyboardTypesOnlyWhileTheKeyboardIsOpen) {
  world->input().typed = "zel";
  Frames(1);
  EXPECT_EQ(search->query(), "");
  EXPECT_FALSE(world->IsInputClaimed(engine::InputClaim::Text));

  search->OpenKeyboard();
  EXPECT_TRUE(world->IsInputClaimed(engine::InputClaim::Text));
  // Had the earlier zel been kept for later, the query would now be zelZEL and match nothing.
  world->input().typed = "ZEL";
  Frames(1);
  EXPECT_EQ(ShownNames(), Names{"Zelda Quest"});
  world->input().erased = 3;
  Frames(1);
  EXPECT_EQ(search->query(), "");
  EXPECT_EQ(ShownNames().size(), 6u);

  search->CloseKeyboard();
  EXPECT_FALSE(world->IsInputClaimed(engine::InputClaim::Text));
}

TEST_F(CatalogueSearchTest, NarrowsWithinTheFreePaidFilter) {
  ListBuilder()->FiltroJuegos("FREE");
  Seconds(2);
  Type("elan");
  EXPECT_EQ(ShownNames(), Names{"Élan Vital"});
  EXPECT_EQ(count->text, "1 / 4");
  search->Clear();
  Frames(1);
  EXPECT_EQ(ShownNames(), (Names{"Élan Vital", "Zelda Quest", "Ωμέγα Ράλι", "Ёлка Party"}))
      << "clearing keeps what the filter hides";

  Type("a");
  ListBuilder()->FiltroJuegos("TODOS");  // shows every entry again
  Frames(1);
  // Ωμέγα Ράλι is the one entry left out, since its alpha is Greek and the query is a Latin a.
  EXPECT_EQ(ShownNames(), (Names{"Élan Vital", "Kart ΩMEGA", "Super Elan", "Zelda Quest", "Ёлка Party"}))
      << "the query narrows again whatever the filter showed";
}

TEST_F(CatalogueSearchTest, ANewViewIsNarrowedByTheQueryInUse) {
  Type("a");
  manager->Reinicia();
  manager->CategoriaRacing();
  OpenList();
  Frames(1);
  EXPECT_EQ(ShownNames(), Names{"Kart ΩMEGA"});
  EXPECT_EQ(count->text, "1 / 2");
}

TEST_F(CatalogueSearchTest, TextOfAnySizeOrBytesIsCappedBeforeAnyWork) {
  search->maxCharacters = 64;
  Type(std::string(8 << 20, 'a'));
  EXPECT_EQ(search->query(), std::string(64, 'a'));
  Type("more");
  EXPECT_EQ(search->query().size(), 64u) << "a full query takes nothing more";

  search->Clear();
  std::string garbage;
  // The formula stays within 0x80 to 0xBF, bytes that can only continue a UTF-8 character, so none
  // of this megabyte is valid on its own.
  for (int i = 0; i < (1 << 20); ++i)
    garbage += static_cast<char>(0x80 + (i * 37) % 64);  // continuation bytes only
  Type(garbage + "elan");
  EXPECT_EQ(search->query(), "") << "only a bounded prefix is read, and it held nothing valid";
  // The empty result means part of the prefix stays in the query, as elan alone would show two
  // entries. The space after \x7F also ends the hex escape, which would otherwise swallow the e.
  Type("\xF0\x9F\x8E\xAE \xE2\x80\x8B\x7F elan");  // an emoji, a zero-width space, DEL
  EXPECT_EQ(ShownNames(), Names{}) << search->query();
}

}  // namespace
