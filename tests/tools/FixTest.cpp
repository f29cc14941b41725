// padshelf-check --fix: the corrected copy checks clean of what it corrects, and the app builds the
// same records from it (the corrected values aside); it never writes over its input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/ListText.h"
#include "support/CaseNames.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "tools/padshelf-check/DocumentCheck.h"
#include "tools/padshelf-check/Fix.h"
#include "tools/padshelf-check/Nearest.h"

namespace {

using padshelf::check::CheckListText;
using padshelf::check::FixListText;
using padshelf::check::ListKind;
using padshelf::check::Report;

// What remains once the fixable findings are gone, by code and field (lines move when empty lines go).
std::multiset<std::pair<std::string, int>> Unfixable(const Report& report) {
  // A multiset, so two findings with the same code and field count twice; a correction that lost
  // or doubled one of them would make the comparison fail.
  std::multiset<std::pair<std::string, int>> out;
  for (const auto& f : report.findings)
    if (!f.fixable) out.insert({f.code, f.field});
  return out;
}

bool AnyFixable(const Report& report) {
  return std::any_of(report.findings.begin(), report.findings.end(), [](const auto& f) { return f.fixable; });
}

// A record's fields as the app compares them once corrected: no carriage return, and a known value
// written in another case, with other accents or with spaces around it as the known value.
template <class Record>
std::vector<std::string> Normalised(const Record& r, ListKind kind) {
  // The order must be that of the fields in the list text, because the loop below turns an index
  // into a field number. The branch is chosen at compile time, as neither record type has the
  // other's members.
  std::vector<std::string> fields;
  if constexpr (std::is_same_v<Record, padshelf::Contenido>)
    fields = {r.id,   r.game,       r.package, r.urlPlayStore, r.urlIcon, r.cate,
              r.pegi, r.valoracion, r.pago,    r.tipo,         r.esVr};
  else
    fields = {r.id, r.nombreVideo, r.urlVideo, r.idYoutubeLink, r.urlVideoIcon, r.infoVideo, r.tipoVideo};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Removes every carriage return, wherever it stands in the field, so "FALSE\r" before the
    // correction equals "FALSE" after it.
    std::erase(fields[i], '\r');
    // Field numbers count from 1, hence the + 1: index 6 of a game is field 7, where "pegi_3"
    // becomes "PEGI_3". A value without a known match stays as it is, so a change to it still
    // shows as a difference.
    if (const auto same = padshelf::check::SameLettersAs(
            fields[i], padshelf::check::KnownValuesOfField(kind, static_cast<int>(i) + 1)))
      fields[i] = std::string(*same);
  }
  return fields;
}

template <class Record>
void ExpectSameRecords(std::string_view before, std::string_view after, ListKind kind) {
  const auto a = padshelf::ParseListText<Record>(before).records;
  const auto b = padshelf::ParseListText<Record>(after).records;
  // Ends this function on unequal counts, so the loop never indexes past the end of b. The caller
  // goes on with its own checks.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ(Normalised(a[i], kind), Normalised(b[i], kind)) << "record " << i;
}

// Checks the properties that hold for any list, with no expected text needed: nothing fixable is
// left, the other findings are the same, a change is counted exactly when something was fixable,
// the records match, and a second pass does nothing.
void ExpectFixed(std::string_view text, ListKind kind) {
  int changes = 0;
  const std::string fixed = FixListText(text, kind, changes);
  const Report before = CheckListText(text, kind, "in", "").report;
  const Report after = CheckListText(fixed, kind, "out", "").report;
  EXPECT_FALSE(AnyFixable(after)) << padshelf::check::TextReport(after);
  EXPECT_EQ(Unfixable(after), Unfixable(before)) << padshelf::check::TextReport(after);
  EXPECT_EQ(changes > 0, AnyFixable(before));
  if (kind == ListKind::Games)
    ExpectSameRecords<padshelf::Contenido>(text, fixed, kind);
  else
    ExpectSameRecords<padshelf::ContenidoVideo>(text, fixed, kind);
  // Correcting the corrected text must give the same bytes and count no change, otherwise running
  // the tool on its own output would keep altering the list.
  int again = 0;
  EXPECT_EQ(FixListText(fixed, kind, again), fixed);
  EXPECT_EQ(again, 0);
}

