// The help bar of the real binary, read from the state dump along a headless run: what each screen
// and focused control lets the buttons do, in the glyphs of the last input (the pad's, or the keys'
// after a key, without the pad's buttons that have no key), and the focused object's path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "support/LinkRecordingRun.h"

namespace {

using nlohmann::json;

struct Shown {
  const char* button;
  const char* action;  // null: whatever the first focus on that screen does
  const char* glyph;
};

struct Step {
  const char* dump;
  const char* focusUnder;  // null: no focus
  std::vector<Shown> help;
};

class HelpBarTest : public padshelf_test::LinkRecordingRun {
 protected:
  HelpBarTest() : LinkRecordingRun("help-bar") {}
  json Dump(const std::string& name) { return json::parse(std::ifstream(dir_ / (name + ".json"))); }
};

TEST_F(HelpBarTest, EachScreenAndControlNamesWhatTheButtonsDoInTheGlyphsOfTheLastInput) {
  const std::string d = dir_.string() + "/";
  const auto run = Run(R"(
until shown /Canvas/pantallaPolitica 20
dump )" + d + R"(policy-start.json
key down
dump )" + d + R"(policy-pad.json
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
wait 1
# The first press moves: down and up again, back on the game catalogue.
key down
key up
dump )" + d + R"(menu-pad.json
key backspace
dump )" + d + R"(menu-keys.json
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
# The catalogue opens on its first entry; down to the next.
key down
dump )" + d + R"(entry.json
key backspace
dump )" + d + R"(entry-keys.json
key back
frames 5
press-call IniciandoApp.PopupAbre "/Canvas/popupSettingsMenu"
frames 5
key down
dump )" + d + R"(settings.json
key back
frames 5
press /Canvas/pantallaMenu/MenuVideos
wait 2
key down
dump )" + d + R"(videos.json
)");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<Step> steps = {
      // Before any input nothing has the focus; B and Start are dead on the start screens.
      {"policy-start", nullptr, {}},
      {"policy-pad", "/Canvas/pantallaPolitica/", {{"A", "Select", "A"}}},
      {"menu-pad",
       "/Canvas/pantallaMenu/",
       {{"A", "Open", "A"}, {"B", "Exit", "B"}, {"Start", "Settings", "Menu"}}},
      {"menu-keys",
       "/Canvas/pantallaMenu/",
       {{"A", "Open", "Enter"}, {"B", "Exit", "Esc"}, {"Start", "Settings", "F10"}}},
      // Start reaches the settings from the menu only: the catalogue has no settings button.
      {"entry",
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Vista/Juegos/"
       "EntradaCatalogo",
       {{"A", "Open", "A"},
        {"B", "Back", "B"},
        {"Y", "Favourite", "Y"},
        {"X", "Search", "X"},
        {"LB/RB", "Jump by letter", "LB / RB"},
        {"LT/RT", "Page", "LT / RT"}}},
      {"entry-keys",
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Vista/Juegos/"
       "EntradaCatalogo",
       {{"A", "Open", "Enter"},
        {"B", "Back", "Esc"},
        {"Y", "Favourite", "Insert"},
        {"X", "Search", "F3"},
        {"LB/RB", "Jump by letter", "[ / ]"},
        {"LT/RT", "Page", "PgUp / PgDn"}}},
      {"settings",
       "/Canvas/popupSettingsMenu/",
       {{"A", nullptr, "A"}, {"B", "Back", "B"}, {"Start", "Settings", "Menu"}}},
      // A list that does not jump by letter: the shoulders page it, as the triggers do.
      {"videos",
       "/Canvas/popupListaVideos/popupListaVideosContent/ZonaLista/PosLista/ListaVideos/Vista/Videos/",
       {{"A", "Play", "A"}, {"B", "Back", "B"}, {"LB/RB", "Page", "LB / RB"}, {"LT/RT", "Page", "LT / RT"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.dump);
    const json dump = Dump(step.dump);
    if (step.focusUnder) {
      ASSERT_TRUE(dump["focus"].is_string()) << dump["focus"];
      EXPECT_THAT(dump["focus"].get<std::string>(), ::testing::StartsWith(step.focusUnder));
    } else {
      EXPECT_TRUE(dump["focus"].is_null()) << dump["focus"];
    }
    const json& help = dump["help"];
    ASSERT_EQ(help.size(), step.help.size()) << help;
    for (std::size_t i = 0; i < step.help.size(); ++i) {
      EXPECT_EQ(help[i]["button"], step.help[i].button) << help;
      if (step.help[i].action) {
        EXPECT_EQ(help[i]["action"], step.help[i].action) << help;
      }
      EXPECT_EQ(help[i]["glyph"], step.help[i].glyph) << help;
    }
  }
}

}  // namespace
