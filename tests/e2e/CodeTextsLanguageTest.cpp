// The texts that code writes, in every language on the bundled sample: list titles, entry prices and
// kinds, the video kind and the language caption follow the language (switched while a list is open,
// or chosen before it is built), and none reads as its English text; the stored and compared values
// (the entries' fields, IDIOMA) stay the English ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/LinkRecordingRun.h"

namespace {

using testing::HasSubstr;

const std::vector<std::string> kOtherLanguages = {
    "Spanish",   "ChineseSimplified", "German",  "French", "Greek",   "Indonesian",
    "Italian",   "Japanese",          "Korean",  "Polish", "Dutch",   "Portuguese",
    "Romanian",  "Russian",           "Swedish", "Thai",   "Turkish", "ChineseTraditional",
    "Ukrainian",
};

// The English texts that a code-written label of each kind shows; other labels are not compared.
const std::set<std::string> kPrices = {"FREE", "PAY"};
const std::set<std::string> kKinds = {"GAME", "VR GAME", "EMULATOR", "GAMEPAD_VIDEO", "EMULATOR_VIDEO"};

constexpr const char* kCaption = "/Canvas/pantallaMenu/MenuLanguage/MenuLanguageCaption";
constexpr const char* kCatalogueTitle = "/Canvas/popupAppGames/popupAppGamesHeader/popupAppGamesTitle";
constexpr const char* kVideosTitle = "/Canvas/popupListaVideos/popupListaVideosHeader/popupListaVideosTitle";
constexpr const char* kContent = "/Canvas/popupAppGames/popupAppGamesContent";

struct Dump {
  std::map<std::string, std::string> texts;      // object path -> its first text
  std::map<std::string, nlohmann::json> fields;  // object path of an entry -> its entry component's fields
  nlohmann::json prefs;
};

Dump Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  Dump dump;
  if (state.is_discarded()) return dump;
  for (const auto& object : state["objects"]) {
    const std::string path = object.value("path", "");
    if (object.contains("texts") && !object["texts"].empty())
      dump.texts[path] = object["texts"][0].get<std::string>();
    for (const auto& component : object.value("components", nlohmann::json::array()))
      if (component.value("type", "") == "AppGame" || component.value("type", "") == "JPT_AbrirYoutube")
        dump.fields[path] = component["fields"];
  }
  dump.prefs = state["prefs"];
  return dump;
}

bool EndsWith(const std::string& text, std::string_view end) { return text.ends_with(end); }

// The labels of `english` to compare: the title, the caption, and each entry's price and kind.
std::vector<std::string> ComparedLabels(const Dump& english, const std::string& title) {
  std::vector<std::string> labels = {kCaption, title};
  for (const auto& [path, text] : english.texts) {
    const bool price = EndsWith(path, "/Contenido/Precio") && kPrices.contains(text);
    const bool kind = EndsWith(path, "/Contenido/Tipo") && kKinds.contains(text);
    if (price || kind) labels.push_back(path);
  }
  return labels;
}

class CodeTextsLanguageTest : public padshelf_test::LinkRecordingRun {
 protected:
  CodeTextsLanguageTest() : LinkRecordingRun("code-texts") {}

  std::filesystem::path DumpFile(const std::string& view, const std::string& language) const {
    return dir_ / (view + "-" + language + ".json");
  }

  // Dumps the view in English and then in each other language, switched through the language pop-up
  // while the view stays open; the stored language ends as Ukrainian.
  std::string EveryLanguage(const std::string& view) const {
    std::string script = "press-call IniciandoApp.PopupAbre \"/Canvas/popupIdiomas\"\n";
    std::vector<std::string> languages = {"English"};
    languages.insert(languages.end(), kOtherLanguages.begin(), kOtherLanguages.end());
    for (const std::string& language : languages) {
      script += "press-call IniciandoApp.CambiandoIdioma \"" + language + "\"\nframes 2\n";
      script += "dump " + DumpFile(view, language).string() + "\n";
    }
    return script + "press /Canvas/popupIdiomas/IdiomasPanel/IdiomasClose\nframes 2\n";
  }

