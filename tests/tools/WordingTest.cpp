// padshelf-check speaks the maker's and the user's names: categories and kinds as the lists write them,
// views and orders by the titles the app shows. No enumeration name of a view or an order appears in
// any finding or in the preview's headings, over the fuzz corpus, the sample and a table of bad documents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "catalogue/CatalogueEnums.h"
#include "support/CaseNames.h"
#include "tools/padshelf-check/DocumentCheck.h"
#include "tools/padshelf-check/Preview.h"

namespace {

using padshelf::check::CheckResult;
using testing::HasSubstr;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Game(const std::string& cate, const std::string& kind, const std::string& id = "G1") {
  return id + ",Racing Todos," + "com.example.g,https://play.example/g,icons/g.png," + cate +
         ",PEGI_3,4.5,FREE," + kind + ",FALSE";
}

std::string Document(const std::string& key, const std::string& list) {
  return nlohmann::json{{"entries", {{"version", "1.0"}, {key, list}}}}.dump();
}

// Documents whose findings speak of views and orders.
const std::vector<std::string>& BadDocuments() {
  static const std::vector<std::string> docs = {
      Document("listaAppsNew", Game("Accion", "JUEGO")),
      Document("listaAppsNew", Game("Action", "JUEGO") + "\n" + Game("Música", "JUEGO", "G2")),
      Document("listaAppsNew", Game("Acción", "juego") + "\n" + Game("Acción", "GAME", "G2")),
      Document("listaVrNew", Game("Todos", "VR") + "\n" + Game("Acción", "Others", "G2")),
      Document("listaEmulatorsNew", Game("Simulation", "EMULATOR") + "\nG3,short\n" + Game("x", "y", "G1")),
      Document("listaAppsNew",
               "G1,Racing, Todos,com.example.g,https://play.example/g,icons/g.png,Acción,PEGI_3,"
               "4.5,FREE,JUEGO,FALSE"),
      Document("listaappsnew", Game("Acción", "JUEGO")),
      Document("listaVideosGamepad", "V1,t,https://v.example/1,id,t.png,d,gamepad_video"),
      Document("cross_promotion", R"({"crossItems":[{"game":"G","urlicon":"i.png"}]})"),
  };
  return docs;
}

// The enumeration names of the catalogue's views and orders, which a maker never writes or sees.
std::vector<std::string> InternalNames() {
  std::vector<std::string> names;
  for (const auto& [name, value] : engine::EnumDescOf<padshelf::TIPO_CATE>().values) names.push_back(name);
  for (const auto& [name, value] : engine::EnumDescOf<padshelf::TIPO_ORDEN>().values) names.push_back(name);
  return names;
}

// `text` without what it quotes (the maker's own values, which may be anything), then the first
// internal name it holds as a word; empty when none.
std::string InternalNameIn(const std::string& text) {
  static const std::regex quoted(R"("(\\.|[^"\\])*")");
  const std::string bare = std::regex_replace(text, quoted, "\"\"");
  static const std::vector<std::pair<std::string, std::regex>> words = [] {
    std::vector<std::pair<std::string, std::regex>> out;
    for (const std::string& name : InternalNames())
      out.emplace_back(name, std::regex("(^|[^A-Za-z0-9_])" + name + "($|[^A-Za-z0-9_])"));
    return out;
  }();
  for (const auto& [name, word] : words)
    if (std::regex_search(bare, word)) return name;
  return {};
}

// The preview's own lines: headings and reasons, not the entries (names the maker chose).
std::string PreviewHeadings(const CheckResult& checked) {
  std::istringstream in(padshelf::check::PreviewText(checked, "en"));
  std::string out;
  static const std::regex entry(R"(^\s+\d+\. )");
  for (std::string line; std::getline(in, line);)
    if (!std::regex_search(line, entry)) out += line + "\n";
  return out;
}

void ExpectNoInternalName(const CheckResult& checked, const std::string& input) {
  for (const auto& f : checked.report.findings) {
    EXPECT_EQ(InternalNameIn(f.message), "") << f.message << "\nin " << input.substr(0, 300);
    EXPECT_EQ(InternalNameIn(f.fix), "") << f.fix << "\nin " << input.substr(0, 300);
  }
  EXPECT_EQ(InternalNameIn(PreviewHeadings(checked)), "") << PreviewHeadings(checked);
}

TEST(WordingTest, TheScanFindsAnInternalNameOutsideQuotesOnly) {
  EXPECT_EQ(InternalNameIn("the game is listed under Todos only"), "Todos");
  EXPECT_EQ(InternalNameIn("  -- NOMBRE_AZ (name A-Z)"), "NOMBRE_AZ");
  EXPECT_EQ(InternalNameIn("TodosVR \"VR\""), "TodosVR");
  EXPECT_EQ(InternalNameIn("the category \"Todos\" is not one the app recognises"), "");
  EXPECT_EQ(InternalNameIn("listed only in \"ALL GAMES\"; sorted \"GAMES A-Z\""), "");
}

TEST(WordingTest, NoFindingOrPreviewHeadingNamesAViewOrOrderByItsEnumeration) {
  std::vector<std::string> inputs = BadDocuments();
  inputs.push_back(ReadFile(PADSHELF_SOURCE_DIR "/assets/sample/config.json"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PADSHELF_FUZZ_CORPUS))
    if (entry.is_regular_file()) inputs.push_back(ReadFile(entry.path()));
  for (const std::string& input : inputs) {
    ExpectNoInternalName(padshelf::check::CheckDocument(input, "in", "https://cdn.example/c/config.json"),
                         input);
    for (const auto kind : {padshelf::check::ListKind::Games, padshelf::check::ListKind::Videos})
      ExpectNoInternalName(padshelf::check::CheckListText(input, kind, "in", ""), input);
  }
}

// The wording of the findings that speak of views, case by case.
struct WordingCase {
  const char* name;
  std::string list;
  const char* code;
  std::string said;  // part of the message
};

void PrintTo(const WordingCase& c, std::ostream* os) { *os << c.name; }

const WordingCase kWordings[] = {
    {"AnUnknownCategoryOfAGame", Game("Música", "JUEGO"), "unknown-category",
     "the game is listed only in \"ALL GAMES\", and its entry shows no category name"},
    {"AnUnknownCategoryOfAVrApp", Game("Música", "VR"), "unknown-category",
     "is not one the app recognises (it compares exactly, case included): its entry shows no category name"},
    {"AnUnknownKind", Game("Acción", "GAME"), "unknown-kind",
     "no view lists the record (\"JUEGO\" is listed in \"ALL GAMES\" and the category views; \"VR\" is "
     "listed in \"ALL APPS VR\"; \"EMULATOR\" is listed in \"ALL EMULATORS\")"},
};

class FindingWordingTest : public testing::TestWithParam<WordingCase> {};

TEST_P(FindingWordingTest, NamesViewsByTheirTitles) {
  const WordingCase& c = GetParam();
  const auto report =
      padshelf::check::CheckListText(c.list, padshelf::check::ListKind::Games, "l", "").report;
  ASSERT_EQ(report.findings.size(), 1u) << padshelf::check::TextReport(report);
  EXPECT_EQ(report.findings[0].code, c.code);
  EXPECT_THAT(report.findings[0].message, HasSubstr(c.said));
}

INSTANTIATE_TEST_SUITE_P(Findings, FindingWordingTest, testing::ValuesIn(kWordings),
                         padshelf_test::CaseNamer());

}  // namespace
