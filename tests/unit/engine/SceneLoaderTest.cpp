// Scene and prefab files: fields of every kind, references, events, templates, creation order, every
// kind of load error with its file and pointer, garbage input; assets by name and audio lengths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/SceneLoader.h"
#include "support/CaseNames.h"
#include "support/SceneProbe.h"

namespace {

using namespace padshelf_test;
using engine::GameObject;
using padshelf_test::Journal;
using padshelf_test::Recorder;
using testing::HasSubstr;

// ---- a good scene ----

TEST_F(SceneTest, LoadsFieldsOfEveryKind) {
  // The message on the right is evaluated only if the first load fails, so a good run loads the
  // scene once.
  ASSERT_TRUE(LoadMain()) << LoadMain().error().message;
  auto* p = Find<Probe>("/Canvas");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 0.1f);
  EXPECT_EQ(p->title, "Catálogo");
  EXPECT_EQ(p->note, std::nullopt);
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->offset, (engine::Vector2{1.5f, -2}));
  EXPECT_EQ(p->spot, (engine::Vector3{1, 2, 3}));
  // A colour byte of 0x80 is 128, and divided by 255 it gives about 0.502, not exactly one half.
  EXPECT_FLOAT_EQ(p->tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(p->tint.a, 128 / 255.0f);
  EXPECT_EQ(p->target.get(), world->FindPath("/Canvas/pantallaMenu"));
  // An index in brackets counts siblings of the same name from zero, so Button[1] is the second
  // Button.
  EXPECT_EQ(p->peer.get(), Find<Special>("/Canvas/Button[1]"));
  EXPECT_THAT(p->numbers, testing::ElementsAre(1, -2, 3));
  ASSERT_EQ(p->slots.size(), 3u);
  EXPECT_EQ(p->slots[0].get(), world->FindPath("/Canvas/Button"));
  // An empty entry keeps its place in the list; dropping it would move /Logic from index 2 to 1.
  EXPECT_FALSE(p->slots[1].WasSet());
  EXPECT_EQ(p->slots[2].get(), world->FindPath("/Logic"));
  ASSERT_EQ(p->games.size(), 2u);
  EXPECT_EQ(p->games[0].link, "https://example.org/pong");
  EXPECT_EQ(p->games[0].icon->name, "icon");
  EXPECT_EQ(p->games[0].where.get(), world->FindPath("/Logic"));
  EXPECT_EQ(p->games[1].link, std::nullopt);

  auto* menu = world->FindPath("/Canvas/pantallaMenu");
  EXPECT_EQ(menu->tag(), "Menu");
  EXPECT_EQ(menu->rect().anchoredPosition(), (engine::Vector2{10, 20}));
  EXPECT_EQ(world->FindPath("/Canvas")->rect().pivot(), (engine::Vector2{0, 1}));
  EXPECT_FLOAT_EQ(world->FindPath("/Canvas")->rect().z(), 2);
  EXPECT_FALSE(world->FindPath("/Canvas/Button[1]")->activeSelf());
  EXPECT_FALSE(Find<Special>("/Canvas/Button[1]")->enabled());
  // The reference points to a component on another branch of the tree, so paths can be resolved
  // only once all the objects of the file exist.
  EXPECT_EQ(Find<Recorder>("/Logic")->peer.get(), Find<Recorder>("/Canvas/pantallaMenu"));
  EXPECT_EQ(world->sceneName(), "main");
}

TEST_F(SceneTest, LoadsAssetsByName) {
  ASSERT_TRUE(LoadMain());
  auto* p = Find<Probe>("/Canvas");
  ASSERT_TRUE(p->sprite && p->texture && p->screen && p->clip);
  EXPECT_EQ(p->sprite->name, "panelSliced");
  EXPECT_EQ(p->sprite->texture->width(), 8);
  EXPECT_FLOAT_EQ(p->sprite->left, 3);
  EXPECT_EQ(p->texture->name(), "icon");
  // Reading a pixel shows that the file's content arrived, not merely a texture with the right
  // name.
  EXPECT_EQ(p->texture->GetPixel(0, 0), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(p->screen->width(), 64);
  EXPECT_EQ(p->screen->height(), 32);
  EXPECT_FLOAT_EQ(p->clip->length, 0.5f);
  // One object per name: the record's icon is the cached texture's sprite.
  EXPECT_EQ(p->games[0].icon->texture, p->texture);
}

TEST_F(SceneTest, BindsEventsWithTypedArguments) {
  ASSERT_TRUE(LoadMain());
  // One Invoke runs every entry in file order. The list covers each kind of argument: none, bool,
  // int, float, text, object and component. The six decimals of the float come from
  // std::to_string.
  Find<Probe>("/Canvas")->onPress.Invoke();
  EXPECT_THAT(Find<Target>("/Canvas/Button")->calls,
              testing::ElementsAre("Hit", "SetFlag true", "Add 4", "Scale 2.500000", "Say hola",
                                   "Point /Logic", "Link /Canvas/Button[1]"));
}

TEST_F(SceneTest, LoadsReferencedPrefabAsTemplateOnce) {
  ASSERT_TRUE(LoadMain());
  GameObject* t = world->FindTemplate("EntryTemplate");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isTemplate());
  EXPECT_EQ(Find<Probe>("/Canvas")->plantilla.get(), t);
  auto* entry = t->GetComponent<Probe>();
  ASSERT_EQ(t->childCount(), 1);
  // Paths inside a prefab lead to the template's own objects, not to anything in the scene.
  EXPECT_EQ(entry->target.get(), t->GetChild(0));
  EXPECT_EQ(entry->peer.get(), t->GetChild(0)->GetComponent<Target>());
  EXPECT_EQ(entry->countAtAwake, -1) << "templates get no lifecycle calls";

  // Cached: a second scene referring to it gets the same template.
  ASSERT_TRUE(LoadMain());
  // Two loads of the scene have asked for the prefab, and there is still one template.
  EXPECT_EQ(world->templates().size(), 1u);
  // Copies remap the template's inner references and events.
  GameObject* copy = world->Instantiate(*t);
  // The press must reach the copy's child and leave the template's child untouched, so the copied
  // event may not keep its old target.
  copy->GetComponent<Probe>()->onPress.Invoke();
  EXPECT_THAT(copy->GetChild(0)->GetComponent<Target>()->calls, testing::ElementsAre("Say tap"));
  EXPECT_TRUE(t->GetChild(0)->GetComponent<Target>()->calls.empty());
}

