// The back key on the real scene: exit mode on the main menu, a pop-up's registered back button,
// the virtual back, the screens and flags that block it, and a key pressed many times in one frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "desktop/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "shell/AsignaSalirAtras.h"
#include "shell/ExitAndBack.h"
#include "shell/IniciandoApp.h"
#include "support/SceneHarness.h"

namespace {

using padshelf::ExitAndBack;
using Mode = ExitAndBack::TIPO_ATRAS;

const char* const kLeave = "/Canvas/popupCortesiaSalir";
const char* const kSettings = "/Canvas/popupSettingsMenu";
const char* const kReset = "/Canvas/popupReset";
// The string constructor repeats the dot 49 times, so kSaliendo is 8 + 49 = 57 characters long and
// kAtras 14 + 49 = 63; a changed number of dots in the logged line has to be changed here too.
const std::string kSaliendo = "saliendo" + std::string(49, '.');
const std::string kAtras = "ES BOTON ATRAS" + std::string(49, '.');

// googletest builds a new fixture for each test, so the scene is launched afresh and exitPresses
// starts at 0. back stays null until ToMenu, or the test itself, has launched the scene.
class BackKeySceneTest : public ::testing::Test {
 protected:
  // The listener can only be added after the launch, because the exit button is reached through
  // the live ExitAndBack instance. A failed ASSERT here leaves this helper only; the calling test
  // goes on.
  void ToMenu() {
    h.LaunchToMenu();
    back = ExitAndBack::instance();
    ASSERT_TRUE(back);
    exitButton()->onClick.AddListener([this] { ++exitPresses; });
  }
  // Dereferences back, so it may be called only once back has been set.
  engine::Button* exitButton() { return back->botonSalir.get(); }
  // One frame in which the back key was released.
  void Back() {
    // Clearing the log first means that a later Contains sees only what this one frame wrote, not
    // a line left by an earlier press.
    engine::Log::Clear();
    h.world().input().backUp = true;
    h.Frames(1);
  }
  // Opens the pop-up through the shell directly, without pressing the button that a player would
  // use.
  void Open(const char* popup) { padshelf::IniciandoApp::instance()->PopupAbre(h.Object(popup)); }

