// What a player does with the pad alone, end to end in the real binary, headless, in the portrait and
// the landscape layout: each journey has a budget of presses (every `key` of its script counts) and
// ends where the player wanted to be (a store page or video opened, a favourite found, coins
// earned, the language changed, the app left).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/LinkRecordingRun.h"

namespace {

using ::testing::HasSubstr;

const std::string kMenu = "/Canvas/pantallaMenu";
const std::string kCatalogue = "/Canvas/popupAppGames";
const std::string kContent = kCatalogue + "/popupAppGamesContent";
const std::string kEntries = kContent + "/ZonaLista/PosLista/ListaCatalogo/Vista/Juegos/EntradaCatalogo";

struct Layout {
  const char* name;
  const char* size;
  bool landscape;
};

const Layout kLayouts[] = {{"Portrait", "540x960", false}, {"Landscape", "1280x800", true}};

struct Journey {
  const char* name;
  bool firstStart;  // from the very first frame of a first start; otherwise from the menu of a later one
  int budget[2];    // presses at most, in portrait and in landscape
  std::string portrait;
  std::string landscape;  // empty: the portrait steps
  const char* opened;     // a link the journey opens, or null
  const char* log;        // a line the journey logs, or null
};

std::string Keys(const std::string& names) {
  std::string out;
  std::istringstream words(names);
  for (std::string word; words >> word;) out += "key " + word + "\n";
  return out;
}

const std::vector<Journey>& Journeys() {
  static const std::vector<Journey> rows = {
      {"FirstStartToAStorePage",
       true,
       {8, 8},
       // The consent dialog, the policy, the menu's game catalogue, the first entry.
       "frames 3\nexpect shown /AdOverlay/Consent\nkey a\nuntil shown /Canvas/pantallaPolitica 20\nkey a\n"
       "until shown " +
           kMenu + " 10\nkey a\nwait 2\nkey a\nwait 1\n",
       "",
       "details?id=com.padshelfsample.acecourttennis",
       nullptr},
      {"FindAGameByName",
       false,
       {6, 6},
       // X opens the keyboard on its first key; Down reaches Q, the one game with a Q is left; B
       // closes the keyboard with the focus on it.
       "key a\nwait 2\nkey x\nframes 2\nkey down\nkey a\nframes 2\nexpect text " + kCatalogue +
           "/popupAppGamesHeader/SearchBar/Count \"1 / 45\"\nkey back\nframes 2\nexpect hidden " +
           kCatalogue + "/SearchKeyboard\nkey a\nwait 1\n",
       "",
       "details?id=com.padshelfsample.karaokequest",
       nullptr},
      {"MarkAndFindAFavourite",
       false,
       {5, 12},
       // Y on the first entry, then to the Favourites view: above the list, or low in the rail.
       "key a\nwait 2\nkey y\nframes 2\n" + Keys("up up") + "expect focus " + kContent +
           "/Vistas/VistaFavoritos\nkey a\nwait 2\nexpect count AppGame 1\nexpect text " + kEntries +
           "/Contenido/Nombre \"Ace Court Tennis\"\n",
       "key a\nwait 2\nkey y\nframes 2\n" + Keys("left down down down down down down down down") +
           "expect focus " + kContent + "/Vistas/VistaFavoritos\nkey a\nwait 2\nexpect count AppGame 1\n" +
           "expect text " + kEntries + "/Contenido/Nombre \"Ace Court Tennis\"\n",
       nullptr,
       nullptr},
      {"WatchATutorial",
       false,
       {3, 3},
       // The video tutorials under the catalogue (beside it in landscape); A plays the first.
       "key down\nkey a\nwait 2\nexpect shown /Canvas/popupListaVideos\nkey a\nwait 0.5\n",
       "key right\nkey a\nwait 2\nexpect shown /Canvas/popupListaVideos\nkey a\nwait 0.5\n",
       "https://www.youtube.com/watch?v=",
       "OK PLAYBACK"},
      {"EarnCoins",
       false,
       {6, 6},
       // The shop, its video for coins, the reward pop-up's watch, the video to its end.
       "key up\nkey right\nkey a\nframes 2\nexpect shown /Canvas/popupShop\nkey a\nframes 2\nkey a\n"
       "until shown /AdOverlay/Rewarded 2\nwait 5.2\nexpect shown /Canvas/popupRecompensaMonedas\n"
       "expect field IniciandoApp.numeroMonedas 500\nexpect pref MONEDAS 500\n",
       "key right\nkey right\nkey up\nkey a\nframes 2\nexpect shown /Canvas/popupShop\nkey a\nframes 2\n"
       "key a\nuntil shown /AdOverlay/Rewarded 2\nwait 5.2\nexpect shown /Canvas/popupRecompensaMonedas\n"
       "expect field IniciandoApp.numeroMonedas 500\nexpect pref MONEDAS 500\n",
       nullptr,
       nullptr},
      {"ChangeTheLanguage",
       false,
       {7, 4},
       "key down\nkey down\nkey down\nkey a\nframes 2\nexpect shown /Canvas/popupIdiomas\nkey down\nkey "
       "down\n"
       "key a\nframes 2\nexpect pref IDIOMA German\n",
       "key down\nkey a\nframes 2\nexpect shown /Canvas/popupIdiomas\nkey down\nkey a\nframes 2\n"
       "expect pref IDIOMA German\n",
       nullptr,
       nullptr},
      {"LeaveTheApp",
       false,
       {3, 3},
       // B asks, with the focus on staying; up to leaving, A leaves.
       "key back\nframes 1\nexpect shown /Canvas/popupCortesiaSalir\nkey up\nexpect focus "
       "/Canvas/popupCortesiaSalir/popupCortesiaSalirPanel/LeaveConfirm\nkey a\n",
       "",
       nullptr,
       "ha salido del juego"},
  };
  return rows;
}

struct Case {
  const Journey* journey;
  const Layout* layout;
};
std::string CaseName(const Case& c) { return std::string(c.journey->name) + c.layout->name; }
void PrintTo(const Case& c, std::ostream* os) { *os << CaseName(c); }

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (const Journey& j : Journeys())
    for (const Layout& l : kLayouts) out.push_back({&j, &l});
  return out;
}

