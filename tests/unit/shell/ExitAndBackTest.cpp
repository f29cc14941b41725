// The back key's stack of registrations: nested pop-ups are closed one level at a time, a pop-up
// closed another way hands the key to the one beneath, and the exit button comes last.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "shell/AsignaSalirAtras.h"
#include "shell/ExitAndBack.h"
#include "support/ShellFixture.h"

namespace {

using padshelf::ExitAndBack;
using testing::ElementsAre;
using Mode = ExitAndBack::TIPO_ATRAS;

// Each test gets three hidden pop-ups, a, b and c, with a close button under each that carries
// AsignaSalirAtras. The buttons and the exit button write to `pressed`, so a test reads there the
// order in which the key reached them.
class ExitAndBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Build();
    engine::World& world = *w.world;
    engine::GameObject* blocked = world.CreateObject("blocking");
    // One inactive object stands for all three screens, so none of them is shown during a test.
    blocked->SetActive(false);
    back = world.CreateObject("Back")->AddComponent<ExitAndBack>();
    back->pantallaIntroLogo = blocked;
    back->pantallaCargando = blocked;
    back->pantallaPoliticaIntro = blocked;
    back->botonSalir = world.CreateObject("exit")->AddComponent<engine::Button>();
    back->botonSalir->onClick.AddListener([this] { pressed.push_back("exit"); });
    for (const char* name : {"a", "b", "c"}) {
      engine::GameObject* popup = world.CreateObject(name);
      popup->SetActive(false);
      engine::GameObject* close = world.CreateObject("close", popup);
      auto* button = close->AddComponent<engine::Button>();
      close->AddComponent<padshelf::AsignaSalirAtras>();
      // As a pop-up's back button does: it closes its pop-up.
      button->onClick.AddListener([this, name, popup] {
        // `name` points at a string literal, so the copy captured here stays valid after the loop
        // ends.
        pressed.push_back(name);
        popup->SetActive(false);
      });
      popups[name] = popup;
      buttons[name] = button;
    }
    w.Tick();
    back->SalirPuede();
    w.shell->inicioTerminado = true;
  }
  void Show(const char* name) { popups.at(name)->SetActive(true); }
  void Hide(const char* name) { popups.at(name)->SetActive(false); }
  void Back() {
    // The flag is set before the frame that is to see it, and set anew on each call, so one call
    // stands for one press.
    w.world->input().backUp = true;
    w.Tick();
  }

  padshelf_test::ShellWorld w;
  ExitAndBack* back = nullptr;
  std::map<std::string, engine::GameObject*> popups;
  std::map<std::string, engine::Button*> buttons;
  std::vector<std::string> pressed;
};

TEST_F(ExitAndBackTest, NestedPopUpsCloseOneLevelAtATimeAndTheExitButtonComesLast) {
  Show("a");
  Show("b");
  Show("c");
  Back();
  Back();
  EXPECT_EQ(back->atrasTipo, Mode::BACK);
  // Two presses have used up c and b, so of a, b, c only a is left on top.
  EXPECT_EQ(back->botonAtrasActivo.get(), buttons["a"]);
  Back();
  EXPECT_EQ(back->atrasTipo, Mode::EXIT);
  EXPECT_EQ(back->botonAtrasActivo.get(), back->botonSalir.get());
  Back();
  EXPECT_THAT(pressed, ElementsAre("c", "b", "a", "exit"));
}

TEST_F(ExitAndBackTest, APopUpClosedAnotherWayHandsTheKeyToTheOneBeneath) {
  Show("a");
  Show("b");
  Hide("b");  // closed by one of its own buttons, not by the back key
  Back();
  Back();
  EXPECT_THAT(pressed, ElementsAre("a", "exit"));
}

TEST_F(ExitAndBackTest, PopUpsClosedAnotherWayBeneathTheOnePressedAreForgotten) {
  Show("a");
  Show("b");
  Show("c");
  Hide("a");
  Hide("b");  // closed while c covered them (a watched video, a reward paid)
  Back();
  Back();
  EXPECT_THAT(pressed, ElementsAre("c", "exit"));
}

TEST_F(ExitAndBackTest, ARegisteredButtonHiddenWithNothingShownBeneathIsStillPressed) {
  Show("a");
  Hide("a");
  // Nothing shown lies beneath a, so the hidden button still gets this press. Where a shown pop-up
  // does lie beneath, as with Hide("b") over a, the hidden one is passed over.
  Back();
  EXPECT_THAT(pressed, ElementsAre("a"));
  EXPECT_EQ(back->atrasTipo, Mode::EXIT);
}

TEST_F(ExitAndBackTest, AButtonShownAgainMovesToTheTopOnce) {
  Show("a");
  Show("b");
  Hide("a");
  // The order is now b, a. Had the first registration of a stayed in place, a would be pressed a
  // second time before the exit button.
  Show("a");
  Back();
  Back();
  Back();
  EXPECT_THAT(pressed, ElementsAre("a", "b", "exit"));
}

TEST_F(ExitAndBackTest, APopUpThatTheBackPressOpensKeepsItsRegistration) {
  Show("a");
  // c registers while a's press is still being handled, so using up a's registration must not take
  // c's with it.
  buttons["a"]->onClick.AddListener([this] { Show("c"); });
  Back();
  EXPECT_EQ(back->atrasTipo, Mode::BACK);
  EXPECT_EQ(back->botonAtrasActivo.get(), buttons["c"]);
  Back();
  EXPECT_THAT(pressed, ElementsAre("a", "c"));
}

TEST_F(ExitAndBackTest, TheVirtualBackUsesUpTheTopRegistrationOnly) {
  Show("a");
  Show("b");
  // The close object is the pop-up's first child, as SetUp creates it under the pop-up.
  popups["b"]->children()[0]->GetComponent<padshelf::AsignaSalirAtras>()->BotonSalirVirtual();
  EXPECT_TRUE(pressed.empty()) << "the virtual back presses nothing";
  EXPECT_EQ(back->atrasTipo, Mode::BACK);
  EXPECT_EQ(back->botonAtrasActivo.get(), buttons["a"]);
  popups["a"]->children()[0]->GetComponent<padshelf::AsignaSalirAtras>()->BotonSalirVirtual();
  // After a press of the key that empties the stack, botonAtrasActivo is botonSalir; this path
  // changes the mode and leaves the button.
  EXPECT_EQ(back->atrasTipo, Mode::EXIT);
  EXPECT_EQ(back->botonAtrasActivo.get(), buttons["a"]) << "exit mode keeps the virtual button";
}

TEST_F(ExitAndBackTest, IniciaForgetsEveryRegistration) {
  Show("a");
  Show("b");
  // Both pop-ups are still shown, yet the next press has to reach the exit button.
  back->Inicia();
  Back();
  EXPECT_THAT(pressed, ElementsAre("exit"));
}

}  // namespace
