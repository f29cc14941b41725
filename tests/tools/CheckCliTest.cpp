// padshelf-check's command line as a maker runs it: exit statuses, a document read from an http
// address, and --fetch against pictures served by a local HTTP server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/CaseNames.h"
#include "support/LocalHttpServer.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;

std::string Game(const std::string& id, const std::string& icon, const std::string& extra = "") {
  return id + ",Game " + id + ",com.example." + id + ",https://play.example/" + id + "," + icon +
         ",Acción,PEGI_3,4.5,FREE,JUEGO,FALSE" + extra;
}

std::string Document(const std::string& games) {
  return nlohmann::json{{"entries", {{"version", "1.0"}, {"listaAppsNew", games}}}}.dump();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

padshelf_test::RunResult Check(const std::vector<std::string>& args) {
  return padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, args, {}, std::chrono::seconds(60));
}

struct StatusCase {
  const char* name;
  std::string document;  // written to the input file; empty: no file
  std::vector<std::string> options;
  int status;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

const StatusCase kStatuses[] = {
    {"CleanIsZero", Document(Game("G1", "icons/g1.png")), {}, 0},
    {"CleanIsZeroWhenStrict", Document(Game("G1", "icons/g1.png")), {"--strict"}, 0},
    {"WarningsAloneAreZero", Document(Game("G1", "icons/g1.png", ",extra")), {}, 0},
    {"WarningsAreOneWhenStrict", Document(Game("G1", "icons/g1.png", ",extra")), {"--strict"}, 1},
    {"ErrorsAreTwo", Document(Game("G1", "ftp://x/g1.png")), {}, 2},
    {"ErrorsAreTwoWhenStrict", Document(Game("G1", "ftp://x/g1.png", ",extra")), {"--strict", "--json"}, 2},
    {"ASingleListText", Game("G1", "icons/g1.png") + "\n", {"--list", "games", "--strict"}, 1},
    {"AMissingFileIsAnError", "", {}, 2},
    {"AnUnknownOptionIsBadUsage", Document(""), {"--colour"}, 64},
    {"AnUnknownListKindIsBadUsage", Document(""), {"--list", "apps"}, 64},
    {"PreviewKeepsTheStatus", Document(Game("G1", "ftp://x/g1.png")), {"--preview"}, 2},
};

class ExitStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatusTest, FollowsTheFindings) {
  const StatusCase& c = GetParam();
  padshelf_test::TempDir dir("padshelf-check-cli");
  const auto input = dir.path() / "config.json";
  if (!c.document.empty()) std::ofstream(input, std::ios::binary) << c.document;
  std::vector<std::string> args = c.options;
  args.push_back(input.string());
  const auto run = Check(args);
  EXPECT_EQ(run.status, c.status) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Cli, ExitStatusTest, testing::ValuesIn(kStatuses), padshelf_test::CaseNamer());

class ServedDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    png_ = ReadFile(PADSHELF_SOURCE_DIR "/assets/sample/icons/cubeshift.png");
    ASSERT_FALSE(png_.empty());
  }
  padshelf_test::LocalHttpServer server_;
  std::string png_;
};

TEST_F(ServedDocumentTest, ReadsTheDocumentAtAnAddressAndResolvesAgainstIt) {
  const std::string body = Document(Game("G1", "icons/g1.png") + "\n" + Game("G2", "http://[bad/g2.png"));
  server_.Get("/cat/config.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  server_.Get("/gone.json", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server_.Start();
  const auto run = Check({server_.Url("/cat/config.json")});
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_THAT(run.output, HasSubstr(server_.Url("/cat/config.json") + ":listaAppsNew:2:5: error:"));
  EXPECT_THAT(run.output, HasSubstr("[link-unresolved]"));
  EXPECT_THAT(run.output, testing::Not(HasSubstr(":1:5:")));

  const auto gone = Check({server_.Url("/gone.json")});
  EXPECT_EQ(gone.status, 2);
  EXPECT_THAT(gone.output, HasSubstr("HTTP 404"));
  EXPECT_THAT(gone.output, HasSubstr("[doc-unreadable]"));
}

TEST_F(ServedDocumentTest, FetchReportsPicturesThatAreMissingOrNotPictures) {
  server_.Get("/cat/icons/ok.png",
              [&](const httplib::Request&, httplib::Response& res) { res.set_content(png_, "image/png"); });
  server_.Get("/cat/icons/page.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not found</html>", "text/html");
  });
  server_.Get("/cat/icons/missing.png",
              [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  const std::string body = Document(Game("G1", "icons/ok.png") + "\n" + Game("G2", "icons/missing.png") +
                                    "\n" + Game("G3", "icons/page.png") + "\n" + Game("G4", "icons/ok.png"));
  server_.Get("/cat/config.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  server_.Start();
  const auto run = Check({"--fetch", server_.Url("/cat/config.json")});
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_THAT(run.output, HasSubstr(":listaAppsNew:2:5: error: the picture link \"icons/missing.png\""));
  EXPECT_THAT(run.output, HasSubstr("HTTP 404"));
  EXPECT_THAT(run.output, HasSubstr(":listaAppsNew:3:5: error: the picture link \"icons/page.png\""));
  EXPECT_THAT(run.output, HasSubstr("[picture-not-image]"));
  EXPECT_THAT(run.output, testing::Not(HasSubstr(":listaAppsNew:1:5:")));
  EXPECT_THAT(run.output, HasSubstr("check: fetched 3 of 3 pictures, 2 failed"));  // one transfer per link
}

TEST_F(ServedDocumentTest, FetchKeepsToTheParallelCapOfTheDownloadService) {
  std::atomic<int> inFlight{0}, most{0};
  server_.Get(R"(/cat/icons/(\d+)\.png)", [&](const httplib::Request&, httplib::Response& res) {
    const int now = ++inFlight;
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    --inFlight;
    res.set_content(png_, "image/png");
  });
  std::string games;
  for (int i = 0; i < 24; ++i)
    games += (i ? "\n" : "") + Game("G" + std::to_string(i), "icons/" + std::to_string(i) + ".png");
  const std::string body = Document(games);
  server_.Get("/cat/config.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  server_.Start();
  const auto run = Check({"--fetch", server_.Url("/cat/config.json")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_LE(most.load(), 8);
  EXPECT_GT(most.load(), 1);
}

}  // namespace