  padshelf_test::SceneHarness h;
  ExitAndBack* back = nullptr;
  int exitPresses = 0;
};

// Three presses walk the mode through EXIT, BACK, EXIT and BACK again. The exit button's count
// goes 0, 1, 1, 2: the middle press goes to the pop-up's own button instead.
TEST_F(BackKeySceneTest, OnTheMenuBackAsksToLeaveAndTheNextBackPressesThePopupsStayButton) {
  ToMenu();
  EXPECT_TRUE(back->puedeUsar) << "the main menu lets the back key act";
  EXPECT_EQ(back->atrasTipo, Mode::EXIT);
  Back();
  EXPECT_EQ(exitPresses, 1);
  EXPECT_TRUE(engine::Log::Contains(kSaliendo));
  EXPECT_TRUE(h.Shown(kLeave));
  EXPECT_EQ(back->atrasTipo, Mode::BACK) << "the pop-up's stay button registered itself";

  Back();
  EXPECT_TRUE(engine::Log::Contains(kAtras));
  EXPECT_FALSE(h.Shown(kLeave)) << "its stay button was pressed";
  EXPECT_EQ(exitPresses, 1);
  EXPECT_EQ(back->atrasTipo, Mode::EXIT);
  // Closing the pop-up has to restore the target button as well as the mode, or the next press
  // would go to a button of a closed pop-up.
  EXPECT_EQ(back->botonAtrasActivo.get(), exitButton());

  Back();
  EXPECT_EQ(exitPresses, 2);
  EXPECT_TRUE(h.Shown(kLeave));
}

// All twelve pop-ups run in one scene, so each round must end in EXIT mode for the next to start
// clean. The exit count is checked once after the loop and covers every round.
TEST_F(BackKeySceneTest, EachPopupsBackButtonClosesItOnBack) {
  ToMenu();
  for (const char* popup : {kSettings, kReset, kLeave, "/Canvas/popupShop", "/Canvas/popupReward",
                            "/Canvas/popupRecompensaMonedas", "/Canvas/popupSinConexionShop",
                            "/Canvas/popupSinConexionGame", "/Canvas/popupAppGames", "/Canvas/popupIdiomas",
                            "/Canvas/popupListaVideos", "/Canvas/popupMoreGames"}) {
    SCOPED_TRACE(popup);
    Open(popup);
    h.Frames(1);
    Back();
    EXPECT_FALSE(h.Shown(popup));
    EXPECT_EQ(back->atrasTipo, Mode::EXIT);
  }
  EXPECT_EQ(exitPresses, 0);
}

// Registrations behave like a stack: Reset is opened over Settings, so the first press closes
// Reset and makes the Settings button the target again, and only the third press reaches the exit
// button.
TEST_F(BackKeySceneTest, WithNestedPopupsEachBackClosesOneLevel) {
  ToMenu();
  Open(kSettings);
  Open(kReset);
  Back();
  EXPECT_FALSE(h.Shown(kReset));
  EXPECT_TRUE(h.Shown(kSettings));
  Back();
  EXPECT_EQ(exitPresses, 0) << "the second press closes the pop-up beneath";
  EXPECT_FALSE(h.Shown(kSettings));
  EXPECT_EQ(back->atrasTipo, Mode::EXIT);
  Back();
  EXPECT_EQ(exitPresses, 1) << "on the menu the next one asks to leave";
}

// PopupCierra hides the pop-up without pressing its cancel button, and the registration is
// released by a press, not by hiding. The next key press therefore goes to the hidden button and
// the exit button is left alone.
TEST_F(BackKeySceneTest, ARegisteredButtonHiddenWithoutAPressIsStillPressedByTheNextBack) {
  ToMenu();
  Open(kReset);
  padshelf::IniciandoApp::instance()->PopupCierra(h.Object(kReset));
  int cancels = 0;
  // The listener holds a reference to the local counter, so the button must not be pressed after
  // this test body ends.
  h.Get<engine::Button>("/Canvas/popupReset/popupResetPanel/ResetCancel")->onClick.AddListener([&] {
    ++cancels;
  });
  Back();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(exitPresses, 0);
}

TEST_F(BackKeySceneTest, VirtualBackUsesUpTheRegistrationInBackModeAndAsksToLeaveInExitMode) {
  ToMenu();
  Open(kSettings);
  auto* close = h.Get<padshelf::AsignaSalirAtras>("/Canvas/popupSettingsMenu/SettingsPanel/SettingsClose");
  ASSERT_TRUE(close);
  EXPECT_EQ(close->botonSalir.get(), exitButton());
  // In BACK mode the virtual back only drops the registration: the mode returns to EXIT while
  // Settings stays open. The same call then finds EXIT mode and presses the exit button.
  close->BotonSalirVirtual();
  EXPECT_EQ(back->atrasTipo, Mode::EXIT);
  EXPECT_EQ(exitPresses, 0) << "in back mode no button is pressed";
  EXPECT_TRUE(h.Shown(kSettings));
  close->BotonSalirVirtual();
  EXPECT_EQ(exitPresses, 1);
  EXPECT_EQ(back->atrasTipo, Mode::BACK) << "the leave pop-up's stay button registered itself";

  // It does not wait for the start-up check; the key does.
  back->Inicia();
  // Inicia has just put the mode back to EXIT, which the leave pop-up had turned to BACK; without
  // that the virtual call below would use up a registration and press nothing.
  padshelf::IniciandoApp::instance()->inicioTerminado = false;
  back->BotonSalirVirtual(nullptr);
  EXPECT_EQ(exitPresses, 2);
  Back();
  EXPECT_EQ(exitPresses, 2);
}

TEST_F(BackKeySceneTest, DisabledExitStopsTheKeyAndTheVirtualBack) {
  ToMenu();
  back->deshabilitarExit = true;
  Back();
  back->BotonSalirVirtual(nullptr);
  // The flag does not stop registration: opening Reset still switches the mode to BACK, but the
  // key then leaves the pop-up on the screen.
  Open(kReset);
  Back();
  EXPECT_EQ(exitPresses, 0);
  EXPECT_TRUE(h.Shown(kReset));
  EXPECT_EQ(back->atrasTipo, Mode::BACK);
}

TEST_F(BackKeySceneTest, TheLogoPolicyAndLoadingScreensBlockTheKeyEvenAfterSalirPuede) {
  h.ServeRemote();
  // ToMenu would run past the screens under test, so this test launches step by step and adds its
  // own press counter.
  h.Launch();  // first launch: logo, then the policy
  h.Frames(1);
  back = ExitAndBack::instance();
  ASSERT_TRUE(back);
  exitButton()->onClick.AddListener([this] { ++exitPresses; });
  auto blockedOn = [&](const char* screen) {
    SCOPED_TRACE(screen);
    ASSERT_TRUE(h.Shown(screen));
    auto* shell = padshelf::IniciandoApp::instance();
    const bool finished = shell->inicioTerminado;
    // Forcing the start-up flag to true rules it out as the cause of the block, so only the screen
    // can be what stops the key. The real value is put back at the end so that the launch can
    // carry on from it.
    shell->inicioTerminado = true;
    back->SalirPuede();
    Back();
    EXPECT_EQ(exitPresses, 0);
    EXPECT_FALSE(back->puedeUsar);
    shell->inicioTerminado = finished;
  };
  blockedOn("/Canvas/pantallaLogo");
  h.AnswerConsent();
  h.CompleteStartUps();
  ASSERT_TRUE(h.UntilShown("/Canvas/pantallaPolitica", 10));
  blockedOn("/Canvas/pantallaPolitica");
  ASSERT_TRUE(h.Press("/Canvas/pantallaPolitica/PolicyAccept"));
  blockedOn("/Canvas/pantallaCargando");
  ASSERT_TRUE(h.UntilShown("/Canvas/pantallaMenu", 10));
  // The counterpart of the blocked cases: with the same listener, the key works as soon as the
  // menu is up.
  Back();
  EXPECT_EQ(exitPresses, 1);
}

TEST_F(BackKeySceneTest, EachBackSourcePressedAHundredTimesInOneFramePressesTheButtonOnce) {
  ToMenu();
  desktop::Input input(h.world());
  // Returns a function that builds the key-down or key-up event for one scan code. The code is
  // captured by value, so the function stays valid inside the table.
  auto key = [](SDL_Scancode code) {
    return [code](bool down) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = code;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      return e;
    };
  };
  const struct {
    const char* what;
    std::function<SDL_Event(bool)> event;
  } sources[] = {
      {"Escape", key(SDL_SCANCODE_ESCAPE)},
      {"Android back", key(SDL_SCANCODE_AC_BACK)},
      {"gamepad B",
       [](bool down) {
         SDL_Event e{};
         e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
         e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
         return e;
       }},
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.what);
    // The previous source left the leave pop-up's registration in place; going back to EXIT mode
    // makes each source start from the exit button.
    back->Inicia();
    const int before = exitPresses;
    for (int i = 0; i < 100; ++i) {
      input.HandleEvent(source.event(true));
      input.HandleEvent(source.event(false));
    }
    h.Frames(1);
    EXPECT_EQ(exitPresses, before + 1);
    // A frame without new events shows that no release is carried over from the hundred.
    h.Frames(1);
    EXPECT_EQ(exitPresses, before + 1);
  }
}

TEST_F(BackKeySceneTest, LeavingAfterSavingQuitsOneSecondLater) {
  ToMenu();
  engine::Log::Clear();
  back->SalirDespuesDeSalvar();
  // The two waits straddle the second: 0.9 s is too early, and 0.9 + 0.2 = 1.1 s is past it.
  h.Wait(0.9f);
  EXPECT_EQ(h.device.quitCount, 0);
  h.Wait(0.2f);
  EXPECT_EQ(h.device.quitCount, 1);
  EXPECT_TRUE(engine::Log::Contains("salir"));
}

}  // namespace
