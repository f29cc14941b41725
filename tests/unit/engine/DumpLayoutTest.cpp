// The state dump is written piece by piece; it must read exactly as one indented JSON document.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/StateDump.h"
#include "engine/ui/Text.h"
#include "support/Recorder.h"

using namespace engine;
using padshelf_test::TestWorld;

namespace {

// Parsing throws on malformed text, so a broken dump fails here too. The json type keeps object
// keys sorted, so text equals its canonical form only if the dump writes its keys in alphabetical
// order as well as with two-space indents.
std::string Canonical(const std::string& text) {
  return nlohmann::json::parse(text).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

class DumpLayoutTest : public ::testing::Test, public TestWorld {
 protected:
  // The registry comes from the TestWorld base, which is already built when this body runs.
  DumpLayoutTest() { RegisterEngineTypes(registry); }
};

TEST_F(DumpLayoutTest, AnEmptyWorldWithNoLogOrPrefsIsOneDocument) {
  const std::string text = DumpState(w(), {.prefs = {}, .log = false});
  EXPECT_EQ(text, Canonical(text));
  EXPECT_NE(text.find("\"objects\": []"), std::string::npos);
}

TEST_F(DumpLayoutTest, ObjectsPrefsAndLogReadAsOneIndentedDocument) {
  GameObject* list = w().CreateObject("List");
  for (int i = 0; i < 3; ++i) {
    GameObject* entry = w().CreateObject("Entry", list);
    AddRecorder(entry, "r" + std::to_string(i));
    // The middle entry holds a byte that is not valid UTF-8 and the others an unpaired quote, so
    // both replacement and escaping are exercised.
    entry->AddComponent<Text>()->SetText(i == 1 ? std::string("bad \xff text")
                                                : "line \"" + std::to_string(i));
  }
  w().CreateObject("Hidden")->SetActive(false);
  Log::Info("a log line");
  w().Tick(0.25f);
  DumpExtras extras;
  extras.prefs = [] { return std::vector<DumpPref>{{"COINS", 12LL}, {"IDIOMA", std::string("Spanish")}}; };
  const std::string text = DumpState(w(), extras);
  EXPECT_EQ(text, Canonical(text));
  const auto doc = nlohmann::json::parse(text);
  // List, its three entries and Hidden make five, so inactive objects are dumped too.
  EXPECT_EQ(doc["objects"].size(), 5u);
  // Parents come before their children: index 0 is List, 1 the first Entry and 2 the second, whose
  // path ends in [1].
  EXPECT_EQ(doc["objects"][2]["path"], "/List/Entry[1]");
  EXPECT_EQ(doc["prefs"]["COINS"], 12);
}

}  // namespace
