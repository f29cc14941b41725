// UI components: text display types, button presses, scroll views, audio sources without a back
// end, and what a pointer at a screen point reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextUI.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "support/ScreenBox.h"

using namespace engine;

namespace {

// Builds small worlds in memory and checks UI components by what a caller can see: field values,
// return values, event counts and world rectangles. The base fixture holds the type registry and
// the World made from it; tests place objects, write fields or call methods, and step time with
// world.Tick where a component acts by the frame. ScrollTest and AudioTest add a ready scroll view
// and a ready, silent source to that fixture. The pointer tests lay boxes over each other and ask
// which component a screen point reaches. Coordinates have y growing upwards from the bottom of
// the screen.
TypeRegistry MakeRegistry() {
  TypeRegistry r;
  RegisterEngineTypes(r);
  return r;
}

class UiTest : public ::testing::Test {
 protected:
  // Must stay above world: members are constructed in the order they are declared, and the World
  // is constructed from this registry.
  TypeRegistry registry = MakeRegistry();
  World world{registry};

  // An object at a rectangle in screen pixels (scale 1), under `parent` or at the root.
  GameObject* Box(const char* name, Rect r, GameObject* parent = nullptr) {
    return padshelf_test::PlaceBox(world, name, r, parent);
  }
  Button* ButtonBox(const char* name, Rect r, GameObject* parent = nullptr) {
    return Box(name, r, parent)->AddComponent<Button>();
  }
};

// ---- text displays ----

TEST_F(UiTest, TextDisplayTypesAreDistinct) {
  GameObject* mesh = world.CreateObject("mesh");
  mesh->AddComponent<TextMesh>();
  GameObject* rich = world.CreateObject("rich");
  rich->AddComponent<RichTextUI>();
  EXPECT_EQ(mesh->GetComponent<Text>(), nullptr);
  EXPECT_EQ(mesh->GetComponent<RichText>(), nullptr);
  EXPECT_NE(mesh->GetComponent<TextMesh>(), nullptr);
  EXPECT_EQ(rich->GetComponent<RichText>(), nullptr);
  // The lookup by the shared base succeeds, so the null results for Text and RichText mean
  // unrelated types, not a lookup that matches exact types alone.
  EXPECT_NE(rich->GetComponent<TextDisplay>(), nullptr);

  const std::vector<std::string> names = {"Text", "TextMesh", "RichText", "RichTextUI"};
  for (const auto& name : names) {
    const TypeDesc* type = registry.Find(name);
    // Stops the test here, since the next lines dereference the type.
    ASSERT_NE(type, nullptr) << name;
    EXPECT_NE(type->Field("text"), nullptr) << name;
    // The instance is a TextMesh throughout, so the answer must be true for that one name and
    // false for the other three.
    EXPECT_EQ(type->isA(mesh->GetComponent<TextMesh>()), name == "TextMesh") << name;
  }
}

TEST_F(UiTest, TextVersionChangesWithTextAndLookOnly) {
  auto* label = world.CreateObject("label")->AddComponent<Text>();
  const auto v0 = label->version();
  EXPECT_EQ(label->version(), v0);
  // The field is written directly, with no setter to count the change, so version() itself has to
  // notice that the text differs.
  label->text = "Hola";
  const auto v1 = label->version();
  EXPECT_NE(v1, v0);
  label->color = Color{1, 0, 0, 1};
  const auto v2 = label->version();
  EXPECT_NE(v2, v1);
  label->SetText("Hola");  // the same text: no change
  EXPECT_EQ(label->version(), v2);

  GameObject* copy = world.Instantiate(label->gameObject());
  EXPECT_EQ(copy->GetComponent<Text>()->text, "Hola");
  EXPECT_NE(copy->GetComponent<Text>()->version(), v2);  // a new label never shares a version
}

// ---- buttons ----

TEST_F(UiTest, ButtonPressesOnlyWhenEnabledInteractableAndShown) {
  struct Case {
    const char* name;
    bool enabled, interactable, active, parentActive, pressed;
  };
  // Each row after the first switches off exactly one condition, so a failing row names the
  // condition that was ignored.
  const Case cases[] = {
      {"all on", true, true, true, true, true},
      {"component disabled", false, true, true, true, false},
      {"not interactable", true, false, true, true, false},
      {"object hidden", true, true, false, true, false},
      {"parent hidden", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* o = world.CreateObject("button", parent);
    auto* b = o->AddComponent<Button>();
    int clicks = 0;
    // The listener refers to this round's counter; the button is destroyed at the end of the same
    // round, before the counter goes.
    b->onClick.AddListener([&] { ++clicks; });
    b->SetEnabled(c.enabled);
    b->interactable = c.interactable;
    o->SetActive(c.active);
    parent->SetActive(c.parentActive);
    EXPECT_EQ(b->Press(), c.pressed) << c.name;
    EXPECT_EQ(clicks, c.pressed ? 1 : 0) << c.name;
    // A hidden button reports Disabled just like a switched-off one, whether it is hidden itself
    // or through its parent.
    EXPECT_EQ(b->state() == Button::State::Disabled, !c.pressed) << c.name;
    world.DestroyImmediate(parent);
  }
}

TEST_F(UiTest, SliderClampsAndNotifiesOnChange) {
  auto* s = world.CreateObject("bar")->AddComponent<Slider>();
  GameObject* fill = world.CreateObject("fill", &s->gameObject());
  s->fillRect = fill;
  int changes = 0;
  s->onValueChanged.AddListener([&] { ++changes; });
  // Above the range: 2 is clamped to 1, and the fill's right anchor follows to 1 at once, without
  // a tick.
  s->SetValue(2);
  EXPECT_FLOAT_EQ(s->value, 1);
  EXPECT_FLOAT_EQ(fill->rect().anchorMax().x, 1);
  // The value is already 1, so this call must not notify and the count stays at 1.
  s->SetValue(1);
  EXPECT_EQ(changes, 1);
  s->value = 0.25f;  // written straight into the field, as a progress bar does
  // A direct write calls nothing, so the slider finds the new value during the tick, moves the
  // fill and notifies once more.
  world.Tick(0.02f);
  EXPECT_FLOAT_EQ(fill->rect().anchorMax().x, 0.25f);
  EXPECT_EQ(changes, 2);
}

// ---- scroll views ----

class ScrollTest : public UiTest {
 protected:
  // A 540 × 400 view at the bottom of the screen, with a 1000-high content pinned to its top.
  void Build(ScrollRect::MovementType movement) {
    GameObject* view = Box("view", {0, 0, 540, 400});
    scroll = view->AddComponent<ScrollRect>();
    content = world.CreateObject("content", view);
    // Both anchors lie on the view's top edge and the pivot is the content's top, so the content
    // hangs down from y = 400 to y = -600. 600 of its 1000 units are hidden, which is the distance
    // a clamped scroll can cover.
    content->rect().SetAnchorMin({0, 1});
    content->rect().SetAnchorMax({1, 1});
    content->rect().SetPivot({0.5f, 1});
    content->rect().SetSizeDelta({0, 1000});
    scroll->content = content;
    scroll->movementType = movement;
    scroll->horizontal = false;
  }
  // Upper edge of the content in screen pixels. At scale 1 it is 400 when the list shows its
  // start, and it grows as the list is scrolled towards its end.
  float ContentTop() const { return content->rect().worldRect().yMax(); }

  // Null until Build runs, so each test calls Build first.
  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
};

TEST_F(ScrollTest, ClampedStopsAtBothEnds) {
  Build(ScrollRect::MovementType::Clamped);
  // The top goes from 400 to 400 + 250 = 650, well inside the bounds; the 50 sideways must be
  // dropped.
  scroll->ScrollBy({50, 250});
  EXPECT_FLOAT_EQ(ContentTop(), 650);
  EXPECT_FLOAT_EQ(content->rect().worldRect().x, 0);  // horizontal scrolling is off
  scroll->ScrollBy({0, 10000});
  EXPECT_FLOAT_EQ(ContentTop(), 1000);  // the content's bottom meets the view's bottom
  EXPECT_NEAR(scroll->verticalNormalizedPosition, 0, 1e-4);
  // The normalized position runs against the offset: 1 with the content's top at the view's top, 0
  // at the far end.
  scroll->ScrollBy({0, -10000});
  EXPECT_FLOAT_EQ(ContentTop(), 400);
  EXPECT_NEAR(scroll->verticalNormalizedPosition, 1, 1e-4);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheHiddenPart) {
  Build(ScrollRect::MovementType::Clamped);
  int changes = 0;
  scroll->onValueChanged.AddListener([&] { ++changes; });
  // Half of the hidden 600 is 300, so the top lies at 400 + 300 = 700.
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(ContentTop(), 700);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition.y, 0.5f);
  EXPECT_EQ(changes, 1);
}

TEST_F(ScrollTest, ScrollByIsInPixelsAtAnyScale) {
  // Twice the width and height at which one unit is one pixel. The view made afterwards is
  // therefore 800 pixels high, and a scroll by 300 pixels is 150 units of anchored position.
  world.SetScreenSize(1080, 1920);
  Build(ScrollRect::MovementType::Unrestricted);
  scroll->ScrollBy({0, 300});
  EXPECT_FLOAT_EQ(content->rect().anchoredPosition().y, 150);
  EXPECT_FLOAT_EQ(ContentTop(), 800 + 300);
}

TEST_F(ScrollTest, ElasticSpringsBackAndInertiaGlidesToRest) {
  Build(ScrollRect::MovementType::Elastic);
  world.Tick(0.02f);            // Start
  scroll->ScrollBy({0, -200});  // pulled 200 px below its top bound
  // Elastic movement lets a drag leave the bounds: 400 - 200 = 200. The way back to 400 is made by
  // the ticks that follow, two seconds of them.
  EXPECT_FLOAT_EQ(ContentTop(), 200);
  for (int i = 0; i < 100; ++i) world.Tick(0.02f);
  EXPECT_NEAR(ContentTop(), 400, 0.5f);
  EXPECT_FLOAT_EQ(scroll->velocity.y, 0);

  scroll->velocity = {0, 500};  // a fling upwards
  for (int i = 0; i < 300; ++i) world.Tick(0.02f);
  // The fling must carry the content a good way but stop at the lower bound of 1000, with half a
  // pixel allowed for the spring.
  EXPECT_GT(ContentTop(), 500);
  EXPECT_LE(ContentTop(), 1000.5f);
  // A float comparison with 0 leaves practically no tolerance, so the velocity has to end at zero
  // and not just become small.
  EXPECT_FLOAT_EQ(scroll->velocity.y, 0);
}

// ---- audio ----

class AudioTest : public UiTest {
 protected:
  void SetUp() override {
    clip->name = "menu";
    clip->length = 1.0f;
    GameObject* o = world.CreateObject("music");
    // The object is inactive while the component is added, because playOnAwake is on by default.
    // It is switched off before the object is activated, so the source starts out silent.
    o->SetActive(false);
    source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    o->SetActive(true);
  }
  void Run(float seconds) {
    // The small margin keeps rounding in the summed steps from adding a tick: 0.5 seconds gives
    // steps at 0, 0.1, 0.2, 0.3 and 0.4, so five ticks.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) world.Tick(0.1f);
  }
  std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>();
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, WithoutBackEndAClipPlaysForItsLength) {
  source->clip = clip;
  source->Play();
  EXPECT_TRUE(source->isPlaying);
  Run(0.5f);
  EXPECT_TRUE(source->isPlaying);
  EXPECT_NEAR(source->time, 0.5f, 1e-3);
  // 0.5 + 0.6 = 1.1 seconds passes the clip's length of 1, so the source stops by itself.
  Run(0.6f);
  EXPECT_FALSE(source->isPlaying);

  source->loop = true;
  source->Play();
  // Two full rounds of the one-second clip and half of a third, so the time reads 0.5 and not 2.5.
  Run(2.5f);
  EXPECT_TRUE(source->isPlaying);
  EXPECT_NEAR(source->time, 0.5f, 1e-3);
  source->Pause();
  // Pausing keeps the position while time goes on; Stop, further down, sets it back to 0.
  Run(1.0f);
  EXPECT_FALSE(source->isPlaying);
  EXPECT_NEAR(source->time, 0.5f, 1e-3);
  source->Play();  // resumes
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying);
  EXPECT_EQ(source->time, 0);
}