struct FixCase {
  const char* name;
  ListKind kind;
  std::string text;
  std::string fixed;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// whole content.
void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

// Both records have eleven fields with the known values already in their right form, so they serve
// as expected results. They must be defined above kFixes, which reads them while the file's
// globals are initialised in order.
const std::string kA = "G1,A,p.a,https://s.example/a,a.png,Acción,PEGI_3,4.5,FREE,JUEGO,FALSE";
const std::string kB = "G2,B,p.b,https://s.example/b,b.png,Arcade,PEGI_7,4.1,PAY,VR,TRUE";

// Expected texts join records with one "\n" and have no separator at either end. Known values are
// corrected by position: the twelfth field "true" after kA stays. In the stray comma case " b"
// becomes a field of its own, which moves "pegi_3" from field 7 to field 8, so it is not
// corrected. "simulacion" and "SIMULATION" each go to their own category, as accents and case are
// ignored but a different letter is not.
const FixCase kFixes[] = {
    {"WindowsLineEnds", ListKind::Games, kA + "\r\n" + kB + "\r\n", kA + "\n" + kB},
    {"EmptyLinesAndTabs", ListKind::Games, "\n" + kA + "\n\n\t" + kB + "\t", kA + "\n" + kB},
    {"KnownValuesInAnotherCase", ListKind::Games,
     "G1,A,p.a,https://s.example/a,a.png,Acción,pegi_3,4.5,free,juego, false ", kA},
    {"CaseOnlyInTheFirstElevenFields", ListKind::Games, kA + ",true", kA + ",true"},
    {"UnknownValuesStay", ListKind::Games,
     "G1,A,p.a,https://s.example/a,a.png,Action,RP,4.5,PROMO,GAME,FALSE",
     "G1,A,p.a,https://s.example/a,a.png,Action,RP,4.5,PROMO,GAME,FALSE"},
    {"AccentsOfACategory", ListKind::Games,
     "G1,A,p.a,https://s.example/a,a.png,Accion,PEGI_3,4.5,FREE,JUEGO,FALSE\n"
     "G2,B,p.b,https://s.example/b,b.png,ARCADE,PEGI_7,4.1,PAY,VR,TRUE",
     kA + "\n" + kB},
    {"AccentsAndCaseTogether", ListKind::Games,
     "G1,A,p.a,https://s.example/a,a.png, ACCIÓN ,PEGI_3,4.5,FREE,JUEGO,FALSE", kA},
    {"TwoCategoriesApartByOneLetter", ListKind::Games,
     "G1,A,p.a,https://s.example/a,a.png,simulacion,PEGI_3,4.5,FREE,JUEGO,FALSE\n"
     "G2,A,p.a,https://s.example/a,a.png,SIMULATION,PEGI_3,4.5,FREE,JUEGO,FALSE",
     "G1,A,p.a,https://s.example/a,a.png,Simulación,PEGI_3,4.5,FREE,JUEGO,FALSE\n"
     "G2,A,p.a,https://s.example/a,a.png,Simulation,PEGI_3,4.5,FREE,JUEGO,FALSE"},
    {"AStrayCommaIsLeftToTheMaker", ListKind::Games,
     "G1,A, b,p.a,https://s.example/a,a.png,Acción,pegi_3,4.5,FREE,JUEGO,FALSE",
     "G1,A, b,p.a,https://s.example/a,a.png,Acción,pegi_3,4.5,FREE,JUEGO,FALSE"},
    {"AShortRecordStays", ListKind::Games, kA + "\nG3,short\r", kA + "\nG3,short"},
    {"VideoKindCase", ListKind::Videos, "V1,t,https://v.example/1,id,t.png,d,gamepad_video\r\n",
     "V1,t,https://v.example/1,id,t.png,d,GAMEPAD_VIDEO"},
    {"EmptyListStaysEmpty", ListKind::Games, "", ""},
    {"OnlySeparators", ListKind::Games, "\n\r\n\t", ""},
};

class FixListTest : public testing::TestWithParam<FixCase> {};

// The exact text is compared first, then ExpectFixed runs its general properties on the same
// input.
TEST_P(FixListTest, CorrectsWhatItCanAndKeepsTheRecords) {
  const FixCase& c = GetParam();
  int changes = 0;
  EXPECT_EQ(FixListText(c.text, c.kind, changes), c.fixed);
  ExpectFixed(c.text, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Lists, FixListTest, testing::ValuesIn(kFixes), padshelf_test::CaseNamer());

// Binary mode keeps carriage returns as they are on every platform, which the byte comparisons
// below need. A file that cannot be opened reads as the empty text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FixDocumentTest, TheSampleKeepsEveryRecordAndLosesItsCaseFindings) {
  const std::string sample = ReadFile(PADSHELF_SOURCE_DIR "/assets/sample/config.json");
  int changes = 0;
  const auto fixed = padshelf::check::FixDocument(sample, changes);
  ASSERT_TRUE(fixed) << fixed.error().message;
  EXPECT_EQ(changes, 2);  // "true" and "gamepad_video"
  const auto before = padshelf::check::CheckDocument(sample, "in", "");
  const auto after = padshelf::check::CheckDocument(*fixed, "out", "");
  EXPECT_FALSE(AnyFixable(after.report));
  EXPECT_EQ(Unfixable(after.report), Unfixable(before.report));
  ASSERT_EQ(after.lists.games.size(), before.lists.games.size());
  for (std::size_t i = 0; i < before.lists.games.size(); ++i)
    EXPECT_EQ(Normalised(after.lists.games[i], ListKind::Games),
              Normalised(before.lists.games[i], ListKind::Games));
  // The next line reads the eighth video, so the sample has to keep at least eight, with the
  // gamepad one in that place.
  ASSERT_EQ(after.lists.videos.size(), before.lists.videos.size());
  EXPECT_EQ(after.lists.videos[7].tipoVideo, "GAMEPAD_VIDEO");
  EXPECT_EQ(after.crossGames.size(), before.crossGames.size());
}

// Key and member names with one answer are renamed in place, with two candidates they stay; a value of
// another JSON type than its key's becomes the value the app reads, unless the app reads none.
struct RenameCase {
  // ordered_json keeps the order of the keys and compares it too, so a key that was removed and
  // added again at the end would fail the test.
  const char* name;
  nlohmann::ordered_json entries;
  int changes;
  nlohmann::ordered_json fixed;  // the entries after --fix
};

void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

// The value of cross_promotion is itself JSON written as a text, so the cases build a string here
// and not a nested object.
std::string Cross(const std::string& members) { return R"({"crossItems":[{)" + members + "}]}"; }

// Holds no icon member: the cases append their own spelling or spellings of it.
const std::string kIcon = R"("game":"G","urlPlayStore":"https://play.example/g")";

// Each rename and each corrected value counts as one change. "LISTAVRNEW" gives 3: the key,
// "Accion" and "pegi_3". Fractions are cut towards zero, 2.9 to 2 and -2.5 to -2, while 20.0 stays
// and is not counted, so that case has 3 changes for its four keys. "minimoValora" lacks a letter
// and does not merely differ in case, so it stays.
const RenameCase kRenames[] = {
    {"AListKeyInAnotherCase",
     {{"version", "1.0"}, {"listaappsnew", kA}, {"monedasRewardShop", 5}},
     1,
     {{"version", "1.0"}, {"listaAppsNew", kA}, {"monedasRewardShop", 5}}},
    {"TheRenamedListIsCorrectedToo",
     {{"LISTAVRNEW", "G1,A,p.a,https://s.example/a,a.png,Accion,pegi_3,4.5,FREE,JUEGO,FALSE"}},
     3,
     {{"listaVrNew", kA}}},
    {"TwoSpellingsOfOneKeyStay",
     {{"listaappsnew", kA}, {"LISTAAPPSNEW", kB}},
     0,
     {{"listaappsnew", kA}, {"LISTAAPPSNEW", kB}}},
    {"AKeyBesideTheRightOneStays",
     {{"listaAppsNew", kA}, {"listaappsnew", kB}},
     0,
     {{"listaAppsNew", kA}, {"listaappsnew", kB}}},
    {"AMisspeltKeyStays", {{"minimoValora", 3}}, 0, {{"minimoValora", 3}}},
    {"ACrossPromotionMember",
     {{"cross_promotion", Cross(kIcon + R"(,"urlicon":"i.png")")}},
     1,
     {{"cross_promotion", Cross(kIcon + R"(,"urlIcon":"i.png")")}}},
    {"AMemberBesideTheRightOneStays",
     {{"cross_promotion", Cross(kIcon + R"(,"urlIcon":"i.png","URLICON":"j.png")")}},
     0,
     {{"cross_promotion", Cross(kIcon + R"(,"urlIcon":"i.png","URLICON":"j.png")")}}},
    {"NumbersWrittenAsTextsAndFractions",
     {{"minimoValorar", "3"},
      {"monedasRewardShop", 2.9},
      {"precioCorazones", -2.5},
      {"tiempoExtraComodin", 20.0}},
     3,
     {{"minimoValorar", 3}, {"monedasRewardShop", 2}, {"precioCorazones", -2}, {"tiempoExtraComodin", 20.0}}},
    {"TextsWrittenAsNumbersAndBooleans",
     {{"version", 1.5}, {"test", true}},
     2,
     {{"version", "1.5"}, {"test", "true"}}},
    {"ANumberTheAppCannotReadStays", {{"minimoValorar", "three"}}, 0, {{"minimoValorar", "three"}}},
    {"TheCrossItemsName",
     {{"cross_promotion",
       R"({"crossitems":[{"game":"G","urlIcon":"i.png","urlplaystore":"https://p.example/g"}]})"}},
     2,
     {{"cross_promotion",
       R"({"crossItems":[{"game":"G","urlIcon":"i.png","urlPlayStore":"https://p.example/g"}]})"}}},
};

class FixRenameTest : public testing::TestWithParam<RenameCase> {};

TEST_P(FixRenameTest, RenamesWhatHasOneAnswer) {
  const RenameCase& c = GetParam();
  const std::string document = nlohmann::ordered_json{{"entries", c.entries}}.dump();
  const auto before = padshelf::check::CheckDocument(document, "in", "");
  int changes = 0;
  const auto fixed = padshelf::check::FixDocument(document, changes);
  ASSERT_TRUE(fixed) << fixed.error().message;
  EXPECT_EQ(changes, c.changes);
  // Compares parsed values, so the layout of the written document does not matter, but the order
  // of the keys does.
  EXPECT_EQ(nlohmann::ordered_json::parse(*fixed)["entries"], c.fixed);
  // What it renamed, the check called fixable; what it left stays a suggestion.
  const auto after = padshelf::check::CheckDocument(*fixed, "out", "");
  EXPECT_FALSE(AnyFixable(after.report)) << padshelf::check::TextReport(after.report);
  // In one case these findings must be all fixable or all not, because the expectation depends
  // only on whether the case has changes. A new case should therefore not mix a name that is
  // renamed with one that stays.
  for (const auto& f : before.report.findings) {
    if (f.code == "unknown-key" || f.code == "cross-member-name" || f.code == "cross-missing-items" ||
        f.code == "value-type") {
      EXPECT_EQ(f.fixable, c.changes > 0) << padshelf::check::TextReport(before.report);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, FixRenameTest, testing::ValuesIn(kRenames), padshelf_test::CaseNamer());

// The first input is valid JSON of another type, the second is cut off in the middle; both must
// come back as an error, not as an empty document.
TEST(FixDocumentTest, RefusesAnythingButAJsonObject) {
  int changes = 0;
  EXPECT_FALSE(padshelf::check::FixDocument("[1]", changes));
  EXPECT_FALSE(padshelf::check::FixDocument("{\"a\":", changes));
}

// The command line writes the copy and never the input, whatever name leads to it.
TEST(FixCommandTest, WritesANewFileAndNeverTheInput) {
  padshelf_test::TempDir dir("padshelf-fix");
  const auto input = dir.path() / "config.json";
  // In the raw string \r\n stays as backslash escapes, which the JSON parser turns into a real
  // carriage return and newline at the end of the record.
  const std::string original = R"({"entries": {"listaAppsNew": ")" + kA + R"(\r\n"}})";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool reads it.
  std::ofstream(input, std::ios::binary) << original;
  for (const std::string& same :
       {input.string(), (dir.path() / "." / "config.json").string(), "file://" + input.string()}) {
    const auto run = padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, {"--fix", same, input.string()});
    EXPECT_EQ(run.status, 64) << same << "\n" << run.output;
    EXPECT_NE(run.output.find("never the input"), std::string::npos) << run.output;
  }
  // One look after the three runs is enough, as a write in any of them would have changed this
  // file.
  EXPECT_EQ(ReadFile(input), original);

  const auto out = dir.path() / "fixed.json";
  // The status speaks of the input's findings, so it is not 0 although the copy gets written; the
  // copy is checked by a run of its own below.
  const auto run = padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, {"--fix", out.string(), input.string()});
  EXPECT_EQ(run.status, 2) << run.output;  // the input's carriage return is an error
  EXPECT_EQ(ReadFile(input), original);
  const auto check = padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, {"--strict", out.string()});
  EXPECT_EQ(check.status, 0) << check.output;
}

}  // namespace
