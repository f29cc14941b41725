// Holds the maker's guide (docs/maker-guide.md) to the app and the validator: every marked example goes
// through padshelf-check with the report the guide shows, the key table names every key the app reads
// with the type and default the real scene registers, and the guide's headless script passes on the
// guide's complete document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/RemoteConfigMain.h"
#include "platform/RemoteConfig.h"
#include "support/CaseNames.h"
#include "support/RunBinary.h"
#include "support/SceneHarness.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kGuide = std::filesystem::path(PADSHELF_SOURCE_DIR) / "docs" / "maker-guide.md";

// The guide writes a carriage return, which no Markdown viewer shows, as this sign.
constexpr std::string_view kCarriageReturnSign = "\u240d";

std::string GuideText() {
  std::ifstream in(kGuide, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The texts between backticks in `line`.
std::vector<std::string> CodeSpans(std::string_view line) {
  std::vector<std::string> spans;
  for (std::size_t open = line.find('`'); open != std::string_view::npos; open = line.find('`', open)) {
    const std::size_t close = line.find('`', open + 1);
    if (close == std::string_view::npos) break;
    spans.emplace_back(line.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return spans;
}

// One fenced block of the guide whose info string starts with "padshelf-".
struct Example {
  std::string name;  // the kind and its number among the blocks of that kind and state
  std::string kind;  // "document", "games-list", "videos-list", "cross-promotion", "script", or unknown
  bool broken = false;
  int line = 0;  // of the opening fence, counted from 1
  std::string text;
  // Of a broken example: the lines of the padshelf-check-output block that follows it, which name the
  // input by its file name alone.
  std::vector<std::string> findings;
};

void PrintTo(const Example& example, std::ostream* out) {
  *out << example.name << " (docs/maker-guide.md line " << example.line << ")";
}

// A name fit for a test: "games-list" becomes "GamesList".
std::string CamelCase(std::string_view kind) {
  std::string name;
  bool upper = true;
  for (char c : kind) {
    if (c == '-') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

std::vector<Example> Examples(const std::string& guide) {
  const std::vector<std::string> lines = Lines(guide);
  std::vector<Example> examples;
  std::map<std::string, int> numbers;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("```padshelf-")) continue;
    Example example;
    example.line = static_cast<int>(i + 1);
    std::istringstream info(lines[i].substr(std::string_view("```padshelf-").size()));
    info >> example.kind;
    for (std::string word; info >> word;) example.broken = example.broken || word == "broken";
    std::vector<std::string> body;
    for (++i; i < lines.size() && lines[i] != "```"; ++i) body.push_back(lines[i]);
    for (std::size_t j = 0; j < body.size(); ++j) example.text += (j > 0 ? "\n" : "") + body[j];
    example.text = ReplaceAll(example.text, kCarriageReturnSign, "\r");
    // A broken example's report is the block right after it.
    std::size_t next = i + 1;
    while (next < lines.size() && lines[next].empty()) ++next;
    if (example.broken && next < lines.size() && lines[next] == "```padshelf-check-output") {
      for (i = next + 1; i < lines.size() && lines[i] != "```"; ++i) example.findings.push_back(lines[i]);
    }
    const std::string base = (example.broken ? "Broken" : "") + CamelCase(example.kind);
    example.name = base + std::to_string(++numbers[base]);
    examples.push_back(std::move(example));
  }
  return examples;
}

std::vector<Example> ExamplesOfKind(std::initializer_list<std::string_view> kinds) {
  std::vector<Example> chosen;
  for (Example& example : Examples(GuideText()))
    for (std::string_view kind : kinds)
      if (example.kind == kind) chosen.push_back(std::move(example));
  return chosen;
}

std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// ---- Every marked example checks as the guide says ----------------------------------------------

class GuideExampleTest : public testing::TestWithParam<Example> {
 protected:
  // The validator's arguments for the example, its input written into `folder`.
  static std::vector<std::string> CheckArguments(const Example& example,
                                                 const std::filesystem::path& folder) {
    if (example.kind == "document") return {"--strict", WriteFile(folder / "config.json", example.text)};
    if (example.kind == "cross-promotion") {
      // The list is checked in place, as the text of its key.
      const nlohmann::json document = {{"entries", {{"cross_promotion", example.text}}}};
      return {"--strict", WriteFile(folder / "config.json", document.dump())};
    }
    if (example.kind == "games-list" || example.kind == "videos-list") {
      const std::string list = example.kind == "games-list" ? "games" : "videos";
      return {"--strict", "--list", list, WriteFile(folder / (list + ".txt"), example.text)};
    }
    ADD_FAILURE() << "no way to check an example of kind " << example.kind;
    return {};
  }
};

TEST_P(GuideExampleTest, ChecksAsTheGuideSays) {
  const Example& example = GetParam();
  padshelf_test::TempDir folder("maker-guide");
  const auto run = padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, CheckArguments(example, folder.path()));
  if (!example.broken) {
    EXPECT_EQ(run.status, 0) << run.output;
    return;
  }
  ASSERT_FALSE(example.findings.empty()) << "a broken example needs a padshelf-check-output block after it";
  EXPECT_GT(run.status, 0) << run.output;
  // The guide may leave lines of the report out, but every line it shows is printed as shown.
  const std::vector<std::string> printed = Lines(ReplaceAll(run.output, folder.path().string() + "/", ""));
  for (const std::string& finding : example.findings) EXPECT_THAT(printed, testing::Contains(finding));
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideExampleTest,
                         testing::ValuesIn(ExamplesOfKind({"document", "games-list", "videos-list",
                                                           "cross-promotion"})),
                         padshelf_test::CaseNamer());

TEST(MakerGuideTest, EveryMarkedBlockIsOfAKindTheTestKnows) {
  const std::set<std::string> known = {"document", "games-list", "videos-list", "cross-promotion", "script"};
  for (const Example& example : Examples(GuideText()))
    EXPECT_TRUE(known.count(example.kind)) << "line " << example.line << ": padshelf-" << example.kind;
}

// ---- The key table follows the app ---------------------------------------------------------------

struct KeyRow {
  std::string type;
  std::string defaultText;
};

// The rows of the guide's key table: a first cell that is one code span, then the type and the default.
std::map<std::string, KeyRow> KeyTable(const std::string& guide) {
  std::map<std::string, KeyRow> rows;
  bool inSection = false;
  for (const std::string& line : Lines(guide)) {
    if (line.starts_with("## ")) inSection = line.find("Every key") != std::string::npos;
    if (!inSection || !line.starts_with("| `")) continue;
    std::vector<std::string> cells;
    std::istringstream in(line.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) {
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    if (cells.size() < 3) continue;
    const auto key = CodeSpans(cells[0]);
    const auto value = CodeSpans(cells[2]);
    if (key.size() != 1 || value.size() != 1) continue;
    rows[key[0]] = {cells[1], value[0] == "\"\"" ? "" : value[0]};
  }
  return rows;
}

// A key as the app reads it: its type in the guide's words and the text it reads as when the document
// does not define it.
struct AppKey {
  std::string type;
  std::string defaultText;
};

// Every key the app registers a default for, as the real scene registers them, and every other key it
// reads (those read as the empty text when undefined).
std::map<std::string, AppKey> AppKeys(const platform::ConfigDefaults& registered) {
  std::map<std::string, AppKey> keys;
  for (const auto& [key, value] : registered)
    keys[key] = {std::holds_alternative<std::int64_t>(value) ? "number" : "text",
                 platform::ConfigDefaultText(value)};
  for (const padshelf::RemoteKeyInfo& info : padshelf::RemoteKeys())
    keys.try_emplace(std::string(info.key),
                     AppKey{info.kind == padshelf::RemoteKeyKind::Number ? "number" : "text", ""});
  return keys;
}

TEST(MakerGuideTest, KeyTableNamesEveryKeyTheAppReadsWithItsTypeAndDefault) {
  padshelf_test::SceneHarness app;
  app.ServeRemote();
  app.Launch();
  app.Frames(5);
  ASSERT_FALSE(app.remote().lastDefaults().empty()) << "the app registered no defaults";
  const auto keys = AppKeys(app.remote().lastDefaults());

  const auto table = KeyTable(GuideText());
  for (const auto& [key, expected] : keys) {
    const auto row = table.find(key);
    if (row == table.end()) {
      ADD_FAILURE() << "the guide's key table lacks \"" << key << "\"";
      continue;
    }
    EXPECT_THAT(row->second.type, testing::StartsWith(expected.type)) << key;
    EXPECT_EQ(row->second.defaultText, expected.defaultText) << key;
  }
  for (const auto& [key, row] : table)
    EXPECT_TRUE(keys.count(key)) << "the guide's key table names \"" << key
                                 << "\", which the app does not read";
}

// ---- The guide's script passes on the guide's document -------------------------------------------

TEST(MakerGuideTest, ScriptPassesOnTheCompleteDocument) {
  const auto documents = ExamplesOfKind({"document"});
  const auto scripts = ExamplesOfKind({"script"});
  ASSERT_FALSE(documents.empty());
  ASSERT_FALSE(scripts.empty());
  padshelf_test::TempDir folder("maker-guide");
  const std::string config = WriteFile(folder.path() / "config.json", documents.front().text);
  for (const Example& script : scripts) {
    // Each script starts as a first start, on a data folder of its own.
    const std::filesystem::path data = folder.path() / script.name;
    const auto run = padshelf_test::RunBinary(
        PADSHELF_BINARY, {"--headless", "--config-url", "file://" + config, "--data-dir", data.string(),
                          "--script", WriteFile(folder.path() / (script.name + ".script"), script.text)});
    EXPECT_EQ(run.status, 0) << script.name << "\n" << run.output;
  }
}

}  // namespace
