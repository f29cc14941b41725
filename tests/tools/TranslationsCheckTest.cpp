// tools/apply_translations.py --check over the scene and its templates: the committed files pass,
// and a label of each translation table (the shared one, the discover views', the search's) whose
// texts differ from its table, or whose English text is in none, or that lost its switcher while its
// text is in a table, fails the check and is named; so does a table with a missing language, an empty
// text or a key that nothing uses, by table and key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

#include "support/CaseNames.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;

const std::string kSource = PADSHELF_SOURCE_DIR;
const std::string kTool = kSource + "/tools/apply_translations.py";

padshelf_test::RunResult Check(const std::vector<std::string>& files = {}) {
  std::vector<std::string> args{kTool, "--check"};
  args.insert(args.end(), files.begin(), files.end());
  return padshelf_test::RunBinary(PADSHELF_PYTHON3, args);
}

// The object at a slash-separated path of names in a scene document (first match per step).
nlohmann::json* Find(nlohmann::json& scene, const std::string& path) {
  nlohmann::json* objects = &scene.at("objects");
  nlohmann::json* found = nullptr;
  std::size_t at = 1;
  while (at <= path.size()) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string name = path.substr(at, slash - at);
    found = nullptr;
    for (auto& o : *objects)
      if (o.value("name", "") == name) found = &o;
    if (!found) return nullptr;
    at = slash + 1;
    if (at > path.size()) break;
    if (!found->contains("children")) return nullptr;
    objects = &found->at("children");
  }
  return found;
}

nlohmann::json* Switcher(nlohmann::json& object) {
  if (!object.contains("components")) return nullptr;
  for (auto& c : object.at("components"))
    if (c.value("type", "") == "CambiaIdioma" && c.contains("fields")) return &c.at("fields");
  return nullptr;
}

struct Doctored {
  const char* name;
  const char* path;   // the label, in assets/scenes/main.json
  const char* field;  // the text field changed; none: the label's CambiaIdioma is removed
  const char* text;
  const char* said;  // what the check says of it
};

void PrintTo(const Doctored& row, std::ostream* os) { *os << row.name; }

const Doctored kRows[] = {
    {"SharedTable", "/Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaTodos/Label", "textFra",
     "Jouets", "differs from the tables:"},
    {"DiscoverTable", "/Canvas/popupAppGames/popupAppGamesHeader/DiscoverTitles/Favourites/Label", "textDeu",
     "Lieblinge", "differs from the tables:"},
    {"SearchTable", "/Canvas/popupAppGames/popupAppGamesHeader/SearchBar/Hint", "textEsp", "Escribe",
     "differs from the tables:"},
    {"SearchKeyboardLabel", "/Canvas/popupAppGames/SearchKeyboard/Panel/Specials/Done/Label", "textEng",
     "Finished", "no translation for"},
    {"ShopTitleWithoutSwitcher", "/Canvas/popupShop/ShopPanel/ShopTitle", nullptr, nullptr,
     "no switcher for"},
    {"LoadingCaptionWithoutSwitcher", "/Canvas/pantallaCargando/LoadingTimeCaption", nullptr, nullptr,
     "no switcher for"},
};

class TranslationsCheckTest : public testing::TestWithParam<Doctored> {};

TEST(TranslationsCheck, TheCommittedScenesAndTemplatesPass) {
  const auto run = Check();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("assets/scenes/main.json"));
}

