// The help bar's glyphs and the input kind they follow: the set for each SDL controller type, the
// labels each set draws (Nintendo's letters in the other places, PlayStation's shapes, the keys
// bound to the pad's buttons), and the switch between keys, pad and pointer, a pad plugged in and out
// included (an SDL virtual pad with a PlayStation's vendor and product).
#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <string>

#include "desktop/HelpActions.h"
#include "support/CaseNames.h"

namespace {

using desktop::GlyphFor;
using desktop::GlyphSet;
using desktop::GlyphShape;
using desktop::InputMode;
using desktop::PadButton;

// One controller type and the glyph set it must give. The name labels the case in the test output.
struct TypeRow {
  const char* name;
  SDL_GameControllerType type;
  GlyphSet set;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of TypeRow.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const TypeRow& row, std::ostream* os) { *os << row.name; }

class GlyphSetForTest : public ::testing::TestWithParam<TypeRow> {};

TEST_P(GlyphSetForTest, FollowsTheControllerType) {
  EXPECT_EQ(desktop::GlyphSetFor(GetParam().type), GetParam().set);
}

// Types without a set of their own, such as Stadia and the virtual pad, fall back to Generic just
// as an unknown one does. Row names use letters and digits only and do not repeat, as googletest
// requires of parameter names.
INSTANTIATE_TEST_SUITE_P(
    Rows, GlyphSetForTest,
    ::testing::Values(TypeRow{"Xbox360", SDL_CONTROLLER_TYPE_XBOX360, GlyphSet::Xbox},
                      TypeRow{"XboxOne", SDL_CONTROLLER_TYPE_XBOXONE, GlyphSet::Xbox},
                      TypeRow{"PS3", SDL_CONTROLLER_TYPE_PS3, GlyphSet::PlayStation},
                      TypeRow{"PS4", SDL_CONTROLLER_TYPE_PS4, GlyphSet::PlayStation},
                      TypeRow{"PS5", SDL_CONTROLLER_TYPE_PS5, GlyphSet::PlayStation},
                      TypeRow{"SwitchPro", SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, GlyphSet::Nintendo},
                      TypeRow{"JoyConPair", SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR,
                              GlyphSet::Nintendo},
                      TypeRow{"Unknown", SDL_CONTROLLER_TYPE_UNKNOWN, GlyphSet::Generic},
                      TypeRow{"Virtual", SDL_CONTROLLER_TYPE_VIRTUAL, GlyphSet::Generic},
                      TypeRow{"Stadia", SDL_CONTROLLER_TYPE_GOOGLE_STADIA, GlyphSet::Generic}),
    padshelf_test::CaseNamer());

// What one button looks like in one set. PadButton stands for a place on the pad, named by the
// Xbox letters, so the label drawn may be a different letter.
struct GlyphRow {
  const char* name;
  GlyphSet set;
  PadButton button;
  const char* text;  // empty: no label (a shape, or no such key)
  GlyphShape shape;
};
void PrintTo(const GlyphRow& row, std::ostream* os) { *os << row.name; }

class GlyphForTest : public ::testing::TestWithParam<GlyphRow> {};

TEST_P(GlyphForTest, DrawsTheLabelOfThatPlace) {
  const desktop::Glyph g = GlyphFor(GetParam().set, GetParam().button);
  EXPECT_EQ(g.text, GetParam().text);
  EXPECT_EQ(g.shape, GetParam().shape);
}

// Discs and keys carry a label, while PlayStation's four face buttons are told by shape alone and
// have empty text. The Keyboard rows hold the same caps that HelpBarLayoutTest expects from the
// whole bar, so a changed key binding has to be updated in both places.
INSTANTIATE_TEST_SUITE_P(
    Rows, GlyphForTest,
    ::testing::Values(
        GlyphRow{"XboxA", GlyphSet::Xbox, PadButton::A, "A", GlyphShape::Disc},
        GlyphRow{"XboxY", GlyphSet::Xbox, PadButton::Y, "Y", GlyphShape::Disc},
        GlyphRow{"XboxShoulders", GlyphSet::Xbox, PadButton::Shoulders, "LB / RB", GlyphShape::Key},
        GlyphRow{"PlayStationA", GlyphSet::PlayStation, PadButton::A, "", GlyphShape::Cross},
        GlyphRow{"PlayStationB", GlyphSet::PlayStation, PadButton::B, "", GlyphShape::Ring},
        GlyphRow{"PlayStationX", GlyphSet::PlayStation, PadButton::X, "", GlyphShape::Square},
        GlyphRow{"PlayStationY", GlyphSet::PlayStation, PadButton::Y, "", GlyphShape::Triangle},
        GlyphRow{"PlayStationShoulders", GlyphSet::PlayStation, PadButton::Shoulders, "L1 / R1",
                 GlyphShape::Key},
        // The bottom button is Nintendo's B, the right one its A; left Y, top X.
        GlyphRow{"NintendoBottom", GlyphSet::Nintendo, PadButton::A, "B", GlyphShape::Disc},
        GlyphRow{"NintendoRight", GlyphSet::Nintendo, PadButton::B, "A", GlyphShape::Disc},
        GlyphRow{"NintendoLeft", GlyphSet::Nintendo, PadButton::X, "Y", GlyphShape::Disc},
        GlyphRow{"NintendoTop", GlyphSet::Nintendo, PadButton::Y, "X", GlyphShape::Disc},
        GlyphRow{"NintendoStart", GlyphSet::Nintendo, PadButton::Start, "+", GlyphShape::Key},
        GlyphRow{"GenericA", GlyphSet::Generic, PadButton::A, "A", GlyphShape::Disc},
        GlyphRow{"GenericTriggers", GlyphSet::Generic, PadButton::Triggers, "LT / RT", GlyphShape::Key},
        GlyphRow{"KeyboardA", GlyphSet::Keyboard, PadButton::A, "Enter", GlyphShape::Key},
        GlyphRow{"KeyboardB", GlyphSet::Keyboard, PadButton::B, "Esc", GlyphShape::Key},
        GlyphRow{"KeyboardY", GlyphSet::Keyboard, PadButton::Y, "Insert", GlyphShape::Key},
        GlyphRow{"KeyboardShoulders", GlyphSet::Keyboard, PadButton::Shoulders, "[ / ]", GlyphShape::Key},
        GlyphRow{"KeyboardTriggers", GlyphSet::Keyboard, PadButton::Triggers, "PgUp / PgDn", GlyphShape::Key},
        GlyphRow{"KeyboardX", GlyphSet::Keyboard, PadButton::X, "F3", GlyphShape::Key},
        GlyphRow{"KeyboardStart", GlyphSet::Keyboard, PadButton::Start, "F10", GlyphShape::Key}),
    padshelf_test::CaseNamer());

// The event is zeroed, so a test sets only the fields it cares about: pointer movement, axis value
// and device id are all 0 unless changed.
SDL_Event Event(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// A single InputMode goes through the whole sequence, so each expectation depends on the events
// before it and a step cannot be moved on its own.
TEST(InputModeTest, KeysPadAndPointerTakeTurns) {
  InputMode mode;
  EXPECT_FALSE(mode.hidden());
  EXPECT_EQ(mode.glyphs(), GlyphSet::Keyboard) << "before any input, without a pad";
  // The device id stays 0 and this test opens no pad, so there is no controller type to look up.
  SDL_Event button = Event(SDL_CONTROLLERBUTTONDOWN);
  mode.Observe(button);
  EXPECT_EQ(mode.glyphs(), GlyphSet::Xbox) << "a pad SDL did not open keeps the default glyphs";
  SDL_Event click = Event(SDL_MOUSEBUTTONDOWN);
  mode.Observe(click);
  EXPECT_TRUE(mode.hidden());
  SDL_Event still = Event(SDL_MOUSEMOTION);  // a pointer warped by the system, not moved
  mode.Observe(still);
  SDL_Event key = Event(SDL_KEYDOWN);
  mode.Observe(key);
  EXPECT_FALSE(mode.hidden());
  EXPECT_EQ(mode.glyphs(), GlyphSet::Keyboard);
  SDL_Event moved = Event(SDL_MOUSEMOTION);
  // Movement along one axis is enough to count as moved; yrel stays 0.
  moved.motion.xrel = 3;
  mode.Observe(moved);
  EXPECT_TRUE(mode.hidden());
  SDL_Event drift = Event(SDL_CONTROLLERAXISMOTION);
  // Stick values run from -32768 to 32767, so this is under a tenth of the way. The pointer was
  // used last, and the strip has to stay hidden.
  drift.caxis.value = 3000;  // inside the dead zone: not a use
  mode.Observe(drift);
  EXPECT_TRUE(mode.hidden());
  // Negative, to show that the distance from the centre counts and not the sign.
  drift.caxis.value = -30000;
  mode.Observe(drift);
  EXPECT_FALSE(mode.hidden());
  EXPECT_EQ(mode.glyphs(), GlyphSet::Xbox);
}

// SDL's own pad subsystem with a virtual pad that says it is a DualShock 4.
class PlugTest : public ::testing::Test {
 protected:
  // The hint is set before SDL_Init because SDL chooses its joystick drivers there; "0" turns the
  // HIDAPI ones off. A machine where the subsystem cannot start skips the test instead of failing
  // it.
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  }
  // Also runs after a skipped SetUp, which is fine since SDL_Quit may be called even when
  // initialisation failed.
  void TearDown() override { SDL_Quit(); }

  // Feeds every queued event to `mode`.
  void Drain(InputMode& mode) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // The pad is opened before `mode` sees the event, so its type can already be looked up by
      // then. In this event `which` is a device index, the value SDL_GameControllerOpen takes, and
      // not an instance id.
      if (e.type == SDL_CONTROLLERDEVICEADDED) opened_ = SDL_GameControllerOpen(e.cdevice.which);
      mode.Observe(e);
    }
  }

  // Returns the device index, or a negative number on failure. SDL derives the controller type
  // from the vendor and product ids, so these two lead to the PlayStation glyphs, not the name.
  int AttachDualShock() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Every axis and button SDL knows for a controller, so that none is missing when the pad is
    // recognised as one.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x054C;   // Sony
    desc.product_id = 0x09CC;  // DualShock 4
    desc.name = "virtual DualShock 4";
    return SDL_JoystickAttachVirtualEx(&desc);
  }

  // Null until Drain has seen a pad arrive. The fixture does not close it, so the test has to.
  SDL_GameController* opened_ = nullptr;
};

