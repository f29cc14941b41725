// The real padshelf binary, headless on the bundled sample, walked through its screens, dialogs and
// pop-ups in each of the nineteen languages besides English: no shown label reads as its English text
// when a translation table gives that language another text, and the counters' captions are shown in
// the language beside their numbers; in a window, no label is drawn in English for a frame first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays one long script through the real binary for each language, has it dump the state of every
// screen as JSON, and compares the shown texts with those of an English walk and with the
// translation tables. The English walk and the tables are made once per suite and shared by all
// cases, while each language walks in a folder of its own. A label counts as untranslated only if
// it has the same path and text as in English and the table holds something else for that
// language. A separate test compares two screenshots taken in a window on a virtual display.
const std::string kSource = PADSHELF_SOURCE_DIR;

// Each `dump NAME` writes one screen's state; the walk ends offline on the no-connection pop-ups.
const char* const kWalk = R"(
until shown /AdOverlay/Consent 5
frames 2
dump consent
until shown /Canvas/pantallaPolitica 20
frames 2
dump policy
press /Canvas/pantallaPolitica/PolicyAccept
frames 20
dump loading
until shown /Canvas/pantallaMenu 10
wait 1
dump menu
press /Canvas/pantallaMenu/MenuTop/MenuSettings
wait 1
dump settings
press /Canvas/popupSettingsMenu/SettingsPanel/SettingsPrivacy
wait 1
dump privacy
press /AdOverlay/Privacy/PrivacyPanel/PrivacyAllow
wait 1
press /Canvas/popupSettingsMenu/SettingsPanel/SettingsInspector
wait 1
dump inspector
press /AdOverlay/Inspector/InspectorPanel/InspectorClose
wait 1
press /Canvas/popupSettingsMenu/SettingsPanel/SettingsReset
wait 1
dump reset
press /Canvas/popupReset/popupResetPanel/ResetCancel
wait 1
press /Canvas/popupSettingsMenu/SettingsPanel/SettingsLeave
wait 1
dump leave
press /Canvas/popupCortesiaSalir/popupCortesiaSalirPanel/LeaveCancel
wait 1
press /Canvas/popupSettingsMenu/SettingsPanel/SettingsLanguage
wait 1
dump languages
press /Canvas/popupIdiomas/IdiomasPanel/IdiomasClose
wait 1
press /Canvas/popupSettingsMenu/SettingsPanel/SettingsClose
wait 1
press /Canvas/pantallaMenu/MenuTop/MenuShop
wait 1
dump shop
press /Canvas/popupShop/ShopPanel/ShopVideo
wait 1
dump reward
press /Canvas/popupReward/popupRewardPanel/RewardWatch
wait 1
dump video
wait 6
dump coins
press /Canvas/popupRecompensaMonedas/popupRecompensaMonedasPanel/CoinsOk
wait 1
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
dump catalogue
press /Canvas/popupAppGames/popupAppGamesHeader/SearchButton
frames 2
type "ra"
frames 2
dump search
press /Canvas/popupAppGames/SearchKeyboard/Panel/Specials/Done
frames 2
press /Canvas/popupAppGames/popupAppGamesHeader/SearchBar/Clear
frames 2
press /Canvas/popupAppGames/popupAppGamesContent/Vistas/VistaFavoritos
wait 2
dump favourites
press /Canvas/popupAppGames/popupAppGamesHeader/popupAppGamesBack
wait 1
press /Canvas/pantallaMenu/MenuVideos
wait 1
dump videos
press /Canvas/popupListaVideos/popupListaVideosHeader/popupListaVideosBack
wait 1
press /Canvas/pantallaMenu/MenuMoreGames
wait 2
dump moregames
press /Canvas/popupMoreGames/popupMoreGamesContent/Tira/BotonOffline
wait 1
dump offlinelist
press /Canvas/popupMoreGames/popupMoreGamesContent/PanelOffline/Cerrar
wait 1
press /Canvas/popupMoreGames/popupMoreGamesHeader/popupMoreGamesBack
wait 1
press /Canvas/pantallaMenu/MenuShare/MenuShareButton
wait 1
dump share
network off
wait 1
press /Canvas/pantallaMenu/MenuTop/MenuShop
wait 1
dump noconnection
press /Canvas/popupSinConexionShop/popupSinConexionShopPanel/NoShopOk
wait 1
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
press /Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Vista/Juegos/EntradaCatalogo
wait 1
dump nogame
)";

// These must match the names after "dump " in kWalk: a name without its dump is reported as a
// failure, and a dump not named here is never read.
const char* const kScreens[] = {
    "consent",    "policy",    "loading",   "menu",        "settings", "privacy",      "inspector", "reset",
    "leave",      "languages", "shop",      "reward",      "video",    "coins",        "catalogue", "search",
    "favourites", "videos",    "moregames", "offlinelist", "share",    "noconnection", "nogame"};