TEST_F(SceneTest, CreatesEveryShownComponentBeforeAnyStartWithFieldsSet) {
  ASSERT_TRUE(LoadMain());
  EXPECT_EQ(Find<Probe>("/Canvas")->countAtAwake, 7) << "fields are set before Awake";
  // Loading alone gives Awake and OnEnable but no Start. The order between the two objects is left
  // open.
  EXPECT_THAT(Journal(),
              testing::UnorderedElementsAre("menu.Awake", "menu.OnEnable", "logic.Awake", "logic.OnEnable"));
  world->Tick(0.02f);
  // Skips the four entries checked above, leaving what the first Tick added.
  std::vector<std::string> starts(Journal().begin() + 4, Journal().end());
  EXPECT_THAT(starts, testing::IsSupersetOf({"menu.Start", "logic.Start"}));
  // Components on objects that are not shown get none of the calls, not even Awake.
  EXPECT_THAT(Journal(), testing::Not(testing::Contains(HasSubstr("hidden"))));
}

TEST_F(SceneTest, SceneLoaderFindsScenesByNameAndKeepsSurvivors) {
  Write("scenes/other.json", R"({"objects": [{"name": "Other"}]})");
  // World::LoadScene takes only a name; the installed loader turns it into a file.
  world->SetSceneLoader(engine::MakeSceneLoader(*assets));
  ASSERT_TRUE(LoadMain());
  world->DontDestroyOnLoad(world->FindPath("/Logic"));
  world->LoadScene("other");
  world->Tick(0.02f);
  ASSERT_EQ(world->roots().size(), 2u);
  // The survivor stays ahead of the objects of the new scene, which matters to code that takes
  // roots by index.
  EXPECT_EQ(world->roots()[0]->name(), "Logic");
  EXPECT_EQ(world->roots()[1]->name(), "Other");
  EXPECT_EQ(world->sceneName(), "other");

  // This path would lead to the existing other.json, so the refusal has to come from the rule for
  // names and not from a missing file.
  world->LoadScene("../scenes/other");
  world->Tick(0.02f);
  EXPECT_TRUE(engine::Log::Contains("a scene name is a plain file name"));
  world->LoadScene("missing");
  world->Tick(0.02f);
  EXPECT_TRUE(engine::Log::Contains("no scene named 'missing'"));
}

// engine::LoadScene adds to what is in the world, so after the second load two roots share each
// name. An absolute path in the file has to be searched among the objects that load created.
TEST_F(SceneTest, PathsInsideTheFileIgnoreSurvivorsOfTheSameName) {
  ASSERT_TRUE(LoadMain());
  world->DontDestroyOnLoad(world->FindPath("/Logic"));
  GameObject* survivor = world->FindPath("/Logic");
  ASSERT_TRUE(LoadMain());  // adds a second "/Logic" root; the file's "/Logic" is its own
  // Canvas[1] belongs to the second load. If its path were searched in the whole world, it would
  // find the survivor or be ambiguous.
  EXPECT_EQ(Find<Probe>("/Canvas[1]")->slots[2].get(), world->FindPath("/Logic[1]"));
  EXPECT_NE(world->FindPath("/Logic[1]"), survivor);
}

// ---- broken files ----

struct Broken {
  // A scene that must fail, with a part of the message it must give. The pointers are not owned,
  // so the texts have to outlive the tests.
  const char* what;
  const char* scene;
  const char* fragment;          // after "scene: <file>: "
  const char* prefab = nullptr;  // written as prefabs/Extra.json
};
void PrintTo(const Broken& c, std::ostream* os) { *os << c.what; }
std::string CaseName(const Broken& c) { return c.what; }

// Builds a scene whose object A has two children, both named Button: the first has a Target, the
// second a Special. The component under test is A's first. So /A/Button[0] is a valid event
// target, /A/Button is ambiguous, and field errors point to /objects/0/components/0/fields.
std::string Field(const std::string& type, const std::string& fields) {
  return R"({"objects": [{"name": "A", "children": [{"name": "Button", "components": [{"type": "Target"}]},
           {"name": "Button", "components": [{"type": "Special"}]}],
           "components": [{"type": ")" +
         type + R"(", "fields": {)" + fields + "}}]}]}";
}

// Has to stand above the texts built from it: constants in one source file are initialised in the
// order of their definitions.
const std::string kProbe = "Probe";

class BrokenScene : public SceneTest, public testing::WithParamInterface<Broken> {};