int Presses(const std::string& script) {
  int n = 0;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("key ", 0) == 0) ++n;
  return n;
}

class JourneysTest : public padshelf_test::LinkRecordingRun, public ::testing::WithParamInterface<Case> {
 protected:
  JourneysTest() : LinkRecordingRun("journeys") {}
};

TEST_P(JourneysTest, EndsWhereThePlayerWantedWithinItsBudgetOfPresses) {
  const Journey& j = *GetParam().journey;
  const Layout& layout = *GetParam().layout;
  const std::vector<std::string> size = {"--size", layout.size};
  if (!j.firstStart) {
    const auto first = Run(
        std::string("until shown /Canvas/pantallaPolitica 20\nkey a\nuntil shown ") + kMenu + " 10\n", size);
    ASSERT_EQ(first.status, 0) << first.output;
  }
  const std::string& steps = layout.landscape && !j.landscape.empty() ? j.landscape : j.portrait;
  EXPECT_LE(Presses(steps), j.budget[layout.landscape ? 1 : 0]) << steps;
  const std::string start = j.firstStart ? "" : "until shown " + kMenu + " 20\nframes 2\n";
  const auto run = Run(start + steps, size);
  ASSERT_EQ(run.status, 0) << steps << run.output;
  if (j.opened) {
    EXPECT_THAT(Opened(), HasSubstr(j.opened));
  }
  if (j.log) {
    EXPECT_THAT(run.output, HasSubstr(j.log));
  }
}

INSTANTIATE_TEST_SUITE_P(Journeys, JourneysTest, ::testing::ValuesIn(Cases()), padshelf_test::CaseNamer());

class DumpFocusTest : public padshelf_test::LinkRecordingRun, public ::testing::WithParamInterface<Layout> {
 protected:
  DumpFocusTest() : LinkRecordingRun("dump-focus") {}
};

// After pad use the state dump names the focused object and the help bar's actions, on the menu,
// in the catalogue and in a pop-up over it.
TEST_P(DumpFocusTest, TheDumpNamesTheFocusAndTheHelpBar) {
  const std::string d = dir_.string() + "/";
  const auto run = Run("until shown /Canvas/pantallaPolitica 20\nkey a\nuntil shown " + kMenu +
                           " 10\nkey down\nkey up\ndump " + d + "menu.json\nkey a\nwait 2\ndump " + d +
                           "catalogue.json\nkey x\nframes 2\ndump " + d + "keyboard.json\n",
                       {"--size", GetParam().size});
  ASSERT_EQ(run.status, 0) << run.output;
  const struct {
    const char* dump;
    std::string focus;
    const char* a;  // what A does there
  } rows[] = {{"menu", kMenu + "/MenuCatalogue", "Open"},
              {"catalogue", kEntries, "Open"},
              {"keyboard", kCatalogue + "/SearchKeyboard/", "Select"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dump);
    const nlohmann::json dump =
        nlohmann::json::parse(std::ifstream(dir_ / (std::string(row.dump) + ".json")));
    ASSERT_TRUE(dump["focus"].is_string()) << dump["focus"];
    EXPECT_THAT(dump["focus"].get<std::string>(), ::testing::StartsWith(row.focus));
    ASSERT_FALSE(dump["help"].empty());
    EXPECT_EQ(dump["help"][0]["button"], "A") << dump["help"];
    EXPECT_EQ(dump["help"][0]["action"], row.a) << dump["help"];
    EXPECT_EQ(dump["help"][0]["glyph"], "A") << dump["help"];
  }
}

std::string CaseName(const Layout& l) { return l.name; }
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

INSTANTIATE_TEST_SUITE_P(Layouts, DumpFocusTest, ::testing::ValuesIn(kLayouts), padshelf_test::CaseNamer());

}  // namespace