TEST_F(AudioTest, PlayOnAwakeOneShotsAndVolume) {
  GameObject* o = world.CreateObject("sfx");
  // Clip and loop have to be in place before activation, since that is when playOnAwake starts the
  // source.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = clip;
  s->loop = true;
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying);  // playOnAwake is on by default
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying);

  source->SetVolume(3);
  EXPECT_EQ(source->volume, 1);
  source->PlayOneShot(clip, 0.5f);
  source->mute = true;
  // A muted source still counts the one-shot but gives it volume 0, which replaces the first one's
  // volume as the last.
  source->PlayOneShot(clip);
  EXPECT_EQ(source->oneShotCount(), 2);
  EXPECT_EQ(source->lastOneShotVolume(), 0);
  EXPECT_FALSE(source->isPlaying);  // one-shots do not change the source's clip
}

// Writes each command down as a short string so that a test can compare the whole sequence. Source
// ids are left out, so the record suits a test with a single source. Volumes are cut to three
// characters: 0.5 becomes "0.500000" and then "0.5".
struct RecordingBackend : AudioBackend {
  std::vector<std::string> calls;
  void Play(SourceId, const AudioClip& c, float v, bool loop) override {
    calls.push_back("play " + c.name + " " + std::to_string(v).substr(0, 3) + (loop ? " loop" : ""));
  }
  void Stop(SourceId) override { calls.push_back("stop"); }
  void Pause(SourceId) override { calls.push_back("pause"); }
  void Resume(SourceId) override { calls.push_back("resume"); }
  void SetVolume(SourceId, float v) override { calls.push_back("volume " + std::to_string(v).substr(0, 3)); }
  void SetLoop(SourceId, bool loop) override { calls.push_back(loop ? "loop" : "no loop"); }
  void OneShot(SourceId, const AudioClip& c, float) override { calls.push_back("one-shot " + c.name); }
  // Reports playback as still going, so nothing the back end answers ends the clip during the
  // test.
  bool IsPlaying(SourceId) const override { return true; }
  float Time(SourceId) const override { return 0; }
  void Release(SourceId) override { calls.push_back("release"); }
};