TEST_P(BrokenScene, FailsNamingFilePointerAndCause) {
  const Broken& b = GetParam();
  // The prefab has to be on disk before the load, since the scene refers to it by name.
  if (b.prefab) Write("prefabs/Extra.json", b.prefab);
  // An object from before the load, to show that a failed load removes what it made itself and
  // nothing else.
  world->CreateObject("Kept");
  const auto file = Write("scenes/broken.json", b.scene);
  auto loaded = engine::LoadScene(*world, *assets, file);
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.error().message, HasSubstr("scene: "));
  EXPECT_THAT(loaded.error().message, HasSubstr(b.fragment));
  // Nothing of the broken file is left, and nothing of it ran.
  ASSERT_EQ(world->roots().size(), 1u);
  EXPECT_EQ(world->roots()[0]->name(), "Kept");
  EXPECT_TRUE(world->templates().empty());
  // No Awake was logged either, so errors are found before any component of the file gets to run.
  EXPECT_TRUE(Journal().empty());
}

const std::string kUnparsable = R"({"objects": [
  {"name": "A",, }]})";
// The object, the array and the inner object already make three levels, and 205 brackets bring it
// to 208, above the limit of 200. The brackets are closed, so depth is the only error.
const std::string kTooDeep =
    R"({"objects": [{"name": "A", "note": )" + std::string(205, '[') + std::string(205, ']') + "}]}";
// Brackets inside a text do not nest: the depth stays 3, and the next error is the field's type.
const std::string kBracketsInAText =
    Field(kProbe, R"("title": ")" + std::string(300, '[') + R"(\"{{", "cuont": 3)");
const std::string kUnknownType = R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
const std::string kUnknownField = Field(kProbe, R"("cuont": 3)");
const std::string kUnknownEnum = Field(kProbe, R"("mood": "Sleepy")");
const std::string kUnknownOperation =
    Field(kProbe, R"("onPress": [{"target": "/A/Button[0]", "component": "Target", "operation": "Jump"}])");
const std::string kUnknownEventType =
    Field(kProbe, R"("onPress": [{"target": "/A/Button[0]", "component": "Nope", "operation": "Hit"}])");
// A itself has just a Probe; its Target is on a child, and children are not searched.
const std::string kTargetLacksComponent =
    Field(kProbe, R"("onPress": [{"target": "/A", "component": "Target", "operation": "Hit"}])");
const std::string kUnknownPrefab = Field(kProbe, R"("plantilla": {"prefab": "Missing"})");
// The name leads to broken.json, which exists while the test runs. Only the rule that a prefab
// name is a plain file name stops it.
const std::string kPrefabEscapes = Field(kProbe, R"("plantilla": {"prefab": "../scenes/broken"})");
const std::string kUnknownSprite = Field(kProbe, R"("sprite": "nosuch")");
const std::string kUnknownRenderTexture = Field(kProbe, R"("screen": "nosuch")");
const std::string kUnknownClip = Field(kProbe, R"("clip": "nosuch")");
// The path lacks only its last letter, so a search that accepted a prefix would wrongly find
// pantallaMenu.
const std::string kUnknownPath = R"({"objects": [{"name": "Canvas", "children": [{"name": "pantallaMenu"},
    {"name": "B", "components": [{"type": "Probe", "fields": {"target": "/Canvas/pantallaMen"}}]}]}]})";
