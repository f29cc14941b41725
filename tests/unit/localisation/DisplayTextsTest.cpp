// The display texts that code writes: a table with a missing language, an empty or non-text value, a
// short fields list or broken JSON shows the English text (never an empty one) and says which table and
// which key; the app's own tables give every code-written text its nineteen translations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/CatalogueRules.h"
#include "engine/Assets.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "localisation/DisplayTexts.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"
#include "videos/VideoBuilder.h"
#include "videos/VideoManager.h"

namespace {

using padshelf::localisation::DisplayTexts;
using padshelf::localisation::kEnglishSlot;
using padshelf::localisation::kFieldNames;
using padshelf::localisation::kLanguageCount;
using testing::HasSubstr;

// A table of one entry, "FREE", whose field `field` is replaced by `value` (raw JSON; empty: left out).
std::string TableWith(const std::string& field, const std::string& value, bool listField = true) {
  // fields collects the quoted names for the table's list, texts the members of the entry; the two
  // can differ on purpose.
  std::string fields;
  std::string texts;
  for (std::string_view name : kFieldNames) {
    const std::string n(name);
    // With listField false the name is missing from the list although its text stays in the entry,
    // which is how the Ukrainian row is made.
    if (n != field || listField) fields.append(fields.empty() ? "" : ",").append("\"" + n + "\"");
    // Texts not under test are built from their field name, such as textFra-free, so a result
    // shows which language it came from. English gets FREE, the key itself.
    const std::string text = n == field ? value : (n == "textEng" ? "\"FREE\"" : "\"" + n + "-free\"");
    // An empty value drops the member altogether: TableWith("textDeu", "") lists textDeu but gives
    // FREE no such text. An empty text in the table needs the two quotes as value.
    if (!text.empty()) texts.append(texts.empty() ? "" : ",").append("\"" + n + "\":" + text);
  }
  return "{\"fields\":[" + fields + "],\"labels\":{\"FREE\":{" + texts + "}}}";
}

// One table with at most one flaw, the language to ask for, and what must come back.
struct BadTable {
  const char* name;
  std::string json;
  const char* language;
  const char* shown;    // what "FREE" shows in that language
  const char* problem;  // part of the one message given back; nullptr: none
};
void PrintTo(const BadTable& row, std::ostream* os) { *os << row.name; }

// A text that is missing, empty, blank or not a text counts as absent and gives English. A flaw is
// reported even when another language is asked for, as the French row shows. A table's own English
// text is passed over, because the key is the English text. JSON that cannot be read, or labels of
// the wrong type, yield one message for the whole table.
const BadTable kTables[] = {
    {"WholeEntryShowsItsText", TableWith("", ""), "German", "textDeu-free", nullptr},
    {"MissingLanguageShowsEnglish", TableWith("textDeu", ""), "German", "FREE",
     "the table small.json has no text for 'FREE' in textDeu"},
    {"EmptyTextShowsEnglish", TableWith("textJpn", "\"\""), "Japanese", "FREE",
     "the table small.json has no text for 'FREE' in textJpn"},
    {"BlankTextShowsEnglish", TableWith("textKor", "\"  \""), "Korean", "FREE",
     "the table small.json has no text for 'FREE' in textKor"},
    {"NumberForATextShowsEnglish", TableWith("texRus", "5"), "Russian", "FREE",
     "the table small.json has no text for 'FREE' in texRus"},
    {"LanguageLeftOutOfTheFieldsShowsEnglish", TableWith("texUkr", "\"ukr\"", false), "Ukrainian", "FREE",
     "no text for 'FREE' in texUkr"},
    {"OtherLanguagesOfAFlawedEntryStay", TableWith("textDeu", ""), "French", "textFra-free",
     "no text for 'FREE' in textDeu"},
    {"EnglishIsTheKeyWhateverTheTableSays", TableWith("textEng", "\"Gratis\""), "English", "FREE", nullptr},
    {"UnknownStoredLanguageShowsEnglish", TableWith("", ""), "Czech", "FREE", nullptr},
    {"BrokenJsonShowsEnglish", "{\"fields\": [", "German", "FREE", "the table small.json cannot be read"},
    {"LabelsNotAnObjectShowsEnglish", "{\"fields\": [], \"labels\": []}", "German", "FREE",
     "the table small.json cannot be read"},
};

class DisplayTextsTables : public testing::TestWithParam<BadTable> {};

TEST_P(DisplayTextsTables, AFlawedTableShowsEnglishAndNamesTheTableAndTheKey) {
  const BadTable& row = GetParam();
  DisplayTexts texts;
  const std::vector<std::string> problems = texts.AddTable(row.json, "small.json");
  EXPECT_EQ(texts.Find("FREE", row.language), row.shown);
  // An unknown key comes back unchanged, so the caller has an English text to show even with a
  // broken table.
  EXPECT_EQ(texts.Find("PAY", row.language), "PAY");  // a key no table has
  if (row.problem) {
    // Exactly one message: a flaw must not be reported twice or bring others with it. The
    // assertion also guards the access to problems[0].
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], HasSubstr(row.problem));
  } else {
    EXPECT_THAT(problems, testing::IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, DisplayTextsTables, testing::ValuesIn(kTables), padshelf_test::CaseNamer());

TEST(DisplayTexts, AnEarlierTableWinsAndALaterOneFillsOnlyItsGaps) {
  DisplayTexts texts;
  // The first table lacks German and says so; its French text is whole.
  EXPECT_THAT(texts.AddTable(TableWith("textDeu", ""), "first.json"), testing::SizeIs(1));
  std::string second = TableWith("", "");
  // The second table's German and French texts get the suffix -2, which makes the origin of each
  // result visible. The search cannot hit a field name, since those do not end in -free.
  for (const char* from : {"textDeu-free", "textFra-free"}) {
    const std::string to = std::string(from) + "-2";
    second.replace(second.find(from), std::string(from).size(), to);
  }
  EXPECT_THAT(texts.AddTable(second, "second.json"), testing::IsEmpty());
  // German was a gap and is filled by the later table; French was there already and keeps the
  // first table's text.
  EXPECT_EQ(texts.Find("FREE", "German"), "textDeu-free-2");
  EXPECT_EQ(texts.Find("FREE", "French"), "textFra-free");
}

TEST(DisplayTexts, AWorldReadsTheTablesBesideItsScenesOnceAndLogsEachFlaw) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  padshelf_test::TempDir dir("padshelf-display-texts");
  // The tables are looked for in i18n beside scenes under the same root, so the test lays out both
  // folders.
  std::filesystem::create_directories(dir.path() / "scenes");
  std::filesystem::create_directories(dir.path() / "i18n");
  // One flaw in each file: an empty Greek text in a.json, and no JSON at all in b.json. The second
  // must not keep the first from being used.
  std::ofstream(dir.path() / "i18n" / "a.json") << TableWith("textGre", "\"\"");
  std::ofstream(dir.path() / "i18n" / "b.json") << "not json";
  engine::Assets assets(engine::Assets::Settings::UnderRoot(dir.path()));
  engine::TypeRegistry registry;
  engine::RegisterEngineTypes(registry);
  engine::World world(registry);
  // The world gets a pointer to assets, which is declared before it and therefore outlives it.
  world.Provide<engine::Assets>(&assets);

  const DisplayTexts& texts = padshelf::localisation::DisplayTextsOf(world);
  EXPECT_EQ(texts.Find("FREE", "Greek"), "FREE");
  EXPECT_EQ(texts.Find("FREE", "Thai"), "texTha-free");
  // The same address means that the second call gives back the tables already read.
  EXPECT_EQ(&padshelf::localisation::DisplayTextsOf(world), &texts);
  std::string log;
  // The lines are joined, so the checks do not depend on the order in which the two files were
  // read.
  for (const auto& line : engine::Log::Lines()) log += line.text + "\n";
  EXPECT_THAT(log, HasSubstr("the table a.json has no text for 'FREE' in textGre"));
  EXPECT_THAT(log, HasSubstr("the table b.json cannot be read"));
}