TEST_F(AudioTest, BackEndReceivesPlaybackAndFieldChanges) {
  RecordingBackend backend;
  world.Provide<AudioBackend>(&backend);
  source->clip = clip;
  source->loop = true;
  source->volume = 0.5f;
  source->Play();
  // Nothing has changed since Play, so this tick must add no call.
  world.Tick(0.1f);
  source->volume = 0;  // written straight into the field, as the music rules do
  world.Tick(0.1f);
  source->PlayOneShot(clip);
  // Destroying the object while the back end still exists makes the source send its last two
  // calls, stop and then release.
  world.DestroyImmediate(&source->gameObject());
  // The list is exact: a command repeated on a later frame, or a volume sent without a change,
  // would fail the comparison.
  const std::vector<std::string> expected = {"play menu 0.5 loop", "volume 0.0", "one-shot menu", "stop",
                                             "release"};
  EXPECT_EQ(backend.calls, expected);
}

// ---- pointer ----

TEST_F(UiTest, APressPointIsWhereAClickReachesTheButtonAndNoneWhereNothingDoes) {
  Button* lower = ButtonBox("lower", {0, 0, 200, 200});
  // Its middle covered by another button: a click lands on an uncovered part.
  Button* middle = ButtonBox("middle", {50, 50, 100, 100});
  // The centre of lower, (100, 100), lies under middle, which spans 50 to 150 both ways, so the
  // point has to be found elsewhere on lower.
  const auto at = PressPoint(*lower);
  ASSERT_TRUE(at);
  EXPECT_EQ(ButtonAt(world, *at), lower);
  EXPECT_EQ(PressPoint(*middle), std::optional<Vector2>(Vector2{100, 100}));
  // Wholly covered, hidden, or off the screen: no click reaches it.
  Box("cover", {0, 0, 300, 300})->AddComponent<Image>();
  EXPECT_FALSE(PressPoint(*lower));
  // Begins at x = 600, beyond the right edge of the 540 wide screen.
  Button* off = ButtonBox("off", {600, 0, 100, 100});
  EXPECT_FALSE(PressPoint(*off));
  middle->gameObject().SetActive(false);
  EXPECT_FALSE(PressPoint(*middle));
}

