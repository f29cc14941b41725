// The text form of field values and the JSON state dump of a loaded scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/FieldText.h"
#include "engine/StateDump.h"
#include "support/CaseNames.h"
#include "support/SceneProbe.h"

namespace {

using namespace padshelf_test;
using nlohmann::json;
using testing::HasSubstr;

// The field is both the name looked up on the probe and the label of the case in test output; the
// text is the exact form expected.
struct TextCase {
  const char* field;
  const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.field; }
std::string CaseName(const TextCase& c) { return c.field; }

class FieldTextTest : public SceneTest, public testing::WithParamInterface<TextCase> {};

// The result is asserted before it is dereferenced, so an unknown or unreadable field fails with
// its own message.
TEST_P(FieldTextTest, WritesValueAsTheDumpDoes) {
  ASSERT_TRUE(LoadMain());
  auto text = engine::FieldValueText(*Find<Probe>("/Canvas"), GetParam().field);
  ASSERT_TRUE(text) << text.error().message;
  EXPECT_EQ(*text, GetParam().text);
}

// At the top level texts, enum names and paths stand bare, while inside a list or struct they are
// quoted as JSON: title gives Catálogo, but a name in games gives "Pong". Floats get the shortest
// digits that identify the float, so speed is 0.1 and not 0.10000000149.
INSTANTIATE_TEST_SUITE_P(
    LoadedScene, FieldTextTest,
    testing::Values(
        TextCase{"flag", "true"}, TextCase{"count", "7"}, TextCase{"speed", "0.1"},
        TextCase{"title", "Catálogo"}, TextCase{"note", "null"}, TextCase{"mood", "Angry"},
        TextCase{"offset", "[1.5,-2]"}, TextCase{"spot", "[1,2,3]"},
        TextCase{"tint", "[1,0.5019608,0,0.5019608]"}, TextCase{"target", "/Canvas/pantallaMenu"},
        TextCase{"peer", "/Canvas/Button[1]"}, TextCase{"plantilla", "/EntryTemplate"},
        TextCase{"sprite", "panelSliced"}, TextCase{"texture", "icon"}, TextCase{"screen", "shot"},
        TextCase{"clip", "click"}, TextCase{"slots", R"(["/Canvas/Button",null,"/Logic"])"},
        TextCase{"numbers", "[1,-2,3]"},
        TextCase{"games",
                 R"([{"icon":"icon","link":"https://example.org/pong","name":"Pong","where":"/Logic"},)"
                 R"({"icon":null,"link":null,"name":"Tetris","where":null}])"}),
    padshelf_test::CaseNamer());

TEST_F(SceneTest, FieldTextOfChangedValues) {
  ASSERT_TRUE(LoadMain());
  auto* p = Find<Probe>("/Canvas");
  auto text = [&](const char* field) { return engine::FieldValueText(*p, field).value(); };
  p->speed = 3;
  EXPECT_EQ(text("speed"), "3");
  // The nearest float to 1e20 is 100000002004087734272, so the short form shows that float
  // precision picks the digits.
  p->speed = 1e20f;
  EXPECT_EQ(text("speed"), "1e+20");
  p->speed = -0.3f;
  EXPECT_EQ(text("speed"), "-0.3");
  p->note = "";
  EXPECT_EQ(text("note"), "") << "the empty text is not the absent text";
  // No name belongs to the value 3, so the number itself is written.
  p->mood = static_cast<Mood>(3);
  EXPECT_EQ(text("mood"), "3");
  // Nothing resets the target field here; reading it has to notice that the object is gone.
  world->DestroyImmediate(world->FindPath("/Canvas/pantallaMenu"));
  EXPECT_EQ(text("target"), "null") << "a destroyed object reads as absent";
  p->sprite.reset();
  EXPECT_EQ(text("sprite"), "null");
  EXPECT_THAT(
      text("onPress"),
      HasSubstr(R"({"arg":{"int":4},"component":"Target","operation":"Add","target":"/Canvas/Button"})"));
  EXPECT_THAT(engine::FieldValueText(*p, "nope").error().message, HasSubstr("Probe has no field 'nope'"));
}

// Parsing throws on malformed JSON, so an invalid dump fails the calling test before any of its
// expectations run.
json Dump(engine::World& world, const engine::DumpExtras& extras = {}) {
  std::string text = engine::DumpState(world, extras);
  return json::parse(text);
}

// Returns a pointer into the dump, valid only while that dump lives, or null when no object has
// the path.
const json* ObjectAt(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

TEST_F(SceneTest, DumpHasTimeObjectsTextsFieldsPrefsAndLog) {
  ASSERT_TRUE(LoadMain());
  // Both steps are exact in binary, so their sum is exactly 0.75.
  world->Tick(0.5f);
  world->Tick(0.25f);
  engine::Log::Info("hello dump");
  engine::DumpExtras extras;
  extras.prefs = [] {
    return std::vector<engine::DumpPref>{{"MONEDAS", 20LL}, {"IDIOMA", std::string("Spanish")}};
  };
  const json dump = Dump(*world, extras);

  EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 0.75);
  EXPECT_EQ(dump["frame"], 2);
  EXPECT_EQ(dump["prefs"], json({{"MONEDAS", 20}, {"IDIOMA", "Spanish"}}));
  EXPECT_THAT(dump["log"].get<std::vector<std::string>>(), testing::Contains("hello dump"));

  // Every scene object in hierarchy order, hidden ones too; templates are not scene objects.
  std::vector<std::string> paths;
  for (const json& o : dump["objects"]) paths.push_back(o["path"]);
  EXPECT_THAT(paths, testing::ElementsAre("/Canvas", "/Canvas/Button", "/Canvas/Button[1]",
                                          "/Canvas/pantallaMenu", "/Logic"));

  // A second sibling of the same name gets the suffix [1] in its path; the first one has no
  // suffix.
  const json* hidden = ObjectAt(dump, "/Canvas/Button[1]");
  EXPECT_EQ((*hidden)["shown"], false);
  EXPECT_EQ((*hidden)["components"][0]["type"], "Special");
  EXPECT_EQ((*hidden)["components"][0]["enabled"], false);
  EXPECT_EQ((*ObjectAt(dump, "/Canvas/Button"))["texts"], json({"Jugar"}));
  // An object without a text display has no texts key at all, rather than an empty list.
  EXPECT_FALSE(ObjectAt(dump, "/Logic")->contains("texts"));

  const json& fields = (*ObjectAt(dump, "/Canvas"))["components"][0]["fields"];
  // The number is compared as text because a float widened to double would be written as
  // 0.10000000149011612.
  EXPECT_EQ(fields["speed"].dump(), "0.1");
  EXPECT_EQ(fields["count"], 7);
  EXPECT_TRUE(fields["note"].is_null());
  EXPECT_EQ(fields["mood"], "Angry");
  EXPECT_EQ(fields["screen"], "shot");
  EXPECT_EQ(fields["onPress"][5], json({{"target", "/Canvas/Button"},
                                        {"component", "Target"},
                                        {"operation", "Point"},
                                        {"arg", {{"object", "/Logic"}}}}));
  // A component argument needs its type beside the path, while the object argument above is a path
  // alone.
  EXPECT_EQ(fields["onPress"][6]["arg"]["component"],
            json({{"path", "/Canvas/Button[1]"}, {"type", "Special"}}));
  EXPECT_FALSE(fields["onPress"][0].contains("arg"));
}

TEST_F(SceneTest, DumpSurvivesBrokenTextAndCanLeaveOutTheLog) {
  ASSERT_TRUE(LoadMain());
  // These two bytes are not valid UTF-8, which the JSON parser rejects. That the dump parses at
  // all shows they were replaced or dropped; only the text before them is checked.
  Find<Target>("/Canvas/Button")->text = "bad \xff\xfe text";
  engine::Log::Info("left out");
  engine::DumpExtras extras;
  extras.log = false;
  const json dump = Dump(*world, extras);
  EXPECT_THAT((*ObjectAt(dump, "/Canvas/Button"))["texts"][0].get<std::string>(), HasSubstr("bad "));
  EXPECT_TRUE(dump["log"].empty());
  EXPECT_TRUE(dump["prefs"].empty());
}

}  // namespace
