// The discover labels' translation table: the label's own twenty fields, each text filled.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "localisation/Languages.h"

namespace {

// Reads the discover labels' table and the shared one from the source tree and checks that both
// name the same fields, one for each language, and that four known labels have a text in all of
// them.
TEST(DiscoverLabelsTest, EveryLabelHasItsTwentyTexts) {
  std::ifstream file(std::string(PADSHELF_SOURCE_DIR) + "/assets/i18n/discover_labels.json");
  ASSERT_TRUE(file) << "assets/i18n/discover_labels.json is missing";
  const auto table = nlohmann::json::parse(file);
  std::ifstream shared(std::string(PADSHELF_SOURCE_DIR) + "/assets/i18n/labels.json");
  EXPECT_EQ(table.at("fields"), nlohmann::json::parse(shared).at("fields"));
  ASSERT_EQ(table.at("fields").size(), static_cast<std::size_t>(padshelf::localisation::kLanguageCount));
  for (const char* label : {"Favourites", "Recently opened", "New", "NEW"}) {
    ASSERT_TRUE(table.at("labels").contains(label)) << label;
    const auto& texts = table.at("labels").at(label);
    EXPECT_EQ(texts.at("textEng"), label);
    // The empty default makes a missing field fail like a blank one, instead of throwing and
    // ending the test.
    for (const auto& field : table.at("fields"))
      EXPECT_FALSE(texts.value(field.get<std::string>(), std::string()).empty()) << label << ": " << field;
  }
}

}  // namespace
