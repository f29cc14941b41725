// The localisation assets as the app loads them: the translation table, the language pop-up prefab
// with one button and one flag per language, and its labels switching with the stored language.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

#include "engine/Assets.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Image.h"
#include "localisation/BotonIdioma.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/Languages.h"
#include "support/LocalisationWorld.h"

namespace {

// The root comes from a macro set at compile time, so the path does not depend on the directory
// the tests are started in.
const std::string kAssets = std::string(PADSHELF_SOURCE_DIR) + "/assets";

// The number of texts is taken from kLanguageCount and not written here, so a new language needs
// the table, the label's fields and that constant changed together.
TEST(TranslationTableTest, EveryEntryHasAllTwentyTextsAndKeepsItsEnglish) {
  std::ifstream file(kAssets + "/i18n/labels.json");
  ASSERT_TRUE(file) << "assets/i18n/labels.json is missing";
  const auto table = nlohmann::json::parse(file);
  const auto& fields = table.at("fields");
  // This has to stop the test on failure: the size bounds the slots handed to TextOf below, and a
  // longer list would ask for slots the label does not have.
  ASSERT_EQ(fields.size(), static_cast<std::size_t>(padshelf::localisation::kLanguageCount));

  // The table's field names are the label's own field names, in their order.
  padshelf_test::LocalisationWorld w;
  auto* label = w.world.CreateObject("Probe")->AddComponent<padshelf::CambiaIdioma>();
  for (std::size_t slot = 0; slot < fields.size(); ++slot) {
    // Looking the field up by name and comparing its address with TextOf(slot) ties name and
    // position together. Two names swapped in the table would both still be found, but their
    // addresses would no longer match their slots.
    const engine::FieldDesc* field = label->type().Field(fields[slot].get<std::string>());
    ASSERT_NE(field, nullptr) << fields[slot];
    EXPECT_EQ(field->access(label), &label->TextOf(static_cast<int>(slot))) << fields[slot];
  }

  // With no labels the loop below would pass without checking anything.
  ASSERT_FALSE(table.at("labels").empty());
  for (const auto& [english, texts] : table.at("labels").items()) {
    EXPECT_EQ(texts.at("textEng"), english);
    for (const auto& name : fields) {
      // The presence check stops the test first, because at() throws on a missing key and would
      // hide which label lacks which text.
      ASSERT_TRUE(texts.contains(name.get<std::string>())) << english << " lacks " << name;
      EXPECT_FALSE(texts.at(name.get<std::string>()).get<std::string>().empty()) << english << ": " << name;
    }
  }
}

class LanguagePopupTest : public ::testing::Test, protected padshelf_test::LocalisationWorld {
 protected:
  // Members are built before the constructor body runs, so assets is complete when its address is
  // given to the world.
  LanguagePopupTest() { world.Provide<engine::Assets>(&assets); }

  engine::Assets assets{engine::Assets::Settings::UnderRoot(kAssets)};
};

TEST_F(LanguagePopupTest, PrefabHasOneButtonAndFlagPerLanguage) {
  auto prefab = engine::LoadPrefab(world, assets, "LanguagePopup");
  ASSERT_TRUE(prefab) << prefab.error().message;
  // A set ignores the order of the buttons, so the final comparison reports a missing or unknown
  // language and not a different arrangement.
  std::set<std::string> languages;
  for (auto* button : (*prefab)->GetComponentsInChildren<padshelf::BotonIdioma>()) {
    languages.insert(button->idiomaBoton);
    ASSERT_TRUE(button->objetoOk) << button->idiomaBoton;
    EXPECT_EQ(button->objetoOk->parent(), &button->gameObject());
    const auto* flag = button->gameObject().FindChild("Flag")->GetComponent<engine::Image>();
    ASSERT_NE(flag->sprite, nullptr) << button->idiomaBoton;
    // The sprite carries the language's name, which catches a button that shows another language's
    // flag.
    EXPECT_EQ(flag->sprite->name, button->idiomaBoton);
    EXPECT_GT(flag->sprite->texture->width(), 0);
  }
  std::set<std::string> expected;
  for (auto name : padshelf::localisation::kLanguageNames) expected.insert(std::string(name));
  EXPECT_EQ(languages, expected);
}

TEST_F(LanguagePopupTest, CopiedPopupTicksTheStoredLanguageAndSpeaksIt) {
  auto prefab = engine::LoadPrefab(world, assets, "LanguagePopup");
  ASSERT_TRUE(prefab) << prefab.error().message;
  StoreLanguage("Japanese");
  engine::GameObject* popup = world.Instantiate(**prefab);
  Frame();
  std::set<std::string> ticked;
  for (auto* button : popup->GetComponentsInChildren<padshelf::BotonIdioma>())
    if (button->objetoOk->activeSelf()) ticked.insert(button->idiomaBoton);
  // Comparing the whole set proves both that Japanese is ticked and that no other button is.
  EXPECT_EQ(ticked, std::set<std::string>{"Japanese"});
  const auto* title = popup->FindChild("Panel")->FindChild("Title")->GetComponent<engine::Text>();
  EXPECT_EQ(title->text, "言語");

  // The pop-up already exists here, so the same title object must pick up the new language within
  // one frame.
  StoreLanguage("Turkish");
  Frame();
  EXPECT_EQ(title->text, "DİL");
}

}  // namespace