// A number in quotes stays a text: values are not converted between JSON types.
const std::string kStringForInt = Field(kProbe, R"("count": "3")");
const std::string kNullForString = Field(kProbe, R"("title": null)");
const std::string kShortVector = Field(kProbe, R"("offset": [1])");
const std::string kBadColour = Field(kProbe, R"("tint": "#GG0000")");
// The largest 32-bit int is 2147483647, so 3000000000 has to be refused and not wrapped to a
// negative number.
const std::string kIntTooBig = Field(kProbe, R"("count": 3000000000)");
// The first element is good, so the pointer has to name index 1.
const std::string kIntNotWhole = Field(kProbe, R"("numbers": [1, 1.5])");
const std::string kRequiredUnset = Field("Needy", "");
// Writing null counts as leaving the field out and gives the same message.
const std::string kRequiredNull = Field("Needy", R"("must": null)");
const std::string kWrongArgKind = Field(
    kProbe,
    R"("onPress": [{"target": "/A/Button[0]", "component": "Target", "operation": "Say", "arg": {"int": 3}}])");
const std::string kArgForNoArg = Field(
    kProbe,
    R"("onPress": [{"target": "/A/Button[0]", "component": "Target", "operation": "Hit", "arg": {"bool": true}}])");
const std::string kMissingArg =
    Field(kProbe, R"("onPress": [{"target": "/A/Button[0]", "component": "Target", "operation": "Link"}])");
const std::string kWrongArgComponent = Field(
    kProbe,
    R"("onPress": [{"target": "/A/Button[0]", "component": "Target", "operation": "Link", "arg": {"component": {"path": "/A", "type": "Probe"}}}])");
// With two children named Button the loader refuses to pick one, and its message tells which
// indexes are possible.
const std::string kAmbiguousPath = Field(kProbe, R"("target": "/A/Button")");
// The object /A does have a Probe, so the lookup would succeed; it is the field's type that does
// not accept it.
const std::string kWrongComponentType = Field(kProbe, R"("peer": {"path": "/A", "type": "Probe"})");
// Needy gets past the type check that stops a Probe, so the error is about the object, whose
// second Button carries only a Special.
const std::string kMissingComponent = Field(kProbe, R"("peer": {"path": "/A/Button[1]", "type": "Needy"})");
const std::string kUnknownObjectKey = R"({"objects": [{"name": "A", "colour": "red"}]})";
// Used by two cases, each with its own content for Extra.json.
const std::string kBrokenPrefab = Field(kProbe, R"("plantilla": {"prefab": "Extra"})");
const std::string kNoObjects = R"({"objetos": []})";

// Broken keeps plain pointers, so every built text is a named constant above and not a temporary.
// A fragment that starts with "broken.json:" or "prefabs/Extra.json:" also checks which file is
// blamed: an error inside a prefab has to name the prefab.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenScene,
    testing::Values(
        Broken{"Unparsable", kUnparsable.c_str(),
               "broken.json: invalid JSON: parse error at line 2, column 16"},
        Broken{"TooDeep", kTooDeep.c_str(), "broken.json: invalid JSON: nested deeper than 200 levels"},
        Broken{"BracketsInAText", kBracketsInAText.c_str(), "unknown field 'cuont'"},
        Broken{"UnknownType", kUnknownType.c_str(),
               "broken.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        Broken{"UnknownField", kUnknownField.c_str(),
               "/objects/0/components/0/fields/cuont: unknown field 'cuont' of Probe"},
        Broken{"UnknownEnum", kUnknownEnum.c_str(),
               "/fields/mood: unknown enum value 'Sleepy' of Mood (Calm, Angry)"},
        Broken{"UnknownOperation", kUnknownOperation.c_str(),
               "/fields/onPress/0/operation: unknown operation 'Jump' of Target"},
        Broken{"UnknownEventType", kUnknownEventType.c_str(),
               "/fields/onPress/0/component: unknown component type 'Nope'"},
        Broken{"TargetLacksComponent", kTargetLacksComponent.c_str(),
               "/fields/onPress/0/component: object '/A' has no Target component"},
        Broken{"UnknownPrefab", kUnknownPrefab.c_str(), "/fields/plantilla/prefab: unknown prefab 'Missing'"},
        Broken{"PrefabEscapes", kPrefabEscapes.c_str(),
               "/fields/plantilla/prefab: prefab name '../scenes/broken' is not a plain file name"},
        Broken{"UnknownSprite", kUnknownSprite.c_str(),
               "/fields/sprite: unknown asset 'nosuch': assets: no image named 'nosuch'"},
        Broken{"UnknownRenderTexture", kUnknownRenderTexture.c_str(),
               "/fields/screen: unknown asset 'nosuch'"},
        Broken{"UnknownClip", kUnknownClip.c_str(),
               "/fields/clip: unknown asset 'nosuch': assets: no sound named 'nosuch'"},
        Broken{"UnknownPath", kUnknownPath.c_str(),
               "broken.json: /objects/0/children/1/components/0/fields/target: no object at path "
               "'/Canvas/pantallaMen'"},
        Broken{"StringForInt", kStringForInt.c_str(),
               "/fields/count: wrong value type: expected a whole number, got a string"},
        Broken{"NullForString", kNullForString.c_str(), "/fields/title: wrong value type: expected a text"},
        Broken{"ShortVector", kShortVector.c_str(),
               "/fields/offset: wrong value type: expected [x, y], got an array of 1 value"},
        Broken{"BadColour", kBadColour.c_str(), "/fields/tint: '#GG0000' is not a colour"},
        Broken{"IntTooBig", kIntTooBig.c_str(), "/fields/count: 3000000000 does not fit a 32-bit int"},
        Broken{"IntNotWhole", kIntNotWhole.c_str(), "/fields/numbers/1: 1.5 is not a whole number"},
        Broken{"RequiredUnset", kRequiredUnset.c_str(),
               "/objects/0/components/0/fields: required field 'must' of Needy is not set"},
        Broken{"RequiredNull", kRequiredNull.c_str(), "required field 'must' of Needy is not set"},
        Broken{"WrongArgKind", kWrongArgKind.c_str(),
               "/fields/onPress/0/arg: operation Say takes a string argument, got an int"},
        Broken{"ArgForNoArg", kArgForNoArg.c_str(),
               "/fields/onPress/0/arg: operation Hit takes no argument, got a bool"},
        Broken{"MissingArg", kMissingArg.c_str(),
               "/fields/onPress/0/arg: operation Link takes a component argument, got none"},
        Broken{"WrongArgComponent", kWrongArgComponent.c_str(),
               "/arg/component/type: wrong value type: a Probe is not a Target"},
        Broken{
            "AmbiguousPath", kAmbiguousPath.c_str(),
            "/fields/target: path '/A/Button' is ambiguous: 2 siblings are named 'Button'; add [0] to [1]"},
        Broken{"WrongComponentType", kWrongComponentType.c_str(),
               "/fields/peer/type: wrong value type: a Probe is not a Target"},
        Broken{"MissingComponent", kMissingComponent.c_str(),
               "/fields/peer: object '/A/Button[1]' has no Needy component"},
        Broken{"UnknownObjectKey", kUnknownObjectKey.c_str(), "/objects/0/colour: unknown key 'colour'"},
        Broken{"BrokenPrefab", kBrokenPrefab.c_str(),
               "prefabs/Extra.json: /root/components/0/type: unknown component type 'Nope'",
               R"({"root": {"components": [{"type": "Nope"}]}})"},
        Broken{"PrefabRootMisnamed", kBrokenPrefab.c_str(),
               "Extra.json: /root/name: the prefab root is named 'Other'", R"({"root": {"name": "Other"}})"},
        Broken{"NoObjects", kNoObjects.c_str(), "broken.json: /objetos: unknown key 'objetos'"}),
    padshelf_test::CaseNamer());