TEST_P(TranslationsCheckTest, ALabelThatLeftItsTableFailsAndIsNamed) {
  const Doctored& row = GetParam();
  std::ifstream in(kSource + "/assets/scenes/main.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  nlohmann::json* label = Find(scene, row.path);
  ASSERT_NE(label, nullptr) << row.path;
  nlohmann::json* texts = Switcher(*label);
  ASSERT_NE(texts, nullptr) << row.path << " has no CambiaIdioma";
  if (row.field) {
    (*texts)[row.field] = row.text;
  } else {
    auto& components = label->at("components");
    components.erase(
        std::remove_if(components.begin(), components.end(),
                       [](const nlohmann::json& c) { return c.value("type", "") == "CambiaIdioma"; }),
        components.end());
  }
  padshelf_test::TempDir dir("padshelf-translations");
  const std::string copy = (dir.path() / "main.json").string();
  std::ofstream(copy) << scene.dump(2);

  const auto run = Check({copy});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr(std::string(row.said) + " " + row.path)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Rows, TranslationsCheckTest, testing::ValuesIn(kRows), padshelf_test::CaseNamer());

// A one-label scene and a one-entry table ("Close", each text its field's name) that pass together,
// and one flaw of the table per row.
struct FlawedTable {
  const char* name;
  void (*flaw)(nlohmann::json& table);
  const char* said;  // nullptr: the check passes
};

void PrintTo(const FlawedTable& row, std::ostream* os) { *os << row.name; }

const FlawedTable kTables[] = {
    {"WholeTablePasses", [](nlohmann::json&) {}, nullptr},
    {"MissingLanguage", [](nlohmann::json& t) { t["labels"]["Close"].erase("textDeu"); },
     "table.json: entry 'Close' has no text for textDeu"},
    {"EmptyText", [](nlohmann::json& t) { t["labels"]["Close"]["textJpn"] = ""; },
     "table.json: entry 'Close' has an empty text (or no text) in textJpn"},
    {"FieldsLackALanguage",
     [](nlohmann::json& t) {
       t["fields"].erase(t["fields"].size() - 1);
       t["labels"]["Close"].erase("texUkr");
     },
     "table.json: its fields lack texUkr"},
    {"UnknownKey",
     [](nlohmann::json& t) {
       t["labels"]["Zebra crossing ahead"] = t["labels"]["Close"];
       t["labels"]["Zebra crossing ahead"]["textEng"] = "Zebra crossing ahead";
     },
     "table.json: unknown key 'Zebra crossing ahead'"},
    {"TextEngOtherThanItsKey", [](nlohmann::json& t) { t["labels"]["Close"]["textEng"] = "Shut"; },
     "table.json: entry 'Close' has a textEng that differs from its key"},
};

class TranslationTableCheckTest : public testing::TestWithParam<FlawedTable> {};

TEST_P(TranslationTableCheckTest, AFlawedTableFailsNamingTheTableAndTheKey) {
  const FlawedTable& row = GetParam();
  std::ifstream in(kSource + "/assets/i18n/labels.json");
  const nlohmann::json fields = nlohmann::json::parse(in).at("fields");
  nlohmann::json texts = nlohmann::json::object();
  for (const auto& field : fields) texts[field.get<std::string>()] = "Close " + field.get<std::string>();
  texts["textEng"] = "Close";
  nlohmann::json table = {{"fields", fields}, {"labels", {{"Close", texts}}}};
  nlohmann::json switcher = texts;
  const nlohmann::json scene = {{"objects",
                                 {{{"name", "Canvas"},
                                   {"children",
                                    {{{"name", "Label"},
                                      {"components",
                                       {{{"type", "Text"}, {"fields", {{"text", "Close"}}}},
                                        {{"type", "CambiaIdioma"}, {"fields", switcher}}}}}}}}}}};
  row.flaw(table);
  padshelf_test::TempDir dir("padshelf-translation-table");
  const std::string tablePath = (dir.path() / "table.json").string();
  const std::string scenePath = (dir.path() / "scene.json").string();
  std::ofstream(tablePath) << table.dump(1);
  std::ofstream(scenePath) << scene.dump(1);

  const auto run =
      padshelf_test::RunBinary(PADSHELF_PYTHON3, {kTool, "--check", "--table", tablePath, scenePath});
  if (!row.said) {
    EXPECT_EQ(run.status, 0) << run.output;
    return;
  }
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr(row.said)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Rows, TranslationTableCheckTest, testing::ValuesIn(kTables),
                         padshelf_test::CaseNamer());

}  // namespace
