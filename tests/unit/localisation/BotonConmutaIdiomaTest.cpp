// The flag button: it shows the stored language's flag and its name in its own words, cycles through
// its flags storing each language's English name, and opens the language pop-up.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "localisation/BotonConmutaIdioma.h"
#include "localisation/CambiaIdioma.h"
#include "support/LocalisationWorld.h"

using padshelf::BotonConmutaIdioma;

namespace {

class BotonConmutaIdiomaTest : public ::testing::Test, protected padshelf_test::LocalisationWorld {
 protected:
  BotonConmutaIdiomaTest() {
    engine::GameObject* object = world.CreateObject("FlagButton");
    image = object->AddComponent<engine::Image>();
    name = Label("Name", object);
    button = object->AddComponent<BotonConmutaIdioma>();
    // The order fixes the indices the tests use: Spanish 0, English 1, German 2.
    for (const char* language : {"Spanish", "English", "German"}) button->banderas.push_back(Flag(language));
    button->banderaBoton = image;
    button->textoBoton = name;
  }
  // What the button shows: the flag's name, the label (the language in its own words) and its own
  // record of the language.
  void ExpectShows(const std::string& language) const {
    // The lookup below uses at(), which throws for a language outside this map, so a new flag in
    // the fixture needs its own name here.
    const std::map<std::string, std::string> ownNames = {
        {"Spanish", "Español"}, {"English", "English"}, {"German", "Deutsch"}};
    // Stops the helper before the sprite is dereferenced on the next line.
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, language);
    EXPECT_EQ(name->text, ownNames.at(language));
    EXPECT_EQ(button->idiomaBoton, language);
  }

  engine::Image* image = nullptr;
  engine::Text* name = nullptr;
  BotonConmutaIdioma* button = nullptr;
};

TEST_F(BotonConmutaIdiomaTest, ShowsTheStoredLanguageAndKeepsItsFlagForAnUnknownOne) {
  StoreLanguage("German");
  Frame();
  ExpectShows("German");
  EXPECT_EQ(button->keyIdioma, "IDIOMA");

  StoreLanguage("Czech");
  Frame();
  ExpectShows("German");
  // Czech has no flag here: the button records it as the language read, while picture, label and
  // idiomaBoton stay on German.
  EXPECT_EQ(button->idiomaNuevo, "Czech");

  StoreLanguage("Spanish");
  Frame();
  ExpectShows("Spanish");
}

TEST_F(BotonConmutaIdiomaTest, CyclingStoresEachFlagAndWrapsPastTheLast) {
  StoreLanguage("Spanish");
  Frame();
  // From index 0 the four steps go 1, 2, 0, 1, so the list covers the wrap and one step beyond it;
  // this is why numeroBandera ends at 1.
  const std::vector<std::string> expected = {"English", "German", "Spanish", "English"};
  for (const auto& language : expected) {
    button->CambiaBanderaBoton();
    // Checked before and after the frame: the call itself changes what is shown, and the next
    // frame, which reads the stored language, must not undo it.
    ExpectShows(language);
    EXPECT_EQ(prefs.GetString("IDIOMA"), language);
    Frame();
    ExpectShows(language);
  }
  EXPECT_EQ(button->numeroBandera, 1);
}

TEST_F(BotonConmutaIdiomaTest, IndexOutOfRangeWrapsToTheFirstFlag) {
  Frame();
  // 2 is the last valid index and steps past the end; 3 and 99 are already beyond it, -5 is before
  // the start, and INT_MAX is a value to which one cannot be added in an int. Each must land on 0,
  // the Spanish flag.
  for (int start : {2, 3, 99, -5, INT_MAX}) {
    button->numeroBandera = start;
    button->CambiaBanderaBoton();
    EXPECT_EQ(button->numeroBandera, 0) << start;
    EXPECT_EQ(prefs.GetString("IDIOMA"), "Spanish") << start;
  }
}

TEST_F(BotonConmutaIdiomaTest, CyclingWithoutFlagsOrWithAHoleChangesNothing) {
  StoreLanguage("English");
  Frame();
  button->banderas[2] = nullptr;
  // The step from 1 leads to index 2, the hole. Nothing may be stored then, so the English flag is
  // still shown after the next frame.
  button->numeroBandera = 1;
  button->CambiaBanderaBoton();
  EXPECT_EQ(prefs.GetString("IDIOMA"), "English");
  EXPECT_TRUE(engine::Log::Contains("no picture at banderas[2]"));
  Frame();
  ExpectShows("English");

  button->banderas.clear();
  button->CambiaBanderaBoton();
  EXPECT_EQ(prefs.GetString("IDIOMA"), "English");
  EXPECT_TRUE(engine::Log::Contains("has no flags"));
}

TEST_F(BotonConmutaIdiomaTest, CyclingSwitchesTheLabelsInTheSameFrame) {
  StoreLanguage("English");
  auto* label = Label("Play")->gameObject().AddComponent<padshelf::CambiaIdioma>();
  label->textEng = "PLAY";
  label->textDeu = "SPIELEN";
  Frame();
  // The next flag is index 2, German. After a single frame the label must already show its German
  // text.
  button->numeroBandera = 1;
  button->CambiaBanderaBoton();
  Frame();
  EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text, "SPIELEN");
}

TEST_F(BotonConmutaIdiomaTest, OpensTheShellsLanguagePopup) {
  // Without a shell in the world the call just leaves a line in the log.
  button->AbrePopupIdiomas();
  EXPECT_TRUE(engine::Log::Contains("no IniciandoApp"));

  auto* shell = AddShell();
  Frame();
  // The pop-up has to start hidden, or the last check would hold without the call.
  ASSERT_FALSE(shell->popupIdiomas->activeSelf());
  button->AbrePopupIdiomas();
  EXPECT_TRUE(shell->popupIdiomas->activeSelf());
}

}  // namespace