TEST_F(PlugTest, APadPluggedInShowsItsGlyphsAndUnpluggedGivesTheKeysBack) {
  InputMode mode;
  // This index is needed again to detach the pad, whereas button events refer to it by instance
  // id.
  const int index = AttachDualShock();
  ASSERT_GE(index, 0) << SDL_GetError();
  // Polling is what makes SDL deliver the arrival, so the pad is neither opened nor known to
  // `mode` before this call.
  Drain(mode);
  ASSERT_NE(opened_, nullptr) << "the virtual pad arrives as a game controller";
  EXPECT_EQ(mode.glyphs(), GlyphSet::PlayStation);
  // A key takes over while the pad stays plugged in, so the set follows the device used last and
  // not merely the one connected.
  SDL_Event key = Event(SDL_KEYDOWN);
  mode.Observe(key);
  EXPECT_EQ(mode.glyphs(), GlyphSet::Keyboard);
  SDL_Event press = Event(SDL_CONTROLLERBUTTONDOWN);
  // Button events carry the instance id, which is read from the opened pad because it need not
  // equal the device index.
  press.cbutton.which = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened_));
  mode.Observe(press);
  EXPECT_EQ(mode.glyphs(), GlyphSet::PlayStation) << "its buttons";
  // Closed before it is detached, while the handle still belongs to a device that exists. opened_
  // is not to be used after this.
  SDL_GameControllerClose(opened_);
  SDL_JoystickDetachVirtual(index);
  // Delivers the removal. The pad was the last device used, so without this event its glyphs would
  // stay.
  Drain(mode);
  EXPECT_EQ(mode.glyphs(), GlyphSet::Keyboard);
  EXPECT_FALSE(mode.hidden());
}

}  // namespace