TEST_F(SceneTest, FailedLoadTakesBackObjectsAndPrefabsItCreated) {
  // The first root and a good prefab load fine before the second root fails.
  const auto file = Write("scenes/half.json", R"({"objects": [
      {"name": "First", "components": [{"type": "Recorder"}, {"type": "Probe", "fields": {"plantilla": {"prefab": "EntryTemplate"}}}]},
      {"name": "Second", "components": [{"type": "Probe", "fields": {"count": true}}]}]})");
  auto loaded = engine::LoadScene(*world, *assets, file);
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.error().message,
              HasSubstr("half.json: /objects/1/components/0/fields/count: wrong value type"));
  // Everything the first root brought along goes too, including the template of the good prefab,
  // and its Recorder never woke.
  EXPECT_TRUE(world->roots().empty());
  EXPECT_TRUE(world->templates().empty());
  EXPECT_TRUE(Journal().empty());
  // The world still works: a good scene loads afterwards.
  ASSERT_TRUE(LoadMain());
  world->Tick(0.02f);
  EXPECT_THAT(Journal(), testing::Contains("menu.Start"));
}

// A scene parsed ahead loads as a read of the file does, errors included; a second load with it
// reads the file again.
TEST_F(SceneTest, AReadAheadLoadsAsAReadOfTheFile) {
  std::string good;
  {
    // Binary mode keeps the bytes as they are, so the copy written later equals the fixture.
    std::ifstream in(FixtureDir() / "main.json", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const struct {
    const char* name;
    std::string text;  // empty: no file
  } cases[] = {
      {"good", good},
      {"invalid JSON", R"({"objects": [)"},
      {"too deep", R"({"objects": )" + std::string(5000, '[')},
      {"a wrong field",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": true}}]}]})"},
      {"no file", ""}};
  // Puts the result, the error text and the root names into one string and then empties the world,
  // so that two loads can be compared and the next starts clean. The lists are copied first
  // because destroying an object changes the world's own.
  auto outcome = [&](engine::Result<> loaded) {
    std::string seen = loaded ? "loaded:" : "failed: " + loaded.error().message;
    for (auto* root : std::vector<GameObject*>(world->roots())) {
      seen += " " + root->name();
      world->DestroyImmediate(root);
    }
    for (auto* t : std::vector<GameObject*>(world->templates())) world->DestroyImmediate(t);
    return seen;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = scratch / "scenes" / "ahead.json";
    // Removes the file of the previous case; otherwise the case without a file would load old
    // text.
    std::filesystem::remove(file);
    if (!c.text.empty()) Write("scenes/ahead.json", c.text);
    // The plain load sets the expectation, so the test needs no messages of its own and stays
    // right when their wording changes.
    const std::string read = outcome(engine::LoadScene(*world, *assets, file));
    engine::SceneReadAhead ahead(file);
    EXPECT_EQ(outcome(engine::LoadScene(*world, *assets, ahead)), read);
  }
  const auto file = Write("scenes/ahead.json", good);
  // The first load uses up the parse. The file is then replaced by a broken one, so an error from
  // the second load shows that it went back to the file.
  engine::SceneReadAhead ahead(file);
  ASSERT_TRUE(engine::LoadScene(*world, *assets, ahead));
  // Called with an empty success only to clear the world.
  outcome({});
  Write("scenes/ahead.json", R"({"objects": [)");
  const auto again = engine::LoadScene(*world, *assets, ahead);
  ASSERT_FALSE(again);
  EXPECT_THAT(again.error().message, HasSubstr("ahead.json: invalid JSON"));
}

// The prefabs a read-ahead parses (those the scene names, theirs, and the ones named for later
// loads) make the objects and errors that reads of their files make, and only from the assets' own
// prefab folder.
TEST_F(SceneTest, PrefabsReadAheadLoadAsReadsOfTheirFiles) {
  Write(
      "prefabs/Ping.json",
      R"({"root": {"tag": "ping", "components": [{"type": "Probe", "fields": {"plantilla": {"prefab": "Pong"}}}]}})");
  Write("prefabs/Pong.json", R"({"root": {"children": [{"name": "Inner"}]}})");
  Write("prefabs/Broken.json", R"({"root": )");
  Write("prefabs/Later.json", R"({"root": {"tag": "later"}})");
  // A scene with one object whose Probe names the given prefab.
  auto referring = [](const std::string& prefab) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"plantilla": {"prefab": ")" +
           prefab + R"("}}}]}]})";
  };
  // As in the test above, but it also loads the named prefabs after the scene and describes the
  // templates left behind. A null read-ahead makes LoadPrefab read the files.
  auto outcome = [&](engine::Result<> loaded, const std::vector<std::string>& later,
                     engine::SceneReadAhead* ahead) {
    std::string seen = loaded ? "loaded:" : "failed: " + loaded.error().message;
    for (const std::string& name : later) {
      auto prefab = engine::LoadPrefab(*world, *assets, name, ahead);
      seen += prefab ? " " + name : " " + prefab.error().message;
    }
    for (auto* root : std::vector<GameObject*>(world->roots())) {
      seen += " " + root->name();
      world->DestroyImmediate(root);
    }
    for (auto* t : std::vector<GameObject*>(world->templates())) {
      // Name, tag and child count tell which content was used: the Ping written above gives
      // "Ping#ping/0".
      seen += " template " + t->name() + "#" + t->tag() + "/" + std::to_string(t->childCount());
      world->DestroyImmediate(t);
    }
    return seen;
  };
  // Between them the cases reach prefabs through the scene, through another prefab and by name
  // afterwards, with a broken and a missing file among them.
  const struct {
    const char* name;
    std::string scene;
    std::vector<std::string> later;
  } cases[] = {{"prefabs naming prefabs", referring("Ping"), {}},
               {"a broken prefab", referring("Broken"), {}},
               {"an unknown prefab", referring("Missing"), {}},
               {"prefabs loaded after the scene", referring("Pong"), {"Later", "Broken", "Ping"}}};
  const auto file = scratch / "scenes" / "ahead.json";
  const std::filesystem::path elsewhere = scratch / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  // A different Ping in a foreign folder. Its tag would show up in the outcome if that parse were
  // ever used.
  std::ofstream(elsewhere / "Ping.json") << R"({"root": {"tag": "elsewhere"}})";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("scenes/ahead.json", c.scene);
    const std::string read = outcome(engine::LoadScene(*world, *assets, file), c.later, nullptr);
    // The folder tells the read-ahead where to find prefabs, and the list adds those the scene
    // does not name itself.
    engine::SceneReadAhead ahead(file, assets->settings().prefabs, c.later);
    EXPECT_EQ(outcome(engine::LoadScene(*world, *assets, ahead), c.later, &ahead), read);
    // Given the wrong folder on purpose: the load has to ignore these parses and take the prefabs
    // from the assets' own folder, with the same outcome.
    engine::SceneReadAhead astray(file, elsewhere, {"Ping"});
    EXPECT_EQ(outcome(engine::LoadScene(*world, *assets, astray), c.later, &astray), read);
  }

  // The objects come from the parse made ahead: a prefab file changed after it is not read again.
  Write("scenes/ahead.json", referring("Ping"));
  engine::SceneReadAhead ahead(file, assets->settings().prefabs, {"Later"});
  ASSERT_TRUE(engine::LoadPrefab(*world, *assets, "Later", &ahead));  // waits for every parse
  // Changed only after the wait above. Done earlier, the background parse might already see the
  // new text, and the test would depend on timing.
  Write("prefabs/Ping.json", R"({"root": {"tag": "changed"}})");
  ASSERT_TRUE(engine::LoadScene(*world, *assets, ahead));
  ASSERT_NE(world->FindTemplate("Ping"), nullptr);
  EXPECT_EQ(world->FindTemplate("Ping")->tag(), "ping");
}