  // A view opened with the stored language Ukrainian, dumped at once, then in every language.
  std::string View(const std::string& view, const std::string& opening) const {
    return opening + "wait 2\ndump " + DumpFile(view, "built").string() + "\n" + EveryLanguage(view);
  }
};

TEST_F(CodeTextsLanguageTest, TitlesEntryPricesAndKindsAndTheCaptionReadInEachLanguageNotInEnglish) {
  const std::string content = kContent;
  const std::string script =
      std::string(kFirstStartToCatalogue) + "press " + content + "/Categorias/CategoriaTodosVR\nwait 2\n" +
      EveryLanguage("vr") + View("rating", "press " + content + "/Ordenes/OrdenPorValoracionMasMenos\n") +
      View("emulators", "press " + content + "/Categorias/CategoriaTodosEmulators\n") +
      "press /Canvas/popupAppGames/popupAppGamesHeader/popupAppGamesBack\nframes 2\n" +
      View("videos",
           "press /Canvas/pantallaMenu/MenuVideos\nwait 2\n"
           "press /Canvas/popupListaVideos/popupListaVideosContent/Tipos/VideosGamepad\n");
  const auto run = Run(script);
  ASSERT_EQ(run.status, 0) << run.output;

  const std::map<std::string, std::string> views = {{"vr", kCatalogueTitle},
                                                    {"rating", kCatalogueTitle},
                                                    {"emulators", kCatalogueTitle},
                                                    {"videos", kVideosTitle}};
  for (const auto& [view, title] : views) {
    const Dump english = Read(DumpFile(view, "English"));
    const std::vector<std::string> labels = ComparedLabels(english, title);
    ASSERT_GE(labels.size(), 5u) << view << ": the view shows too few entries";
    for (const std::string& language : kOtherLanguages) {
      const Dump shown = Read(DumpFile(view, language));
      for (const std::string& label : labels) {
        ASSERT_TRUE(shown.texts.contains(label)) << view << " " << language << ": " << label;
        const std::string& text = shown.texts.at(label);
        EXPECT_FALSE(text.empty()) << view << " " << language << ": " << label;
        EXPECT_NE(text, english.texts.at(label)) << view << " " << language << ": " << label;
      }
      // Only what is shown changed: every entry keeps its record's values, the store the English name.
      for (const auto& [path, fields] : english.fields) EXPECT_EQ(shown.fields.at(path), fields) << path;
      EXPECT_EQ(shown.prefs.value("IDIOMA", ""), language);
    }
    if (view != "vr") {
      // Built while Ukrainian was stored: the same texts as switching to it.
      const Dump built = Read(DumpFile(view, "built"));
      const Dump switched = Read(DumpFile(view, "Ukrainian"));
      for (const std::string& label : labels) EXPECT_EQ(built.texts.at(label), switched.texts.at(label));
    }
  }
  const Dump english = Read(DumpFile("vr", "English"));
  EXPECT_EQ(english.texts.at(kCatalogueTitle), "ALL APPS VR");
  EXPECT_EQ(Read(DumpFile("rating", "English")).texts.at(kCatalogueTitle), "VALORATION 5-0");
  EXPECT_EQ(Read(DumpFile("videos", "English")).texts.at(kVideosTitle), "GAMEPADS VIDEO TUTORIALS");
  EXPECT_EQ(Read(DumpFile("vr", "German")).texts.at(kCaption), "Deutsch");
  EXPECT_EQ(Read(DumpFile("vr", "ChineseSimplified")).texts.at(kCaption), "简体中文");
  EXPECT_THAT(run.output, testing::Not(HasSubstr("localisation: the table")));
}

}  // namespace
