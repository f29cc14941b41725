// The values padshelf-check calls known are the ones the app's own rules recognise, so a clean check
// means the app shows each record where the maker meant.
#include <gtest/gtest.h>

#include "catalogue/CatalogueRules.h"
#include "tools/padshelf-check/ListCheck.h"

namespace {

using padshelf::TIPO_CATE;

constexpr TIPO_CATE kViews[] = {TIPO_CATE::Todos,      TIPO_CATE::Action,         TIPO_CATE::Adventure,
                                TIPO_CATE::Arcade,     TIPO_CATE::Card,           TIPO_CATE::Casual,
                                TIPO_CATE::Puzzle,     TIPO_CATE::Racing,         TIPO_CATE::RolePlaying,
                                TIPO_CATE::Simulation, TIPO_CATE::Sports,         TIPO_CATE::Strategy,
                                TIPO_CATE::TodosVR,    TIPO_CATE::TodosEmulators, TIPO_CATE::Others};

int ViewsListing(std::string_view cate, std::string_view tipo) {
  int n = 0;
  for (TIPO_CATE v : kViews) n += padshelf::IsInCategory(v, cate, tipo);
  return n;
}

TEST(KnownValuesTest, EveryKnownCategoryIsNamedByTheAppAndListedBeyondTodos) {
  for (std::string_view cate : padshelf::check::KnownCategories()) {
    EXPECT_TRUE(padshelf::LookUpCategoryName(cate)) << cate;
    EXPECT_GE(ViewsListing(cate, "JUEGO"), 2) << cate;  // Todos and its own view or Others
  }
  // What the tool calls unknown, the app lists under Todos alone and names not.
  for (std::string_view cate : {"Accion", "Action", "Música", "acción"}) {
    EXPECT_FALSE(padshelf::LookUpCategoryName(cate)) << cate;
    EXPECT_EQ(ViewsListing(cate, "JUEGO"), 1) << cate;
  }
}

TEST(KnownValuesTest, EveryKnownAgeCodeAndKindIsTheApps) {
  for (std::string_view pegi : padshelf::check::KnownAgeCodes())
    EXPECT_TRUE(padshelf::RecognisePegi(pegi)) << pegi;
  EXPECT_FALSE(padshelf::RecognisePegi("pegi_3"));
  EXPECT_FALSE(padshelf::RecognisePegi("PEGI_03"));
  for (std::string_view tipo : padshelf::check::KnownKinds())
    EXPECT_GE(ViewsListing("Acción", tipo), 1) << tipo;
  EXPECT_EQ(ViewsListing("Acción", "Juego"), 0);
}

}  // namespace