TEST_F(UiTest, ButtonAtPicksTheTopMostShownInteractableButton) {
  Button* lower = ButtonBox("lower", {0, 0, 200, 200});
  Button* upper = ButtonBox("upper", {100, 100, 200, 200});
  // The point lies in both buttons; upper was made later, so it is drawn over lower.
  EXPECT_EQ(ButtonAt(world, {150, 150}), upper);
  EXPECT_EQ(ButtonAt(world, {50, 50}), lower);
  EXPECT_EQ(ButtonAt(world, {250, 50}), nullptr);

  upper->gameObject().SetActive(false);
  EXPECT_EQ(ButtonAt(world, {150, 150}), lower);
  upper->gameObject().SetActive(true);
  upper->SetEnabled(false);
  // A button whose component is disabled lets the press through to what lies below, unlike one
  // that is merely not interactable.
  EXPECT_EQ(ButtonAt(world, {150, 150}), lower);
  upper->SetEnabled(true);
  upper->interactable = false;  // still on top: it takes the press and does nothing
  EXPECT_EQ(ButtonAt(world, {150, 150}), nullptr);

  // A pop-up's raycast background blocks the screen behind it; its label leads to its button.
  GameObject* popup = Box("popup", {0, 0, 540, 960});
  popup->AddComponent<Image>();
  Button* close = ButtonBox("close", {400, 800, 100, 100}, popup);
  GameObject* label = Box("label", {420, 820, 60, 60}, &close->gameObject());
  label->AddComponent<Image>();
  EXPECT_EQ(ButtonAt(world, {50, 50}), nullptr);
  // The point hits the label's image, not the button's own area first; the search then goes up the
  // parents to the button.
  EXPECT_EQ(ButtonAt(world, {450, 850}), close);
  popup->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ButtonAt(world, {50, 50}), lower);
}