TEST_F(SceneTest, NeverCrashesOnGarbage) {
  std::string good;
  {
    std::ifstream in(FixtureDir() / "main.json", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A fixed seed gives the same inputs in every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  // Small inputs of the wrong shape, and very deep nesting that would exhaust the stack of a
  // parser recursing without a limit.
  std::vector<std::string> inputs = {"",
                                     "\xff\xfe\x00",
                                     "null",
                                     "[]",
                                     "{}",
                                     std::string(100000, '['),
                                     R"({"objects": [{"name": "A", "children": )" + std::string(5000, '[')};
  // Cuts the good scene short every 37 bytes, starting with nothing, so it ends in the middle of
  // names, numbers and brackets.
  for (std::size_t cut = 0; cut < good.size(); cut += 37) inputs.push_back(good.substr(0, cut));
  for (int i = 0; i < 200; ++i) {
    std::string mutated = good;
    // Three random bytes per copy leave most of the scene intact, so these inputs get past the
    // parser more often than pure noise does.
    for (int k = 0; k < 3; ++k) mutated[rng() % mutated.size()] = static_cast<char>(rng() % 256);
    inputs.push_back(mutated);
  }
  for (int i = 0; i < 20; ++i) {
    // Between 0 and 511 bytes of noise.
    std::string bytes(rng() % 512, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() % 256);
    inputs.push_back(bytes);
  }
  for (const std::string& input : inputs) {
    const auto file = Write("scenes/garbage.json", input);
    auto loaded = engine::LoadScene(*world, *assets, file);
    // A changed byte inside a text can leave the scene valid, so success is allowed. A failure has
    // to name the file and leave no object behind.
    if (!loaded) {
      EXPECT_THAT(loaded.error().message, HasSubstr("garbage.json"));
      EXPECT_TRUE(world->roots().empty());
    }
    // Clears the world for the next input; without this the check for empty roots would see
    // objects from an earlier success.
    for (auto* root : std::vector<GameObject*>(world->roots())) world->DestroyImmediate(root);
    for (auto* t : std::vector<GameObject*>(world->templates())) world->DestroyImmediate(t);
  }
}

TEST_F(SceneTest, LoadPrefabByName) {
  auto t = engine::LoadPrefab(*world, *assets, "EntryTemplate");
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)->Path(), "/EntryTemplate");
  // The same pointer again: a prefab loaded by name is cached just like one a scene refers to.
  EXPECT_EQ(engine::LoadPrefab(*world, *assets, "EntryTemplate").value(), *t);
  auto missing = engine::LoadPrefab(*world, *assets, "Nope");
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error().message, HasSubstr("unknown prefab 'Nope'"));
}

// Each prefab names the other. Loading ends only because a prefab already under way is found again
// instead of being loaded anew.
TEST_F(SceneTest, PrefabsMayReferToEachOther) {
  Write("prefabs/Ping.json",
        R"({"root": {"components": [{"type": "Probe", "fields": {"plantilla": {"prefab": "Pong"}}}]}})");
  Write("prefabs/Pong.json",
        R"({"root": {"components": [{"type": "Probe", "fields": {"plantilla": {"prefab": "Ping"}}}]}})");
  auto ping = engine::LoadPrefab(*world, *assets, "Ping");
  ASSERT_TRUE(ping) << ping.error().message;
  GameObject* pong = world->FindTemplate("Pong");
  ASSERT_NE(pong, nullptr);
  EXPECT_EQ((*ping)->GetComponent<Probe>()->plantilla.get(), pong);
  EXPECT_EQ(pong->GetComponent<Probe>()->plantilla.get(), *ping);
}

// ---- assets ----