// A caption that must stand, translated, beside its counter on a screen.
struct Caption {
  // One of kScreens, as the test looks it up with at(), which throws for an unknown screen.
  const char* screen;
  // The full object path, matched exactly.
  const char* path;
  // The key under which the tables hold the translations, so it must be spelled as it is there.
  const char* english;
};
const Caption kCaptions[] = {
    {"loading", "/Canvas/pantallaCargando/LoadingTimeCaption", "seconds"},
    {"video", "/AdOverlay/Rewarded/CountdownCaption", "seconds left"},
    {"catalogue",
     "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Filtros/ContadorTexto",
     "in total"},
    {"videos",
     "/Canvas/popupListaVideos/popupListaVideosContent/ZonaLista/PosLista/ListaVideos/Filtros/ContadorTexto",
     "in total"},
    {"moregames", "/Canvas/popupMoreGames/popupMoreGamesContent/Tira/ContadorTexto", "in total"},
};

struct Language {
  const char* name;   // as --language takes it
  const char* field;  // its text field in the tables
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter, where it
// would otherwise print the struct's raw bytes.
void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

// The field names start with "text" or "tex" and must be copied as the tables have them. With a
// wrong one the label check falls back to the English text and finds nothing; only the caption
// check, which uses at(), would throw.
const Language kLanguages[] = {
    {"Spanish", "textEsp"},  {"ChineseSimplified", "textChn"},
    {"German", "textDeu"},   {"French", "textFra"},
    {"Greek", "textGre"},    {"Indonesian", "textIna"},
    {"Italian", "textIta"},  {"Japanese", "textJpn"},
    {"Korean", "textKor"},   {"Polish", "textPol"},
    {"Dutch", "texPra"},     {"Portuguese", "texPrt"},
    {"Romanian", "texRou"},  {"Russian", "texRus"},
    {"Swedish", "texSwe"},   {"Thai", "texTha"},
    {"Turkish", "texTur"},   {"ChineseTraditional", "texTwn"},
    {"Ukrainian", "texUkr"},
};

// Labels that the lists' code writes (entries, pop-up titles, the language caption): their own tests
// check them.
const char* const kWrittenByCode[] = {"/EntradaCatalogo",
                                      "/EntradaVideo",
                                      "/EntradaMoreGames",
                                      "Header/popupAppGamesTitle",
                                      "Header/popupListaVideosTitle",
                                      "/MenuLanguageCaption"};

// A part may match anywhere in the path, so objects below a list entry are left out along with the
// entry itself.
bool WrittenByCode(const std::string& path) {
  for (const char* part : kWrittenByCode)
    if (path.find(part) != std::string::npos) return true;
  return false;
}

// Shown text per object path, for every screen of one walk.
using Screens = std::map<std::string, std::map<std::string, std::string>>;

// Runs the walk in one language, with the script, the app's data and the dumps all under dir, and
// returns what each screen showed. Failures are recorded without stopping, so the result may lack
// screens.
Screens Walk(const std::string& language, const fs::path& dir) {
  // Comes first, since opening an output file does not create its folder.
  fs::create_directories(dir);
  std::string script = kWalk;
  // Puts the folder in front of every dump name: at + 5 is just past "dump ", so "dump menu"
  // becomes "dump <dir>/menu". The search goes on from at + 1, so it doesn't find the same command
  // again.
  for (std::size_t at = script.find("dump "); at != std::string::npos; at = script.find("dump ", at + 1))
    script.insert(at + 5, dir.string() + "/");
  const fs::path file = dir / "walk.script";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the binary starts.
  std::ofstream(file) << script;
  const auto run = padshelf_test::RunBinary(PADSHELF_BINARY,
                                            {"--headless", "--online", "--language", language, "--data-dir",
                                             (dir / "data").string(), "--script", file.string()});
  // An EXPECT, because ASSERT macros can't be used in a function that returns a value; the dumps
  // written before a failure are still read.
  EXPECT_EQ(run.status, 0) << language << ":\n" << run.output;
  Screens screens;
  for (const char* screen : kScreens) {
    std::ifstream in(dir / screen);
    // The missing screen stays out of the map, and the other dumps are still read.
    if (!in) {
      ADD_FAILURE() << language << ": no dump of " << screen;
      continue;
    }
    // Creates the entry even if no text turns out to be shown, so a dumped screen can be found
    // with at() later.
    auto& shown = screens[screen];
    const json dump = json::parse(in);
    // Only the first text of a shown object is kept, and if a path occurs twice the later object
    // wins.
    for (const json& o : dump.at("objects"))
      if (o.value("shown", false) && o.contains("texts") && !o["texts"].empty())
        shown[o["path"].get<std::string>()] = o["texts"][0].get<std::string>();
  }
  return screens;
}

// Every translation table's entries by English text.
json Tables() {
  json all = json::object();
  for (const auto& entry : fs::directory_iterator(kSource + "/assets/i18n")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const json table = json::parse(in);
    // Merges all tables into one object, from the English text to its fields by language. An
    // English text found in two tables keeps the entry read last, and the order of the files is
    // unspecified.
    for (auto& [english, texts] : table.at("labels").items()) all[english] = texts;
  }
  return all;
}

class ShownTextsTest : public testing::TestWithParam<Language> {
 protected:
  // Runs once before the first language, so the English walk isn't repeated nineteen times. The
  // folder has to exist before the walk that writes into it.
  static void SetUpTestSuite() {
    dir_ = new padshelf_test::TempDir("padshelf-e2e-shown-texts");
    english_ = new Screens(Walk("English", dir_->path() / "English"));
    tables_ = new json(Tables());
  }
  // Deletes in the reverse order of creation, the folder last.
  static void TearDownTestSuite() {
    delete tables_;
    delete english_;
    delete dir_;
  }