TEST_F(UiTest, MasksClipButtonsAndScrollViewsTakeDrags) {
  GameObject* view = Box("view", {0, 100, 540, 300});
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Box("content", {0, 0, 540, 1000}, view);
  scroll->content = content;
  // Rectangles are in screen pixels also under a parent: this one lies at y 200 to 300, inside the
  // view's 100 to 400, and the next one lies wholly below it.
  Button* inside = ButtonBox("inside", {0, 200, 540, 100}, content);
  Button* below = ButtonBox("below", {0, 0, 540, 100}, content);  // scrolled out of the view

  EXPECT_EQ(ButtonAt(world, {10, 250}), inside);
  EXPECT_EQ(ButtonAt(world, {10, 50}), nullptr);
  EXPECT_EQ(ScrollRectAt(world, {10, 250}), scroll);
  EXPECT_EQ(ScrollRectAt(world, {10, 50}), nullptr);

  // With the mask off the clipping ends, and the same point reaches the button outside the view.
  view->GetComponent<Mask>()->SetEnabled(false);
  EXPECT_EQ(ButtonAt(world, {10, 50}), below);
}

// The hit test's index of shown targets outlives a scroll's move (only layout changed) and reads
// where each target lies now; showing, hiding or switching a target renews it.
TEST_F(UiTest, HitTestsFollowAScrolledContentAndWhatIsShownOrSwitched) {
  GameObject* view = Box("view", {0, 100, 540, 300});
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  // Needed for the scroll by 150: it lifts the content's bottom to 150, which is 50 above the
  // view's bottom and more than a clamped view would allow.
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  GameObject* content = Box("content", {0, 0, 540, 1000}, view);
  scroll->content = content;
  Button* low = ButtonBox("low", {0, 0, 540, 100}, content);  // below the view at first
  Button* high = ButtonBox("high", {0, 200, 540, 100}, content);
  EXPECT_EQ(ButtonAt(world, {10, 250}), high);
  EXPECT_EQ(ButtonAt(world, {10, 50}), nullptr);

  const unsigned long long shown = world.shownStamp();
  scroll->ScrollBy({0, 150});  // the content moves up: low now lies at 150..250
  EXPECT_EQ(world.shownStamp(), shown) << "a move changes where things lie, not what is shown";
  EXPECT_EQ(ButtonAt(world, {10, 200}), low);
  // The button now spans 350 to 450 and the view ends at 400, so the point is in the part still
  // visible.
  EXPECT_EQ(ButtonAt(world, {10, 380}), high);
  EXPECT_EQ(ScrollRectAt(world, {10, 200}), scroll);

  low->SetEnabled(false);
  EXPECT_NE(world.shownStamp(), shown);
  EXPECT_EQ(ButtonAt(world, {10, 200}), nullptr);
  low->SetEnabled(true);
  low->gameObject().SetActive(false);
  EXPECT_EQ(ButtonAt(world, {10, 200}), nullptr);
  low->gameObject().SetActive(true);
  // Covers the same 150 to 250 that its parent low has after the scroll, so the point lies in
  // both.
  Button* added = ButtonBox("added", {0, 150, 540, 100}, &low->gameObject());
  EXPECT_EQ(ButtonAt(world, {10, 200}), added) << "a child drawn after its parent lies on top";
}

}  // namespace