std::vector<std::uint8_t> OggPage(std::uint64_t granule, std::uint32_t serial, std::uint8_t flags,
                                  const std::vector<std::uint8_t>& body) {
  // Builds an Ogg page: a 27-byte header, one entry in the segment table and the body, so the body
  // starts at byte 28. With a single entry the body has to be shorter than 255 bytes, since 255
  // would mean that the packet goes on.
  std::vector<std::uint8_t> page = {'O', 'g', 'g', 'S', 0, flags};
  // Little-endian, lowest byte first: 66150 is 0x10266 and is written as 66 02 01 followed by five
  // zeros.
  for (int i = 0; i < 8; ++i) page.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
  for (int i = 0; i < 4; ++i) page.push_back(static_cast<std::uint8_t>(serial >> (8 * i)));
  // Both stay zero, so these pages work only with a reader that does not verify checksums.
  page.insert(page.end(), 8, 0);  // sequence number and checksum
  page.push_back(1);
  page.push_back(static_cast<std::uint8_t>(body.size()));
  page.insert(page.end(), body.begin(), body.end());
  return page;
}

std::vector<std::uint8_t> VorbisFile(std::uint32_t rate, std::uint64_t lastGranule) {
  // A Vorbis identification header: packet type 1, the word "vorbis", a four-byte version of 0 and
  // two channels. The sample rate follows.
  std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  for (int i = 0; i < 4; ++i) id.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
  // Padded to the header's fixed length of 30 bytes, which makes the first page 28 + 30 = 58 bytes
  // long.
  id.resize(30, 0);
  // Flag 2 marks the first page of a stream and flag 4, used below, the last.
  auto file = OggPage(0, 77, 2, id);
  // A body full of the letter O gives a search for "OggS" many false starts.
  auto middle = OggPage(rate, 77, 0, std::vector<std::uint8_t>(200, 'O'));
  // A granule position with all bits set means that no packet ends on this page, so it carries no
  // time.
  auto other = OggPage(~std::uint64_t{0}, 77, 0, std::vector<std::uint8_t>(10, 0));
  auto last = OggPage(lastGranule, 77, 4, std::vector<std::uint8_t>(50, 'g'));
  // The page without a time goes to the very end. A reader that simply took the last page would
  // get a huge length; it has to fall back to the one before.
  for (auto* p : {&middle, &last, &other}) file.insert(file.end(), p->begin(), p->end());
  return file;
}

TEST(AudioLength, OggVorbisFromLastGranule) {
  // 44100 * 3 / 2 = 66150 samples, and at 44100 per second they last 1.5 s.
  auto file = VorbisFile(44100, 44100 * 3 / 2);
  auto length = engine::OggVorbisLength(file, file);
  ASSERT_TRUE(length) << length.error().message;
  EXPECT_FLOAT_EQ(*length, 1.5f);
  // Only the tail of a long file is needed.
  std::span<const std::uint8_t> tail(file.data() + 60, file.size() - 60);
  // The tail starts two bytes into the second page and so misses its "OggS". The rate has to come
  // from the head, and the search has to go on to the next whole page.
  EXPECT_FLOAT_EQ(engine::OggVorbisLength(file, tail).value(), 1.5f);
}

TEST(AudioLength, WavFromHeaderAndOpenDataSize) {
  std::ifstream in(FixtureDir() / "sounds" / "click.wav", std::ios::binary);
  std::vector<std::uint8_t> wav((std::istreambuf_iterator<char>(in)), {});
  EXPECT_FLOAT_EQ(engine::WavLength(wav, wav.size()).value(), 0.5f);
  // A streaming writer's open size (0xFFFFFFFF) counts up to the end of the file.
  std::memset(&wav[40], 0xff, 4);
  // The four bytes overwritten at offset 40 are the data chunk's size in a plain 44-byte WAV
  // header. Taken literally they would claim 4 GiB and many hours of sound.
  EXPECT_FLOAT_EQ(engine::WavLength(wav, wav.size()).value(), 0.5f);
}

TEST(AudioLength, CutOrWrongHeadersAreErrorsNotCrashes) {
  std::ifstream in(FixtureDir() / "sounds" / "click.wav", std::ios::binary);
  std::vector<std::uint8_t> wav((std::istreambuf_iterator<char>(in)), {});
  // A plain WAV header is 44 bytes long, so every shorter piece, the empty one included, lacks
  // something that is needed.
  for (std::size_t cut = 0; cut < 44; ++cut) {
    std::span<const std::uint8_t> head(wav.data(), cut);
    EXPECT_FALSE(engine::WavLength(head, cut)) << cut;
  }
  auto ogg = VorbisFile(44100, 88200);
  for (std::size_t cut = 0; cut < 58; ++cut) {  // 58 bytes hold the whole first page
    std::span<const std::uint8_t> head(ogg.data(), cut);
    EXPECT_FALSE(engine::OggVorbisLength(head, head)) << cut;
  }
  auto opus = ogg;
  // Byte 28 is the packet type and byte 29 the "v" of "vorbis", so the page stays valid Ogg but no
  // longer announces Vorbis.
  opus[29] = 'x';
  EXPECT_THAT(engine::OggVorbisLength(opus, opus).error().message, HasSubstr("only Vorbis"));
}

class AssetsTest : public SceneTest {};