// Every text a list title, an entry price or an entry kind can show, as the code writes it in English.
std::vector<std::string> CodeWrittenTexts() {
  using padshelf::TIPO_CATE;
  std::vector<std::string> all = {
      std::string(padshelf::kTitleNameAZ),
      std::string(padshelf::kTitleNameZA),
      std::string(padshelf::kTitlePegiLowHigh),
      std::string(padshelf::kTitlePegiHighLow),
      std::string(padshelf::kTitleRatingHighLow),
      std::string(padshelf::kTitleRatingLowHigh),
      padshelf::VideoManager::kGamepadsTitle,
      padshelf::VideoManager::kEmulatorsTitle,
      padshelf::VideoBuilder::kGamepadKind,
      padshelf::VideoBuilder::kEmulatorKind,
      "FREE",
      "PAY",
  };
  // The categories are written out by hand, so a new one is tested only once it is added here.
  for (TIPO_CATE c : {TIPO_CATE::Todos, TIPO_CATE::TodosVR, TIPO_CATE::TodosEmulators, TIPO_CATE::Action,
                      TIPO_CATE::Adventure, TIPO_CATE::Arcade, TIPO_CATE::Casual, TIPO_CATE::Racing,
                      TIPO_CATE::RolePlaying, TIPO_CATE::Sports, TIPO_CATE::Strategy, TIPO_CATE::Others,
                      TIPO_CATE::Card, TIPO_CATE::Puzzle, TIPO_CATE::Simulation})
    all.emplace_back(padshelf::LookUpCategoryTitle(c));
  // These are the kinds as the catalogue spells them; KindDisplayName turns each into the English
  // text that serves as key.
  for (const char* kind : {"JUEGO", "VR", "EMULATOR"}) all.emplace_back(padshelf::KindDisplayName(kind));
  return all;
}

TEST(DisplayTexts, TheAppsTablesTranslateEveryTitlePriceAndKindTheCodeWrites) {
  engine::Log::SetEcho(false);
  // The check below counts log lines, so lines left by earlier tests have to go first.
  engine::Log::Clear();
  DisplayTexts texts;
  // Reads the app's real tables from the source tree, so an edit to them can make this test fail.
  padshelf::localisation::LoadDisplayTexts(texts, PADSHELF_SOURCE_DIR "/assets/i18n");
  EXPECT_EQ(engine::Log::Lines().size(), 0u);  // every table whole
  for (const std::string& english : CodeWrittenTexts()) {
    for (int slot = 0; slot < kLanguageCount; ++slot) {
      // The English slot is left out: the key is already that text.
      if (slot == kEnglishSlot) continue;
      // Translation is asked for one slot, where Find would cover a gap with English and hide it.
      const std::string& text = texts.Translation(english, slot);
      EXPECT_FALSE(text.empty()) << english << " in " << kFieldNames[static_cast<std::size_t>(slot)];
      // A text equal to the English one counts as untranslated, so a table cannot pass by copying
      // the key, even where a language would use the same word.
      EXPECT_NE(text, english) << english << " in " << kFieldNames[static_cast<std::size_t>(slot)];
    }
  }
}

}  // namespace
