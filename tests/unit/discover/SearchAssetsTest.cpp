// The search's own translation table, as the scene generator reads it: every label has all twenty
// texts under the same field names as the shared table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

const std::string kAssets = std::string(PADSHELF_SOURCE_DIR) + "/assets";

nlohmann::json Load(const std::string& file) {
  std::ifstream in(kAssets + "/i18n/" + file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(SearchTranslationsTest, EveryLabelHasTwentyTextsUnderTheSharedFields) {
  const auto ours = Load("search.json");
  const auto shared = Load("labels.json");
  ASSERT_FALSE(ours.is_discarded());
  ASSERT_FALSE(shared.is_discarded());
  EXPECT_EQ(ours.at("fields"), shared.at("fields"));
  ASSERT_FALSE(ours.at("labels").empty());
  for (const auto& [english, texts] : ours.at("labels").items()) {
    EXPECT_EQ(texts.at("textEng"), english);
    for (const auto& field : ours.at("fields")) {
      const std::string name = field.get<std::string>();
      ASSERT_TRUE(texts.contains(name)) << english << " lacks " << name;
      EXPECT_FALSE(texts.at(name).get<std::string>().empty()) << english << ": " << name;
    }
  }
}

}  // namespace
