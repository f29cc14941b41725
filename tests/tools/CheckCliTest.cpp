// padshelf-check's command line as a maker runs it: exit statuses, the size cap on files, standard
// input and downloads, a document read from an http address, and --fetch against pictures served by a
// local HTTP server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "platform/CurlHttp.h"
#include "platform/HttpRemoteConfig.h"
#include "support/CaseNames.h"
#include "support/LocalHttpServer.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;

// Runs the padshelf-check binary as a child process and judges it by its exit status and the text
// it prints. Game and Document build the input: a record has eleven comma-separated fields with
// the icon fifth, which is why expected positions read like 2:5, record 2, field 5. The input then
// reaches the tool as a file, on standard input or from a local HTTP server. Most tests go through
// Check; the size cap tests use CheckWithLittleMemory, which also limits the child's address
// space. Output holds stdout and stderr together, so tests look for substrings, and Found cuts the
// JSON report out of it.
std::string Game(const std::string& id, const std::string& icon, const std::string& extra = "") {
  return id + ",Game " + id + ",com.example." + id + ",https://play.example/" + id + "," + icon +
         ",Acción,PEGI_3,4.5,FREE,JUEGO,FALSE" + extra;
}

// Several records go in as one string joined by newlines; dump escapes those, so the list stays a
// single JSON string value.
std::string Document(const std::string& games) {
  return nlohmann::json{{"entries", {{"version", "1.0"}, {"listaAppsNew", games}}}}.dump();
}

// A file that cannot be opened gives an empty string, not an error, so a caller that depends on
// the content has to check for that.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// After 60 seconds the child is killed and the status is -1, which matches none of the statuses
// expected here.
padshelf_test::RunResult Check(const std::vector<std::string>& args) {
  return padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, args, {}, std::chrono::seconds(60));
}

struct StatusCase {
  const char* name;
  std::string document;  // written to the input file; empty: no file
  std::vector<std::string> options;
  int status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatusCase. Failures then show the case's name in place of its bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// The extra twelfth field gives a warning and the ftp icon an error. A warning turns into status 1
// only with --strict, an error gives 2 either way, and bad usage gives 64. The bad usage cases
// still write a document, so a missing file cannot be what fails them.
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
  // Without a document the path is still passed below, so the tool meets a name that does not
  // exist.
  if (!c.document.empty()) std::ofstream(input, std::ios::binary) << c.document;
  std::vector<std::string> args = c.options;
  args.push_back(input.string());
  const auto run = Check(args);
  EXPECT_EQ(run.status, c.status) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Cli, ExitStatusTest, testing::ValuesIn(kStatuses), padshelf_test::CaseNamer());

// Taken from the app's own settings, 33554432 bytes. The texts expected in kCaps spell the numbers
// out, so a new cap means new texts there. It is defined above that table because the table's
// initialisers read it.
const std::size_t kCap = platform::HttpRemoteConfigSettings{}.maxBytes;