TEST_F(AssetsTest, SpritesByFileStemWithSidecarBordersAndCache) {
  auto panel = assets->LoadSprite("panel");
  ASSERT_TRUE(panel) << panel.error().message;
  EXPECT_EQ((*panel)->name, "panel");
  EXPECT_FLOAT_EQ((*panel)->left, 2);
  EXPECT_FLOAT_EQ((*panel)->top, 1);
  // Compares pointers: a second request returns the cached sprite, and its texture is the one
  // LoadTexture gives out.
  EXPECT_EQ(assets->LoadSprite("panel").value(), *panel);
  EXPECT_EQ((*panel)->texture, assets->LoadTexture("panel").value());
  // This image has no sidecar file, so its border is zero.
  EXPECT_FLOAT_EQ(assets->LoadSprite("icon").value()->left, 0);

  // Declaring the sprite is accepted; the rectangle can be checked only once the image is loaded
  // and its size is known.
  assets->DeclareSprite("cut", {"panel", {0, 0, 16, 16}});
  EXPECT_THAT(assets->LoadSprite("cut").error().message, HasSubstr("outside its image 'panel' (8 x 4)"));
  EXPECT_THAT(assets->LoadTexture("nope").error().message, HasSubstr("no image named 'nope'"));
  EXPECT_THAT(assets->LoadRenderTexture("nope").error().message, HasSubstr("declare it in the scene"));
}

// An index made ahead on a thread finds what the first load's own index finds: images in nested
// folders with their sidecars, the first of two images of one name, sounds.
TEST_F(AssetsTest, AnIndexMadeAheadFindsWhatALoadWould) {
  namespace fs = std::filesystem;
  const fs::path images = scratch / "images", sounds = scratch / "sounds";
  for (const char* folder : {"sub", "z"}) fs::create_directories(images / folder);
  fs::create_directories(sounds);
  const fs::path fixtures = FixtureDir();
  fs::copy_file(fixtures / "images" / "icon.png", images / "icon.png");
  // The panel image under the name of the icon. It is 8 pixels wide and the real icon 2, so the
  // width tells which of the two was found.
  fs::copy_file(fixtures / "images" / "panel.png", images / "z" / "icon.png");
  fs::copy_file(fixtures / "images" / "panel.png", images / "sub" / "panel.png");
  fs::copy_file(fixtures / "images" / "panel.sprite.json", images / "sub" / "panel.sprite.json");
  fs::copy_file(fixtures / "sounds" / "click.wav", sounds / "click.wav");
  engine::Assets::Settings settings = assets->settings();
  settings.images = images;
  settings.sounds = sounds;
  // Every call makes a new Assets, so neither an index nor a cached asset carries over from one
  // run to the other.
  auto loads = [&](bool ahead) {
    engine::Assets local(settings);
    if (ahead) local.IndexAhead();
    std::string seen;
    auto panel = local.LoadSprite("panel");
    seen +=
        panel ? "panel " + std::to_string((*panel)->left) + " " + std::to_string((*panel)->top) : "no panel";
    auto icon = local.LoadTexture("icon");
    seen += icon ? " icon " + std::to_string((*icon)->width()) : " no icon";
    auto click = local.LoadClip("click");
    seen += click ? " click " + std::to_string((*click)->length) : " no click";
    // A missing name is part of the comparison, so the error has to be the same too.
    seen += " " + local.LoadSprite("nope").error().message;
    return seen;
  };
  const std::string read = loads(false);
  // Pins the plain result first; otherwise two runs that both found nothing would be equal and
  // pass.
  EXPECT_THAT(read, HasSubstr("panel 2.000000 1.000000 icon 2 click 0.5"));
  EXPECT_EQ(loads(true), read);
}

TEST_F(AssetsTest, ImagesTooLargeOrGoneAreRefusedWithTheirPath) {
  namespace fs = std::filesystem;
  const fs::path images = scratch / "images";
  fs::create_directories(images);
  fs::copy_file(FixtureDir() / "images" / "icon.png", images / "icon.png");
  fs::copy_file(FixtureDir() / "images" / "icon.png", images / "gone.png");
  std::ofstream(images / "huge.png").close();
  // 64 << 20 is 67108864 bytes, exactly 64 MiB, and one more byte puts the file just over the
  // limit.
  fs::resize_file(images / "huge.png", (64u << 20) + 1);
  engine::Assets::Settings settings = assets->settings();
  settings.images = images;
  engine::Assets local(settings);
  ASSERT_TRUE(local.LoadTexture("icon"));  // the folder is indexed now
  // Removed only after the index was built, so the name is still known and reading the file is
  // what fails. Removed earlier, it would give the error for an unknown name.
  fs::remove(images / "gone.png");
  for (const char* name : {"huge", "gone"}) {
    auto texture = local.LoadTexture(name);
    ASSERT_FALSE(texture) << name;
    EXPECT_EQ(texture.error().message, "assets: image '" + (images / (std::string(name) + ".png")).string() +
                                           "' is unreadable or larger than 64 MiB");
  }
}

TEST_F(AssetsTest, ClipLengthsByFormatUnknownIsZeroWithALogLine) {
  std::filesystem::create_directories(scratch / "sounds");
  // The last granule is 22050 * 4 = 88200 samples, which at 22050 per second makes 4 s.
  auto ogg = VorbisFile(22050, 22050 * 4);
  std::ofstream(scratch / "sounds" / "music.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
  Write("sounds/beep.mp3", "ID3 not really");
  engine::Assets::Settings s = assets->settings();
  s.sounds = scratch / "sounds";
  engine::Assets local(s);
  EXPECT_FLOAT_EQ(local.LoadClip("music").value()->length, 4);
  auto beep = local.LoadClip("beep");
  // A sound of unknown length is still a usable clip with its path. Callers have to expect a
  // length of 0 and cannot take it for a failed load.
  ASSERT_TRUE(beep);
  EXPECT_EQ((*beep)->length, 0);
  EXPECT_EQ((*beep)->path, (scratch / "sounds" / "beep.mp3").string());
  EXPECT_TRUE(engine::Log::Contains("only WAV and Ogg Vorbis are read"));
}

}  // namespace
