// padshelf-check on whole documents: the JSON, the keys and their types, the cross-promotion text,
// the bundled sample document, and the shape of the JSON report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "platform/HttpRemoteConfig.h"
#include "support/CaseNames.h"
#include "tools/padshelf-check/DocumentCheck.h"
#include "tools/padshelf-check/Tool.h"

namespace {

using padshelf::check::CheckDocument;
using padshelf::check::Finding;
using padshelf::check::Severity;

constexpr const char* kBase = "https://cdn.example/catalogue/config.json";

// The parts of a finding a row names: code, list, line, field or column, suggestion, error or not.
using Brief = std::tuple<std::string, std::string, int, int, std::string, bool>;

// Field and column share one slot, and a non-zero field wins. The 7 of an unknown-video-kind row
// is a field, while the 3 of the NotJson row is a column, because that finding has no field.
// Message and fix are left out, so rewording them does not break the tables.
Brief BriefOf(const Finding& f) {
  return {f.code, f.list, f.line, f.field ? f.field : f.column, f.suggestion, f.severity == Severity::Error};
}

// The json type sorts object keys and dump() writes a single line, so neither the order of a row's
// keys nor the layout of its source reaches the checker. A finding's line above 1 therefore counts
// lines inside a key's text, not lines of the document.
std::string Document(const nlohmann::json& entries) { return nlohmann::json{{"entries", entries}}.dump(); }

// A cross-promotion text inside a document.
std::string Cross(const std::string& text) { return Document({{"cross_promotion", text}}); }

// An empty findings list means the document must come out clean.
struct DocumentCase {
  const char* name;
  std::string body;
  std::vector<Brief> findings;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. It prints the row's name in place of the raw bytes of the struct.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

const DocumentCase kDocuments[] = {
    {"CleanDocument",
     Document({{"version", "1.0"}, {"monedasRewardShop", 200}, {"listaAppsNew", ""}, {"order", "a b"}}),
     {}},
    {"NotJson", "{\n  \"entries\": {\n    \"version\": \"1\",\n  }\n}", {{"doc-json", "", 4, 3, "", true}}},
    {"NotAnObject", "[1, 2]", {{"doc-not-object", "", 0, 0, "", true}}},
    {"UnknownKeyNearAKnownOne",
     Document({{"listaAppNew", ""}}),
     {{"unknown-key", "listaAppNew", 0, 0, "listaAppsNew", false}}},
    {"UnknownKeyFarFromAll", Document({{"banner", "x"}}), {{"unknown-key", "banner", 0, 0, "", false}}},
    {"NumberKeyWithAText",
     Document({{"monedasRewardShop", "lots"}}),
     {{"value-type", "monedasRewardShop", 0, 0, "", true}}},
    {"NumberKeyWithANumberAsText",
     Document({{"monedasRewardShop", "12"}}),
     {{"value-type", "monedasRewardShop", 0, 0, "", false}}},
    {"NumberKeyWithAFraction",
     Document({{"minimoValorar", 2.9}}),
     {{"value-type", "minimoValorar", 0, 0, "", false}}},
    {"NumberKeyBeyond32Bits",
     Document({{"precioCorazones", 5000000000}}),
     {{"value-type", "precioCorazones", 0, 0, "", true}}},
    {"NumberKeyWithABoolean",
     Document({{"activarBotonShop", true}}),
     {{"value-type", "activarBotonShop", 0, 0, "", true}}},
    {"TextKeyWithANumber", Document({{"version", 2}}), {{"value-type", "version", 0, 0, "", false}}},
    {"ArrayValueRefusesTheDocument",
     Document({{"order", {"a", "b"}}, {"version", "1"}}),
     {{"value-rejected", "order", 0, 0, "", true}}},
    {"NullValueRefusesTheDocument",
     Document({{"test", nullptr}}),
     {{"value-rejected", "test", 0, 0, "", true}}},
    {"PlainObjectOfKeys",
     nlohmann::json{{"version", "1"}, {"urlUpdate", "market://details?id=x"}}.dump(),
     {{"link-scheme", "urlUpdate", 0, 0, "", true}}},
    {"ListsAreCheckedPerKey",
     Document({{"listaVrNew", "V1,a,b,https://s.example/v,v.png,Acción,PEGI_3,4,PAY,VR,TRUE\n"},
               {"listaVideosGamepad", "VG1,t,https://v.example/1,id,t.png,d,GAMEPAD"}}),
     {{"trailing-separator", "listaVrNew", 2, 0, "", false},
      {"unknown-video-kind", "listaVideosGamepad", 1, 7, "", false}}},
    {"IdentifiersAreSharedByTheThreeCatalogueLists",
     Document({{"listaAppsNew", "X1,a,b,https://s.example/a,a.png,Acción,PEGI_3,4,PAY,JUEGO,FALSE"},
               {"listaEmulatorsNew",
                "X1,e,b,https://s.example/e,e.png,Herramientas,PEGI_3,4,PAY,EMULATOR,FALSE"}}),
     {{"duplicate-id", "listaEmulatorsNew", 1, 1, "", false}}},
    {"CrossPromotionNotJson",
     Cross("{\"crossItems\": [\n {\"game\": \"a\",}]}"),
     {{"cross-json", "cross_promotion", 2, 15, "", true}}},
    {"CrossPromotionNotAnObject", Cross("[]"), {{"cross-json", "cross_promotion", 0, 0, "", true}}},
    {"CrossPromotionWithoutItems",
     Cross("{\"crossitems\": []}"),
     {{"cross-missing-items", "cross_promotion", 0, 0, "crossItems", false}}},
    {"CrossPromotionItemsNotAnArray",
     Cross("{\"crossItems\": {}}"),
     {{"cross-wrong-type", "cross_promotion", 0, 0, "", true}}},
    {"CrossPromotionGameNotAnObject",
     Cross("{\"crossItems\": [7]}"),
     {{"cross-wrong-type", "cross_promotion", 1, 0, "", true}}},
    {"CrossPromotionMemberMisspeltIsOneFinding",
     Cross(R"({"crossItems": [{"game": "a", "urlPlayStore": "https://s.example/a", "urlicon": "a.png"}]})"),
     {{"cross-member-name", "cross_promotion", 1, 0, "urlIcon", false}}},
    {"CrossPromotionMemberMisspeltAndAnotherMissing",
     Cross(R"({"crossItems": [{"gam": "a", "urlIcon": "a.png"}]})"),
     {{"cross-member-name", "cross_promotion", 1, 0, "game", false},
      {"cross-missing-member", "cross_promotion", 1, 0, "", false}}},
    {"CrossPromotionMemberOfTheWrongType",
     Cross(R"({"crossItems": [{"game": 1, "urlIcon": "a.png", "urlPlayStore": "https://s.example/a"}]})"),
     {{"cross-wrong-type", "cross_promotion", 1, 0, "", true}}},
    {"CrossPromotionLinks",
     Cross(R"({"crossItems": [{"game": "a", "urlIcon": "ftp://x/a.png", "urlPlayStore": "a.html"}]})"),
     {{"link-scheme", "cross_promotion", 1, 0, "", true},
      {"link-scheme", "cross_promotion", 1, 0, "", true}}},
};

class DocumentTest : public testing::TestWithParam<DocumentCase> {};

// The whole vectors are compared, so an extra, missing or reordered finding fails the row. The
// text report is printed on failure because the briefs lack the messages.
TEST_P(DocumentTest, ReportsExactlyTheseFindings) {
  const DocumentCase& c = GetParam();
  const auto result = CheckDocument(c.body, "config.json", kBase);
  std::vector<Brief> found;
  for (const Finding& f : result.report.findings) found.push_back(BriefOf(f));
  EXPECT_EQ(found, c.findings) << padshelf::check::TextReport(result.report);
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentTest, testing::ValuesIn(kDocuments), padshelf_test::CaseNamer());

// Bytes around the JSON value: what the app's document reader makes of them, and what the check says.
struct StrayBytesCase {
  const char* name;
  std::string body;
  std::vector<Brief> findings;
  bool appAccepts;  // the app's own document reader takes it
};

void PrintTo(const StrayBytesCase& c, std::ostream* os) { *os << c.name; }

const std::string kSmall = Document({{"version", "1"}});  // 27 bytes on one line

// The opening and closing parts may be longer than one character: two levels of "[" and "]" give
// "[[]]", and one level of "{\"a\":" and "}" around "1" gives {"a":1}.
std::string Nested(int levels, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += inner;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

using namespace std::string_literals;

// The s suffix keeps the NUL bytes; a plain literal turned into a string would end at the first
// one. The depth rows pin a limit of 64 levels: the document and its entries object take two, so
// 62 arrays below them reach 64 and only the value is rejected, while 63 make 65 and are too deep.
// 100000 arrays left open are a syntax error at column 100001, just past the end, not a depth
// finding. An error need not mean that the app refuses: the last row is too deep beside the
// entries, yet the app takes it.
const StrayBytesCase kStrayBytes[] = {
    {"WhitespaceAfterTheValueIsClean", kSmall + " \n\t\r\n", {}, true},
    // The app's parser takes a NUL byte for the end of the text and ignores what follows it.
    {"NulAfterTheValue", kSmall + "\0junk"s, {{"doc-nul", "", 1, 28, "", false}}, true},
    {"NulAfterANewline", kSmall + "\n\0"s, {{"doc-nul", "", 2, 1, "", false}}, true},
    {"NulBeforeASecondDocument", kSmall + "\0"s + kSmall, {{"doc-nul", "", 1, 28, "", false}}, true},
    {"NulInsideAText", "{\"entries\": {\"version\": \"1\0\"}}"s, {{"doc-nul", "", 1, 27, "", true}}, false},
    {"NulBetweenTokens", "{\"entries\":\0{}}"s, {{"doc-nul", "", 1, 12, "", true}}, false},
    {"NulFirst", "\0{}"s, {{"doc-nul", "", 1, 1, "", true}}, false},
    {"WordAfterTheValue", kSmall + " junk", {{"doc-trailing-data", "", 1, 29, "", true}}, false},
    {"NumberAfterTheValue", kSmall + " 123", {{"doc-trailing-data", "", 1, 29, "", true}}, false},
    {"TextAfterTheValue", kSmall + " \"a b c\"", {{"doc-trailing-data", "", 1, 29, "", true}}, false},
    {"SecondDocument", kSmall + "\n" + kSmall, {{"doc-trailing-data", "", 2, 1, "", true}}, false},
    {"DataThenNul", kSmall + "x\0"s, {{"doc-trailing-data", "", 1, 28, "", true}}, false},
    {"OpenBraces", "{{{{{{{{", {{"doc-json", "", 1, 2, "", true}}, false},
    {"UnclosedArrays", std::string(100000, '['), {{"doc-json", "", 1, 100001, "", true}}, false},
    {"DeepArrays", Nested(100000, "[", "]"), {{"doc-too-deep", "", 0, 0, "", true}}, false},
    {"DeepValueUnderEntries",
     "{\"entries\": {\"order\": " + Nested(63, "[", "]") + "}}",
     {{"doc-too-deep", "", 0, 0, "", true}},
     false},
    {"ValueAtTheDepthLimit",
     "{\"entries\": {\"order\": " + Nested(62, "[", "]") + "}}",
     {{"value-rejected", "order", 0, 0, "", true}},
     false},
    {"DeepMemberBesideEntries",
     "{\"entries\": {\"version\": \"1\"}, \"notes\": " + Nested(64, "{\"a\":", "}", "1") + "}",
     {{"doc-too-deep", "", 0, 0, "", true}},
     true},
};

class StrayBytesTest : public testing::TestWithParam<StrayBytesCase> {};

// The same bytes go through the checker and through the app's own parser, so a change in what the
// app accepts shows up here even when the checker's findings stay the same.
TEST_P(StrayBytesTest, AreReportedAsTheAppReadsThem) {
  const StrayBytesCase& c = GetParam();
  const auto result = CheckDocument(c.body, "config.json", kBase);
  std::vector<Brief> found;
  for (const Finding& f : result.report.findings) found.push_back(BriefOf(f));
  EXPECT_EQ(found, c.findings) << padshelf::check::TextReport(result.report);
  EXPECT_EQ(platform::ParseRemoteConfigDocument(c.body, "config.json").has_value(), c.appAccepts);
}

INSTANTIATE_TEST_SUITE_P(Documents, StrayBytesTest, testing::ValuesIn(kStrayBytes),
                         padshelf_test::CaseNamer());

// Offsets count from 0 and columns from 1, so the NUL after the 27 bytes of kSmall is offset 27
// but column 28. In the second document the two line feeds move the junk to offset 29 and are not
// counted among its 4 bytes.
TEST(StrayBytesTest, NamesTheByteOffsetAndWhatTheAppDoes) {
  const auto nul = CheckDocument(kSmall + "\0junk"s, "config.json", kBase);
  // An assertion that stops the test is needed here, as the next lines index the first finding.
  ASSERT_EQ(nul.report.findings.size(), 1u);
  EXPECT_THAT(nul.report.findings[0].message, testing::HasSubstr("byte offset 27"));
  EXPECT_THAT(nul.report.findings[0].message, testing::HasSubstr("ignores it and the 4 bytes after it"));
  const auto junk = CheckDocument(kSmall + "\n\njunk", "config.json", kBase);
  ASSERT_EQ(junk.report.findings.size(), 1u);
  EXPECT_THAT(junk.report.findings[0].message, testing::HasSubstr("4 bytes from byte offset 29"));
  EXPECT_THAT(junk.report.findings[0].message, testing::HasSubstr("refuses the whole document"));
}

// The path is built from the source directory, so the working directory of the test run does not
// matter. Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty
// string and no error here; the comparisons of the caller then fail.
std::string ReadSample() {
  std::ifstream in(PADSHELF_SOURCE_DIR "/assets/sample/config.json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The bundled sample document has no error. Its warnings are its edge cases, kept on purpose for the
// app's own tests (an English category, ratings 10 and 9.5, an unknown age code and price kind, a
// VR flag and a video kind in lower case, a twelfth field, a promoted game without an icon).
TEST(SampleDocumentTest, HasNoErrorAndOnlyItsDeliberateEdgeCases) {
  const auto result =
      CheckDocument(ReadSample(), "config.json", "file://" PADSHELF_SOURCE_DIR "/assets/sample/config.json");
  std::vector<Brief> found;
  for (const Finding& f : result.report.findings) found.push_back(BriefOf(f));
  const std::vector<Brief> expected = {
      {"unknown-price-kind", "listaAppsNew", 18, 9, "", false},
      {"unknown-vr-flag", "listaAppsNew", 18, 11, "TRUE", false},
      {"rating-text-order", "listaAppsNew", 24, 8, "", false},
      {"unknown-age-code", "listaAppsNew", 42, 7, "", false},
      {"extra-fields", "listaAppsNew", 43, 12, "", false},
      {"unknown-category", "listaAppsNew", 44, 6, "", false},
      {"unknown-category", "listaAppsNew", 45, 6, "Acción", false},
      {"unknown-video-kind", "listaVideosGamepad", 8, 7, "GAMEPAD_VIDEO", false},
      {"cross-missing-member", "cross_promotion", 5, 0, "", false},
  };
  EXPECT_EQ(found, expected) << padshelf::check::TextReport(result.report);
  // Nine warnings and no error still leave the status at 0.
  EXPECT_EQ(result.report.ExitStatus(false), 0);
  // Adding or removing sample records means changing these counts too.
  EXPECT_EQ(result.lists.games.size(), 62u);
  EXPECT_EQ(result.lists.videos.size(), 13u);
  EXPECT_EQ(result.crossGames.size(), 5u);
}

TEST(JsonReportTest, HasAStableShape) {
  const std::string path = testing::TempDir() + "/json-shape.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tool opens it.
  std::ofstream(path) << Document({{"banner", "x"}, {"monedasRewardShop", "lots"}});
  std::ostringstream out, err;
  const int status = padshelf::check::RunTool({"--json", "--strict", path}, out, err);
  EXPECT_EQ(status, 2);
  // An ordered parse keeps the members as the tool wrote them; the default json type would sort
  // them by name and hide a change of order.
  const auto report = nlohmann::ordered_json::parse(out.str());
  std::vector<std::string> members;
  for (const auto& [key, value] : report.items()) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{"source", "findings", "errors", "warnings", "exit"}));
  EXPECT_EQ(report["source"], path);
  EXPECT_EQ(report["errors"], 1);
  EXPECT_EQ(report["warnings"], 1);
  EXPECT_EQ(report["exit"], 2);
  ASSERT_EQ(report["findings"].size(), 2u);
  const auto& first = report["findings"][0];
  // The unknown "banner" key has no line, field or suggestion, yet all ten members must be there:
  // readers of the report can rely on zero or empty values instead of absent members.
  std::vector<std::string> fields;
  for (const auto& [key, value] : first.items()) fields.push_back(key);
  EXPECT_EQ(fields, (std::vector<std::string>{"severity", "code", "list", "line", "field", "column",
                                              "message", "fix", "suggestion", "fixable"}));
  EXPECT_EQ(first["severity"], "warning");
  EXPECT_EQ(first["code"], "unknown-key");
  EXPECT_EQ(first["list"], "banner");
  EXPECT_TRUE(first["line"].is_number_integer());
  EXPECT_EQ(report["findings"][1]["severity"], "error");
}

}  // namespace