// Runs padshelf-check with standard input from `input` (-1: none) and, outside AddressSanitizer
// builds, an address space of 1 GiB, so reading a larger input whole ends in std::bad_alloc.
padshelf_test::RunResult CheckWithLittleMemory(const std::vector<std::string>& args, int input,
                                               const std::filesystem::path& log) {
  // The arguments are laid out before the fork. The endless writer's thread may be running then,
  // and a child forked from a threaded process should not allocate memory before exec.
  std::vector<std::string> all{PADSHELF_CHECK_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // O_CLOEXEC closes the original descriptors at exec. The copies made by dup2 do not carry the
  // flag, so the tool keeps them as its 0, 1 and 2.
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  padshelf_test::RunResult result;
  const pid_t pid = ::fork();
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    // Soft and hard limit are both 1073741824 bytes: ample for an input at the 32 MiB cap, far too
    // little for one of 5 GiB.
    const rlimit limit{1ul << 30, 1ul << 30};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    ::dup2(input >= 0 ? input : none, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(none);
  // Takes ownership of `input`. For a pipe this close is essential: while the parent held the read
  // end, the writer would block on a full pipe instead of getting EPIPE, and the caller's join
  // would not return.
  if (input >= 0) ::close(input);
  int status = 0;
  bool killed = false;
  // A guard against a child that never ends, not a measure: it has minutes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // waitpid returns 0 while the child runs. A failed fork leaves pid at -1, which skips the loop
  // and keeps the result's status at -1.
  while (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal, such as the abort after an uncaught exception, keeps status -1 and
  // so differs from each status in kCaps.
  if (pid > 0 && !killed && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.output = ReadFile(log);
  return result;
}

// How the input reaches the tool.
enum class Feed { Path, StdinFile, EndlessPipe };

struct CapCase {
  const char* name;
  Feed feed;
  std::string start;   // the first bytes of the file
  // With `end` set the file is longer than this: size kCap / 2 with '[' and ']' writes 16777216 of
  // each, which together make exactly the cap.
  std::uint64_t size;  // up to here the rest is a hole of zeros, or `fill`
  char fill;           // 0: a sparse file; else this byte, written out
  char end;            // 0: nothing; else as many of it follow as `fill` filled
  std::vector<std::string> expected;
  int status;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

const std::string kEmpty = R"({"entries": {}})";

// The cases sit on both sides of the limit: a file of 33554432 bytes is read and its zeros
// reported as a warning, one of 33554433 is refused. For a file the message gives the exact size,
// 5 * 2^30 = 5368709120. For the pipe it can only say "at least", one byte past the cap.
const CapCase kCaps[] = {
    {"FiveGigabyteFileIsNotRead",
     Feed::Path,
     kEmpty,
     5ull << 30,
     0,
     0,
     {"error: the document is larger than 32 MiB (5368709120 bytes)", "[doc-too-large]"},
     2},
    {"FiveGigabyteFileOnStandardInput",
     Feed::StdinFile,
     kEmpty,
     5ull << 30,
     0,
     0,
     {"<stdin>: error: the document is larger than 32 MiB (5368709120 bytes)", "[doc-too-large]"},
     2},
    {"EndlessPipeStopsAfterTheCap",
     Feed::EndlessPipe,
     "",
     0,
     0,
     0,
     {"<stdin>: error: the document is larger than 32 MiB (at least 33554433 bytes)", "[doc-too-large]"},
     2},
    {"FileOfExactlyTheCapIsRead", Feed::Path, kEmpty, kCap, 0, 0, {"[doc-nul]", ": 0 errors, 1 warning"}, 0},
    {"FileOneByteOverTheCap", Feed::Path, kEmpty, kCap + 1, 0, 0, {"(33554433 bytes)", "[doc-too-large]"}, 2},
    {"UnclosedArraysOfTheCap", Feed::Path, "", kCap, '[', 0, {"[doc-json]", "unexpected end of input"}, 2},
    {"DeepArraysOfTheCap", Feed::StdinFile, "", kCap / 2, '[', ']', {"[doc-too-deep]", "16777216 levels"}, 2},
};

class InputCapTest : public testing::TestWithParam<CapCase> {};

TEST_P(InputCapTest, RefusesCleanlyWithoutReadingTheWholeInput) {
  const CapCase& c = GetParam();
  ::signal(SIGPIPE, SIG_IGN);  // the endless writer learns of the end from EPIPE
  padshelf_test::TempDir dir("padshelf-check-cap");
  const auto input = dir.path() / "config.json";
  if (c.feed != Feed::EndlessPipe) {
    std::ofstream(input, std::ios::binary) << c.start;
    if (c.fill) {
      std::ofstream out(input, std::ios::binary | std::ios::app);
      // `size` counts the start too, so only the remainder is filled.
      const std::size_t count = static_cast<std::size_t>(c.size - c.start.size());
      out << std::string(count, c.fill);
      if (c.end) out << std::string(count, c.end);
    } else {
      // Extending the file this way writes no data, so on a file system with sparse files the 5
      // GiB case takes almost no time or disk space.
      std::filesystem::resize_file(input, c.size);
    }
  }
  std::thread writer;
  int stdinFd = -1;
  if (c.feed == Feed::StdinFile) stdinFd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (c.feed == Feed::EndlessPipe) {
    int ends[2];
    // O_CLOEXEC keeps the raw ends out of the tool, which reads through its descriptor 0 alone.
    // The assertion comes before the thread starts, since returning with a joinable thread would
    // terminate the process.
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    stdinFd = ends[0];
    // The descriptor is captured by value because `ends` goes out of scope while the thread runs.
    // Writing stops when the last read end is closed.
    writer = std::thread([fd = ends[1]] {
      const std::string chunk(1 << 16, '{');
      while (::write(fd, chunk.data(), chunk.size()) > 0) {
      }
      ::close(fd);
    });
  }
  // A lone "-" makes the tool read standard input. In the Path case stdinFd is still -1, so the
  // child gets /dev/null there.
  const auto run =
      CheckWithLittleMemory({c.feed == Feed::Path ? input.string() : "-"}, stdinFd, dir.path() / "out.log");
  // By now the child has ended and the parent's read end is closed, so the writer's next write
  // fails and the join returns.
  if (writer.joinable()) writer.join();
  EXPECT_EQ(run.status, c.status) << run.output.substr(0, 2000);
  for (const std::string& text : c.expected)
    EXPECT_THAT(run.output, HasSubstr(text)) << run.output.substr(0, 2000);
  // An uncaught std::bad_alloc would print its name, so this shows that the input was refused for
  // its size and not because memory ran out.
  EXPECT_THAT(run.output, testing::Not(HasSubstr("bad_alloc")));
}

INSTANTIATE_TEST_SUITE_P(Cli, InputCapTest, testing::ValuesIn(kCaps), padshelf_test::CaseNamer());

class ServedDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    png_ = ReadFile(PADSHELF_SOURCE_DIR "/assets/sample/icons/cubeshift.png");
    // Without this check a missing sample would be served as an empty picture and fail the fetch
    // tests in a misleading way.
    ASSERT_FALSE(png_.empty());
  }
  padshelf_test::LocalHttpServer server_;
  std::string png_;
};

TEST_F(ServedDocumentTest, ReadsTheDocumentAtAnAddressAndResolvesAgainstIt) {
  // The first icon is relative and resolves against the document's address, so record 1 must give
  // no finding. The second has an unclosed bracket in its host and cannot be resolved, which
  // accounts for status 2.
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

TEST_F(ServedDocumentTest, StopsADownloadOnceItPassesTheCap) {
  // One answer that never ends and names no length, one whose length is over the cap.
  server_.Get("/endless.json", [](const httplib::Request&, httplib::Response& res) {
    // Only the first byte is a brace and the rest is white space, so the text is an unfinished
    // object but not yet invalid JSON at whatever point it is cut. The result of write is passed
    // on so that the provider ends once the client hangs up.
    res.set_chunked_content_provider("application/json", [](std::size_t offset, httplib::DataSink& sink) {
      std::string chunk(1 << 16, ' ');
      if (offset == 0) chunk[0] = '{';
      return sink.write(chunk.data(), chunk.size());
    });
  });
  // 33554432 + 1048576 = 34603008 bytes, the number the message is expected to name.
  const std::size_t declared = kCap + (1 << 20);
  server_.Get("/long.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(declared, "application/json",
                             [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               // A provider may not write more than the `length` still due, so the
                               // last chunk can be shorter than 65536 bytes.
                               const std::string chunk(std::min<std::size_t>(length, 1 << 16), ' ');
                               (void)offset;
                               return sink.write(chunk.data(), chunk.size());
                             });
  });
  server_.Start();
  const auto endless = Check({server_.Url("/endless.json")});
  EXPECT_EQ(endless.status, 2) << endless.output;
  // The number is left open here, as it depends on how much had arrived when the tool stopped.
  EXPECT_THAT(endless.output, HasSubstr("error: the document is larger than 32 MiB (at least "));
  EXPECT_THAT(endless.output, HasSubstr("[doc-too-large]"));
  const auto long_ = Check({server_.Url("/long.json")});
  EXPECT_EQ(long_.status, 2) << long_.output;
  EXPECT_THAT(long_.output, HasSubstr("the document is larger than 32 MiB (at least " +
                                      std::to_string(declared) + " bytes)"));
  EXPECT_THAT(long_.output, HasSubstr("[doc-too-large]"));
}

TEST_F(ServedDocumentTest, FetchReportsPicturesThatAreMissingOrNotPictures) {
  server_.Get("/cat/icons/ok.png",
              [&](const httplib::Request&, httplib::Response& res) { res.set_content(png_, "image/png"); });
  // Answers with success and HTML under a .png name, so the content is what fails and not the HTTP
  // status.
  server_.Get("/cat/icons/page.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not found</html>", "text/html");
  });
  server_.Get("/cat/icons/missing.png",
              [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  // G1 and G4 share one icon, so four records make three transfers, of which the missing file and
  // the HTML page fail.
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

// One mistake gives one finding: --fetch downloads no picture of a record whose fields a stray comma
// shifted, nor a link the link checks report, so it adds a finding only for a picture that fails itself.
struct OneMistakeCase {
  const char* name;
  std::string games;                      // "{server}" stands for the server's address
  std::vector<std::string> found;         // "code line:field", without --fetch
  std::vector<std::string> foundFetched;  // the same with --fetch
};

void PrintTo(const OneMistakeCase& c, std::ostream* os) { *os << c.name; }

const std::string kGood = Game("G1", "icons/ok.png");

// A stray comma moves the fields after it one place on, so field 5 is no longer the icon. In the
// first case it becomes the store link on the test's own server, which has no such page: a tool
// that fetched it would add a second finding, and the comparison would fail.
const OneMistakeCase kOneMistake[] = {
    {"AStrayCommaInAName",
     kGood + "\nG2,Game, "
             "two,com.example.G2,{server}/cat/store/G2,icons/ok.png,Acción,PEGI_3,4.5,FREE,JUEGO,FALSE",
     {"stray-comma 2:2"},
     {"stray-comma 2:2"}},
    {"AStrayCommaInTheStoreLink",
     kGood + "\nG2,Game "
             "two,com.example.G2,{server}/cat/store?a=1,b=2,icons/ok.png,Acción,PEGI_3,4.5,FREE,JUEGO,FALSE",
     {"stray-comma 2:4"},
     {"stray-comma 2:4"}},
    {"AnFtpIcon",
     kGood + "\n" + Game("G2", "ftp://127.0.0.1/g2.png"),
     {"link-scheme 2:5"},
     {"link-scheme 2:5"}},
    {"AFileIcon",
     kGood + "\n" + Game("G2", "file:///etc/hostname"),
     {"link-scheme 2:5"},
     {"link-scheme 2:5"}},
    {"AnIconThatDoesNotParse",
     kGood + "\n" + Game("G2", "http://[bad/g2.png"),
     {"link-unresolved 2:5"},
     {"link-unresolved 2:5"}},
    {"AMissingPicture", kGood + "\n" + Game("G2", "icons/missing.png"), {}, {"picture-unreachable 2:5"}},
};

class OneMistakeTest : public testing::TestWithParam<OneMistakeCase> {
 protected:
  padshelf_test::LocalHttpServer server_;
};

std::vector<std::string> Found(const padshelf_test::RunResult& run) {
  // Keeps the order of the report, and the callers compare whole vectors, so a change in the order
  // of findings fails the test too.
  std::vector<std::string> found;
  // The report follows the progress lines of --fetch, which go to standard error.
  const std::size_t start = run.output.starts_with("{") ? 0 : run.output.find("\n{") + 1;
  // With no "\n{" in the output, npos + 1 wraps to 0 and the whole text is tried. For "check: x"
  // followed by a report on the next line, the newline is at 8 and the report starts at 9. Parsing
  // has exceptions off, so bad text comes back as discarded.
  const auto json =
      nlohmann::json::parse(run.output.substr(start, run.output.rfind('}') + 1 - start), nullptr, false);
  // The output becomes the only entry, so the comparison fails and prints what the tool wrote.
  if (json.is_discarded()) return {"unreadable report: " + run.output};
  for (const auto& f : json["findings"])
    found.push_back(f["code"].get<std::string>() + " " + std::to_string(f["line"].get<int>()) + ":" +
                    std::to_string(f["field"].get<int>()));
  return found;
}

TEST_P(OneMistakeTest, FetchAddsNoEchoOfAFindingAlreadyMade) {
  const OneMistakeCase& c = GetParam();
  const std::string png = ReadFile(PADSHELF_SOURCE_DIR "/assets/sample/icons/cubeshift.png");
  server_.Get("/cat/icons/ok.png",
              [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  // Filled in after Start, because the records contain the server's address. The handler holds a
  // reference and reads the text at request time, so it must be set before the first run.
  std::string body;
  server_.Get("/cat/config.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  server_.Start();
  std::string games = c.games;
  // Each pass replaces the eight characters of "{server}" and searches again from the beginning,
  // until no placeholder is left.
  for (std::size_t at; (at = games.find("{server}")) != std::string::npos;)
    games.replace(at, 8, server_.Url(""));
  body = Document(games);
  const auto plain =
      padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, {"--json", server_.Url("/cat/config.json")});
  EXPECT_EQ(Found(plain), c.found) << plain.output;
  const auto fetched =
      padshelf_test::RunBinary(PADSHELF_CHECK_BINARY, {"--json", "--fetch", server_.Url("/cat/config.json")});
  EXPECT_EQ(Found(fetched), c.foundFetched) << fetched.output;
}

INSTANTIATE_TEST_SUITE_P(Cli, OneMistakeTest, testing::ValuesIn(kOneMistake), padshelf_test::CaseNamer());

// The README and --help (from which the man page is written) describe the same command.
TEST(HelpTest, TheReadmeAndHelpGiveTheSameSynopsisAndOptions) {
  const auto help = Check({"--help"});
  ASSERT_EQ(help.status, 0);
  const std::string readme = ReadFile(PADSHELF_SOURCE_DIR "/tools/padshelf-check/README.md");
  // Gathers the distinct option names in a text, however often they occur. The pattern stops at
  // the first character that is not a lower-case letter, so a name with an inner hyphen would be
  // cut there.
  auto options = [](const std::string& text) {
    std::set<std::string> found;
    static const std::regex option("--[a-z]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
      found.insert(it->str());
    return found;
  };
  EXPECT_EQ(options(help.output), options(readme));
  // Equal sets could both lack an option or both be empty; the count rules that out and has to
  // change whenever an option is added or removed.
  EXPECT_EQ(options(help.output).size(), 10u);
  // The synopsis: the help's usage lines are the README's first code block.
  std::vector<std::string> usage;
  std::istringstream in(help.output);
  // Reads up to the first empty line and drops whatever precedes the command's name. Each of these
  // lines must contain the name, as substr throws when find returns npos.
  for (std::string line; std::getline(in, line) && !line.empty();)
    usage.push_back(line.substr(line.find("padshelf-check")));
  // Looks for a fence directly followed by a newline, so the README's first code block must carry
  // no language tag. The 4 skips the three backticks and the newline.
  const std::size_t block = readme.find("```\n") + 4;
  std::vector<std::string> synopsis;
  std::istringstream lines(readme.substr(block, readme.find("```", block) - block));
  for (std::string line; std::getline(lines, line);) synopsis.push_back(line);
  EXPECT_EQ(usage, synopsis);
}

// Beside a document read from a file, the pictures of every list are local files the fetch reads.
TEST(FetchFileTest, FetchReadsThePicturesOfEveryListBesideAFileDocument) {
  padshelf_test::TempDir dir("padshelf-check-fetch");
  std::filesystem::create_directory(dir.path() / "icons");
  std::ofstream(dir.path() / "icons" / "ok.png", std::ios::binary)
      << ReadFile(PADSHELF_SOURCE_DIR "/assets/sample/icons/cubeshift.png");
  const platform::HttpSettings limits;
  std::ofstream(dir.path() / "icons" / "huge.png", std::ios::binary).close();
  // One byte over the picture limit, made by extending an empty file so that no data has to be
  // written.
  std::filesystem::resize_file(dir.path() / "icons" / "huge.png", limits.maxBytes + 1);
  // Three lists with one picture each: one good, one absent, one too large. Together they give the
  // "3 of 3 pictures, 2 failed" expected at the end.
  const std::string body =
      nlohmann::json{
          {"entries",
           {{"listaAppsNew", Game("G1", "icons/ok.png")},
            {"listaVideosGamepad",
             "VG1,Pair a pad,https://video.example/pair,yt1,icons/gone.png,Hold,GAMEPAD_VIDEO"},
            {"cross_promotion",
             R"({"crossItems":[{"game":"G1","urlIcon":"icons/huge.png","urlPlayStore":"https://play.example/G1"}]})"}}}}
          .dump();
  std::ofstream(dir.path() / "config.json", std::ios::binary) << body;
  const auto run = Check({"--fetch", (dir.path() / "config.json").string()});
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_THAT(run.output, testing::Not(HasSubstr(":listaAppsNew:1:5:")));
  EXPECT_THAT(run.output, HasSubstr(":listaVideosGamepad:1:5: error: the picture link \"icons/gone.png\""));
  EXPECT_THAT(run.output, HasSubstr("cannot be downloaded ("));
  // The cross promotion list is JSON and not comma-separated text, so its position has an item
  // number but no field.
  EXPECT_THAT(run.output, HasSubstr(":cross_promotion:1: error: the picture link \"icons/huge.png\""));
  EXPECT_THAT(run.output, HasSubstr("answers with more than " + std::to_string(limits.maxBytes) + " bytes"));
  EXPECT_THAT(run.output, HasSubstr("check: fetched 3 of 3 pictures, 2 failed"));
}

TEST_F(ServedDocumentTest, FetchKeepsToTheParallelCapOfTheDownloadService) {
  // Atomic because the server can run handlers on several threads at once.
  std::atomic<int> inFlight{0}, most{0};
  server_.Get(R"(/cat/icons/(\d+)\.png)", [&](const httplib::Request&, httplib::Response& res) {
    const int now = ++inFlight;
    // Raises `most` to `now` without a lock. When another thread gets in first, the failed
    // exchange reloads `seen` and the test is repeated: with now 5 and `most` just set to 4, the
    // next round stores 5; had it been set to 6, the loop would end.
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    // Holds each request open long enough for others to overlap it; with instant answers the count
    // might not pass 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    --inFlight;
    res.set_content(png_, "image/png");
  });
  std::string games;
  for (int i = 0; i < 24; ++i) {
    if (i) games += '\n';
    // Each record needs a link of its own, since a repeated link is fetched only once. The 24
    // links are three times the allowed 8, enough to press against the cap.
    games += Game(std::string("G").append(std::to_string(i)), "icons/" + std::to_string(i) + ".png");
  }
  const std::string body = Document(games);
  server_.Get("/cat/config.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  server_.Start();
  const auto run = Check({"--fetch", server_.Url("/cat/config.json")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_LE(most.load(), 8);
  // The lower bound keeps a tool that downloads one picture at a time from passing.
  EXPECT_GT(most.load(), 1);
}

}  // namespace
