// The front end's part of the state dump: the focus path and the help bar's actions, `null` and
// `[]` when the host gives none, written in the same indented layout as the rest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/StateDump.h"
#include "support/Recorder.h"

using namespace engine;

namespace {

class DumpFrontEndTest : public ::testing::Test, public padshelf_test::TestWorld {
 protected:
  DumpFrontEndTest() { RegisterEngineTypes(registry); }
  static std::string Canonical(const std::string& text) { return nlohmann::json::parse(text).dump(2); }
};

TEST_F(DumpFrontEndTest, WithoutAFrontEndTheFocusIsNullAndTheHelpEmpty) {
  const auto doc = nlohmann::json::parse(DumpState(w()));
  EXPECT_TRUE(doc.at("focus").is_null());
  EXPECT_EQ(doc.at("help"), nlohmann::json::array());
}

TEST_F(DumpFrontEndTest, TheFocusAndTheActionsShownReadAsOneDocument) {
  w().CreateObject("Menu");
  DumpExtras extras;
  extras.log = false;
  DumpFrontEnd front;
  front.focus = [] { return std::optional<std::string>("/Canvas/Menu/Play \"now\""); };
  front.help = [] {
    return std::vector<DumpHelp>{{"A", "Open", "cross"}, {"LB/RB", "Jump by letter", "L1 / R1"}};
  };
  const std::string text = DumpState(w(), extras, front);
  EXPECT_EQ(text, Canonical(text));
  const auto doc = nlohmann::json::parse(text);
  EXPECT_EQ(doc["focus"], "/Canvas/Menu/Play \"now\"");
  ASSERT_EQ(doc["help"].size(), 2u);
  EXPECT_EQ(doc["help"][1],
            (nlohmann::json{{"button", "LB/RB"}, {"action", "Jump by letter"}, {"glyph", "L1 / R1"}}));
}

}  // namespace