  static padshelf_test::TempDir* dir_;
  static Screens* english_;
  static json* tables_;
};

// Static members that aren't inline need a definition outside the class; they stay null until
// SetUpTestSuite fills them.
padshelf_test::TempDir* ShownTextsTest::dir_ = nullptr;
Screens* ShownTextsTest::english_ = nullptr;
json* ShownTextsTest::tables_ = nullptr;

TEST_P(ShownTextsTest, NoShownLabelReadsAsItsEnglishTextAndEveryCounterHasItsCaption) {
  const Language& language = GetParam();
  const Screens screens = Walk(language.name, dir_->path() / language.name);
  std::vector<std::string> english;
  for (const auto& [screen, shown] : screens) {
    // Throws, and so fails the case, if the English walk had no dump of this screen.
    const auto& inEnglish = english_->at(screen);
    for (const auto& [path, text] : shown) {
      const auto same = inEnglish.find(path);
      // Skips a path not shown in English, a text that already differs, a text no table knows (a
      // number, say) and labels written by code. For what is left the table decides: another text
      // for this language means an untranslated label, while the same text or no entry passes.
      if (same == inEnglish.end() || same->second != text || !tables_->contains(text) || WrittenByCode(path))
        continue;
      // Names and words that the language writes as English does ("OK", "Arcade") are left alone.
      if (tables_->at(text).value(language.field, text) != text)
        english.push_back(screen + ": " + path + " '" + text + "'");
    }
  }
  // Collected first, so that one failure lists every untranslated label of the walk.
  EXPECT_THAT(english, testing::IsEmpty()) << language.name;

  for (const Caption& caption : kCaptions) {
    const auto& shown = screens.at(caption.screen);
    const auto label = shown.find(caption.path);
    // Must stop the test here, since label is dereferenced below.
    ASSERT_NE(label, shown.end()) << language.name << ": " << caption.path << " is not shown on "
                                  << caption.screen;
    ASSERT_TRUE(tables_->contains(caption.english)) << caption.english;
    // Stricter than the check above: at() throws if the language has no entry, and the shown text
    // must equal the table's, even where that is the English word.
    EXPECT_EQ(label->second, tables_->at(caption.english).at(language.field).get<std::string>())
        << language.name << ": " << caption.path;
  }
}

// In a window, a screen's first drawn frame already shows its labels in the user's language: the
// picture of the frame in which the policy screen appears equals the one drawn three frames later.
TEST(ShownTextsWindowTest, AScreensFirstDrawnFrameShowsTheUsersLanguage) {
  padshelf_test::VirtualDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  padshelf_test::TempDir dir("padshelf-e2e-first-frame");
  const fs::path first = dir.path() / "first.png", later = dir.path() / "later.png";
  const fs::path script = dir.path() / "walk.script";
  // The first screenshot follows the wait directly, with no frames between, or a label corrected
  // one frame late would go unseen.
  std::ofstream(script) << "until shown /Canvas/pantallaPolitica 20\nscreenshot " << first.string()
                        << "\nframes 3\nscreenshot " << later.string() << "\n";
  // Runs without --headless, so that a window is really drawn on the virtual display; the dummy
  // audio driver spares it a sound device.
  const auto run = padshelf_test::RunBinary(PADSHELF_BINARY,
                                            {"--online", "--language", "German", "--data-dir",
                                             (dir.path() / "data").string(), "--script", script.string()},
                                            {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(run.status, 0) << run.output;
  // Gives an empty string for a file that can't be opened.
  auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string drawnFirst = bytes(first);
  // Without this, two missing screenshots would compare as equal.
  ASSERT_FALSE(drawnFirst.empty()) << first;
  // Compares the files byte for byte; EXPECT_TRUE keeps the binary contents out of the failure
  // message.
  EXPECT_TRUE(drawnFirst == bytes(later)) << "the policy screen's first frame differs from a later one";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShownTextsTest, testing::ValuesIn(kLanguages),
                         padshelf_test::CaseNamer());

}  // namespace
