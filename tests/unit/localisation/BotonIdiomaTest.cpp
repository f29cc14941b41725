// The language pop-up's buttons: the tick marks exactly the stored language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/BotonIdioma.h"
#include "support/LocalisationWorld.h"

using padshelf::BotonIdioma;

namespace {

// Puts several language buttons in one world and lists those whose tick is active after the stored
// language changes. Button builds each one with its tick showing, so a button that did not match
// has to hide its tick actively. Ticked then returns the languages in the order given, and
// comparing whole lists catches a missing tick as well as an extra one.
class BotonIdiomaTest : public ::testing::Test, protected padshelf_test::LocalisationWorld {
 protected:
  // A button of `language` with a tick that starts shown, as a scene may leave it.
  BotonIdioma* Button(const std::string& language, engine::GameObject* parent = nullptr) {
    engine::GameObject* object = world.CreateObject(language, parent);
    engine::GameObject* tick = world.CreateObject("Ok", object);
    auto* button = object->AddComponent<BotonIdioma>();
    button->objetoOk = tick;
    button->idiomaBoton = language;
    return button;
  }
  // Reads objetoOk without a null test, so it must be given only buttons that have a tick.
  std::vector<std::string> Ticked(const std::vector<BotonIdioma*>& buttons) const {
    std::vector<std::string> out;
    for (auto* b : buttons)
      if (b->objetoOk->activeSelf()) out.push_back(b->idiomaBoton);
    return out;
  }
};

TEST_F(BotonIdiomaTest, TickFollowsTheStoredLanguage) {
  StoreLanguage("English");
  std::vector<BotonIdioma*> buttons = {Button("Spanish"), Button("English"), Button("Japanese")};
  Frame();
  EXPECT_EQ(Ticked(buttons), std::vector<std::string>{"English"});
  EXPECT_EQ(buttons[0]->keyIdioma, "IDIOMA");

  StoreLanguage("Japanese");
  Frame();
  EXPECT_EQ(Ticked(buttons), std::vector<std::string>{"Japanese"});

  // "Chinese" is shown as simplified Chinese by the labels, but no button carries that name.
  StoreLanguage("Czech");
  Frame();
  EXPECT_TRUE(Ticked(buttons).empty());
}

TEST_F(BotonIdiomaTest, ShellChoiceMovesTheTickOfAPopupShownLater) {
  StoreLanguage("Spanish");
  auto* shell = AddShell();
  engine::GameObject* popup = shell->popupIdiomas.get();
  std::vector<BotonIdioma*> buttons = {Button("Spanish", popup), Button("Korean", popup)};
  Frame();
  shell->PopupAbre(popup);
  Frame();
  EXPECT_EQ(Ticked(buttons), std::vector<std::string>{"Spanish"});

  shell->PopupCierra(popup);
  // The language changes while the pop-up is closed, and the frame that follows passes with its
  // buttons hidden.
  shell->CambiandoIdioma("Korean");
  Frame();
  // No frame runs between opening and checking, so the tick has to move as part of the buttons
  // becoming active.
  shell->PopupAbre(popup);
  EXPECT_EQ(Ticked(buttons), std::vector<std::string>{"Korean"}) << "right when the pop-up shows again";
}

TEST_F(BotonIdiomaTest, ButtonWithoutTickIsHarmless) {
  StoreLanguage("German");
  auto* button = world.CreateObject("German")->AddComponent<BotonIdioma>();
  button->idiomaBoton = "German";
  // The first frame starts the button and the second runs it with the language unchanged; neither
  // may use or create the absent tick.
  Frame();
  Frame();
  EXPECT_FALSE(button->objetoOk);
}

}  // namespace
