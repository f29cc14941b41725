// Tests of the desktop remote configuration service against a real HTTP server on 127.0.0.1 and
// real files, and of its test double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <climits>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "platform/HttpRemoteConfig.h"
#include "platform/testing/FakeRemoteConfig.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace padshelf_test {
namespace {

using namespace platform;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Clock = std::chrono::system_clock;

constexpr const char* kFirstDocument = R"({"entries": {"title": "Hola", "coins": 250, "shop": true}})";
// Against the first document this one changes "title" and "coins" and drops "shop", so a test can
// tell replaced values from merged ones.
constexpr const char* kSecondDocument = R"({"entries": {"title": "Adios", "coins": 300}})";

// A cpp-httplib server on 127.0.0.1 that serves one document as the test scripts it.
class DocumentServer {
 public:
  // What the server answers next. An empty etag, retryAfter or location sends no such header. The
  // With methods return the script itself, so they can be chained onto Serve within one
  // expression.
  struct Script {
    int status = 200;
    std::string body;
    std::string etag;
    std::string retryAfter;
    std::string location;
    std::chrono::milliseconds delay{0};  // held back this long, or until Release

    Script& WithStatus(int code) { return status = code, *this; }
    Script& WithEtag(std::string tag) { return etag = std::move(tag), *this; }
    Script& WithRetryAfter(std::string value) { return retryAfter = std::move(value), *this; }
    // Also sets the status to 302, so a later WithStatus in the same chain would undo the
    // redirect.
    Script& WithLocation(std::string link) { return status = 302, location = std::move(link), *this; }
    Script& WithDelay(std::chrono::milliseconds wait) { return delay = wait, *this; }
  };
  static Script Serve(std::string body) {
    Script script;
    script.body = std::move(body);
    return script;
  }

  DocumentServer() {
    server_.Get("/config.json", [this](const httplib::Request& request, httplib::Response& response) {
      Answer(request, response);
    });
    // The port is bound before the thread starts, so Url() is right as soon as the constructor
    // returns. The system picks a free port, which lets test runs share a machine.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits up to 5 s (500 times 10 ms) until the server is listening, so that the first fetch
    // does not race its start.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(10ms);
  }
  ~DocumentServer() { Stop(); }

  void Stop() {
    // Lets a test stop the server early and the destructor call Stop again without effect.
    if (!thread_.joinable()) return;
    // A handler may be held back by a script's delay; letting it go first keeps the join from
    // waiting that delay out.
    Release();
    server_.stop();
    thread_.join();
  }
  void Set(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
    // Clears an earlier Release, so the new script's delay holds again. The request counters run
    // on, which is why tests compare totals.
    released_ = false;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    // Notified after the lock is given up, so the woken handler does not run straight into a held
    // mutex.
    releasedChanged_.notify_all();
  }
  // The port is kept after Stop, so this still gives the old address, now with nobody listening.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.json"; }
  int requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int notModified() const {
    std::lock_guard lock(mutex_);
    return notModified_;
  }

 private:
  void Answer(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    // Counted before the delay, so a test can see that a request has arrived while its answer is
    // still held back.
    ++requests_;
    // A copy is needed because wait_for gives up the mutex while it waits, and Set may replace the
    // script in that time.
    const Script script = script_;
    // With a delay of zero this goes on at once; otherwise Release or the end of the delay lets
    // the answer out.
    releasedChanged_.wait_for(lock, script.delay, [this] { return released_; });
    // A matching tag is answered with 304 and no body, ahead of the scripted status, as a real
    // server does for an unchanged document.
    if (!script.etag.empty() && request.get_header_value("If-None-Match") == script.etag) {
      ++notModified_;
      response.status = 304;
      return;
    }
    response.status = script.status;
    if (!script.etag.empty()) response.set_header("ETag", script.etag);
    if (!script.retryAfter.empty()) response.set_header("Retry-After", script.retryAfter);
    if (!script.location.empty()) response.set_header("Location", script.location);
    response.set_content(script.body, "application/json");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards the script, the released flag and both counters, which the server's threads and the
  // test's thread share.
  mutable std::mutex mutex_;
  std::condition_variable releasedChanged_;
  Script script_;
  bool released_ = false;
  int requests_ = 0;
  int notModified_ = 0;
};

class HttpRemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    ASSERT_FALSE(temp_.path().empty()) << "no temporary folder";
    dataDir_ = temp_.path();
  }

  // The folder decides what is remembered: two objects on the same folder act as a restart, and
  // another folder gives a fresh installation.
  HttpRemoteConfigSettings Settings(const std::string& url, const std::string& folder = "data") const {
    HttpRemoteConfigSettings settings;
    settings.url = url;
    settings.dataDir = dataDir_ / folder;
    settings.connectTimeout = 2s;
    settings.totalTimeout = 5s;
    return settings;
  }
  std::unique_ptr<HttpRemoteConfig> Make(const std::string& url, const std::string& folder = "data") {
    return std::make_unique<HttpRemoteConfig>(Settings(url, folder), queue_);
  }

  // Runs the main loop's share of the work until the task settles (10 s at most).
  template <class T>
  engine::Task<T> Await(engine::Task<T> task) {
    // Tasks settle through the queue, and nothing else drains it here, so a test that waited
    // without Drain would not see its task finish. The limit turns a stuck task into a failure
    // instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
      queue_.Drain();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(task.IsDone()) << "task still pending after 10 s";
    return task;
  }
  void FetchAndActivate(RemoteConfig& config) {
    // An expiry of zero accepts no stored values as fresh enough, so the server is asked.
    const auto fetch = Await(config.Fetch(0s));
    ASSERT_TRUE(fetch.IsCompleted()) << fetch.error();
    ASSERT_TRUE(Await(config.Activate()).IsCompleted());
  }

  // Handed to each service made by Make. The services are locals of the tests, so they are gone
  // before the fixture destroys the queue.
  engine::MainThreadQueue queue_;
  DocumentServer server_;
  padshelf_test::TempDir temp_{"padshelf-remote-config"};
  fs::path dataDir_;
};

// A document of `spaces` blanks and an empty object; built in steps, as gcc 12 misreads the bounds of
// `std::string(n, ' ') + "{}"` under ThreadSanitizer's optimised build.
std::string Oversized(std::size_t spaces) {
  // Oversized(8192) is 8194 bytes of valid JSON, so under a limit of 4096 bytes its size is the
  // one reason to refuse it.
  std::string document(spaces, ' ');
  document.append("{}");
  return document;
}

TEST_F(HttpRemoteConfigTest, FetchedValuesAreReadOnceActivated) {
  server_.Set(DocumentServer::Serve(kFirstDocument));
  auto config = Make(server_.Url());
  EXPECT_EQ(config->Address(), server_.Url());
  // "title" is also in the served document while "lives" and "order" are not, so the checks below
  // show both a default being replaced and defaults shining through.
  const ConfigDefaults defaults{{"title", std::string("Hello")},
                                {"lives", std::int64_t{3}},
                                {"order", std::vector<std::string>{"a", "", "b"}}};
  ASSERT_TRUE(Await(config->SetDefaults(defaults)).IsCompleted());

  // Not awaited yet, so the two checks that follow see the fetch under way.
  const auto fetch = config->Fetch(0s);
  EXPECT_TRUE(queue_.HasPendingWork());
  EXPECT_EQ(config->LastFetchInfo().status, LastFetchStatus::Pending);
  ASSERT_TRUE(Await(fetch).IsCompleted()) << fetch.error();
  EXPECT_EQ(config->GetValue("title").AsText(), "Hello") << "fetched values wait for activate";

  ASSERT_TRUE(Await(config->Activate()).IsCompleted());
  EXPECT_EQ(config->GetValue("title").AsText(), "Hola");
  EXPECT_EQ(config->GetValue("coins").AsWholeNumber(), 250);
  EXPECT_EQ(config->GetValue("shop").AsText(), "true");
  EXPECT_EQ(config->GetValue("lives").AsText(), "3");
  // A list reads as its items joined by single blanks; the empty middle item is what leaves two
  // blanks in a row.
  EXPECT_EQ(config->GetValue("order").AsText(), "a  b");
  EXPECT_EQ(config->GetValue("unknown").AsText(), "");
  // The keys are the union of defaults and activated values, in sorted order, with "title" listed
  // once although both have it.
  EXPECT_THAT(config->Keys(), ::testing::ElementsAre("coins", "lives", "order", "shop", "title"));
  EXPECT_EQ(config->ActivatedValues().count("lives"), 0u) << "a default is no activated value";
  EXPECT_EQ(config->ActivatedValues().at("title"), "Hola");

  const FetchInfo info = config->LastFetchInfo();
  EXPECT_EQ(info.status, LastFetchStatus::Success);
  EXPECT_EQ(info.reason, FetchFailureReason::None);
  EXPECT_NE(info.fetchTime, Clock::time_point{});
  EXPECT_FALSE(queue_.HasPendingWork());
}

TEST_F(HttpRemoteConfigTest, RestartWithoutNetworkKeepsTheActivatedValues) {
  server_.Set(DocumentServer::Serve(kFirstDocument));
  {
    auto first = Make(server_.Url());
    FetchAndActivate(*first);
  }
  server_.Stop();

  // Two ways to fail: an address where nobody listens any more, and a scheme the service does not
  // support. Both have to leave the stored values alone.
  for (const std::string& url : {server_.Url(), std::string("gopher://127.0.0.1/config.json")}) {
    SCOPED_TRACE(url);
    engine::Log::Clear();
    auto config = Make(url);
    EXPECT_EQ(config->GetValue("title").AsText(), "Hola") << "activated values are back before any call";
    EXPECT_EQ(config->ActivatedValues().at("coins"), "250");

    const auto fetch = Await(config->Fetch(0s));
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_THAT(fetch.error(), StartsWith("remote-config: "));
    EXPECT_THAT(fetch.error(), HasSubstr(url));
    // The text handed to the caller is also found in the log, so a caller that drops the error
    // does not hide it.
    EXPECT_TRUE(engine::Log::Contains(fetch.error()));

    // Activating after a failed fetch still completes; with nothing new waiting, the active values
    // stay.
    ASSERT_TRUE(Await(config->Activate()).IsCompleted());
    EXPECT_EQ(config->GetValue("title").AsText(), "Hola");
    EXPECT_EQ(config->GetValue("coins").AsText(), "250");
    EXPECT_EQ(config->LastFetchInfo().status, LastFetchStatus::Failure);
    EXPECT_EQ(config->LastFetchInfo().reason, FetchFailureReason::Error);
  }
}

// Relative links in the activated values resolve against the address they came from: a start with
// another address keeps it until that address brings values of its own (the same values included);
// an active file without an address (an older version's) falls back to today's address.
TEST_F(HttpRemoteConfigTest, TheActiveAddressIsWhereTheActivatedValuesCameFrom) {
  server_.Set(DocumentServer::Serve(kFirstDocument));
  const fs::path published = dataDir_ / "published" / "config.json";
  fs::create_directories(published.parent_path());
  // The unnamed stream closes the file at the end of the statement, so the content is on disk
  // before the service reads it.
  std::ofstream(published) << kFirstDocument;
  const std::string fileAddress = "file://" + published.string();
  {
    auto config = Make(server_.Url());
    EXPECT_EQ(config->ActiveAddress(), server_.Url()) << "nothing activated yet";
    FetchAndActivate(*config);
    EXPECT_EQ(config->ActiveAddress(), server_.Url());
  }
  {
    auto config = Make(fileAddress);
    EXPECT_EQ(config->Address(), fileAddress);
    // Starting with another address is not enough to change this one; the values in use still came
    // from the server.
    EXPECT_EQ(config->ActiveAddress(), server_.Url());
    FetchAndActivate(*config);  // the same values, from the file
    EXPECT_EQ(config->ActiveAddress(), fileAddress);
  }
  // This service has no address of its own, so the answer can come only from the stored file.
  EXPECT_EQ(Make("")->ActiveAddress(), fileAddress) << "the address is stored with the values";

  const fs::path active = dataDir_ / "data" / "remote-config-active.json";
  // Overwrites the stored file with one that holds values but no address.
  std::ofstream(active, std::ios::trunc) << R"({"entries": {"title": "Hola"}})";
  auto older = Make(server_.Url());
  EXPECT_EQ(older->GetValue("title").AsText(), "Hola");
  EXPECT_EQ(older->ActiveAddress(), server_.Url());
}

TEST_F(HttpRemoteConfigTest, AnUnreachableNetworkFailsTheFetchWithoutATransfer) {
  server_.Set(DocumentServer::Serve(kFirstDocument));
  {
    auto first = Make(server_.Url());
    FetchAndActivate(*first);
  }
  // The server now offers another title, so reading "Hola" below shows that nothing was
  // transferred.
  server_.Set(DocumentServer::Serve(R"({"entries": {"title": "changed"}})"));
  bool reachable = false;
  HttpRemoteConfigSettings settings = Settings(server_.Url());
  // The callback reads the variable by reference, so the change further down reaches the same
  // service without building it again.
  settings.networkReachable = [&] { return reachable; };
  HttpRemoteConfig config(settings, queue_);

  const auto fetch = Await(config.Fetch(0s));
  ASSERT_TRUE(fetch.IsFaulted());
  EXPECT_THAT(fetch.error(), HasSubstr("the network is unreachable"));
  ASSERT_TRUE(Await(config.Activate()).IsCompleted());
  EXPECT_EQ(config.GetValue("title").AsText(), "Hola");
  EXPECT_EQ(config.LastFetchInfo().status, LastFetchStatus::Failure);

  reachable = true;  // back online: the next fetch goes out
  FetchAndActivate(config);
  EXPECT_EQ(config.GetValue("title").AsText(), "changed");
}

TEST_F(HttpRemoteConfigTest, DamagedStoredValuesAreLoggedAndReplaced) {
  fs::create_directories(dataDir_ / "data");
  // The JSON breaks off in the middle, as after an interrupted write.
  std::ofstream(dataDir_ / "data" / "remote-config-active.json") << R"({"entries": {"title": )";
  server_.Set(DocumentServer::Serve(kFirstDocument));

  auto config = Make(server_.Url());
  EXPECT_TRUE(engine::Log::Contains("remote-config: the stored file "));
  EXPECT_EQ(config->GetValue("title").AsText(), "");
  FetchAndActivate(*config);
  // A new start on the same folder shows that the damaged file was replaced on disk, not merely in
  // memory.
  config = Make(server_.Url());
  EXPECT_EQ(config->GetValue("title").AsText(), "Hola");
}

TEST_F(HttpRemoteConfigTest, RevalidatesByEntityTagAcrossRestarts) {
  server_.Set(DocumentServer::Serve(kFirstDocument).WithEtag("\"v1\""));
  {
    auto config = Make(server_.Url());
    FetchAndActivate(*config);
    EXPECT_EQ(server_.notModified(), 0);

    ASSERT_TRUE(Await(config->Fetch(0s)).IsCompleted());
    // The second fetch sends the tag and gets a 304, which counts as a success although no
    // document came with it.
    EXPECT_EQ(server_.notModified(), 1);
    EXPECT_EQ(config->LastFetchInfo().status, LastFetchStatus::Success);
    ASSERT_TRUE(Await(config->Activate()).IsCompleted());
    // The 304 carried no values, so these are the ones kept from the first fetch.
    EXPECT_EQ(config->GetValue("title").AsText(), "Hola");
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "data" / "remote-config-fetched.json"))
        << "once activated, the document is stored once, so a start reads it once";
  }
  {
    auto restarted = Make(server_.Url());
    ASSERT_TRUE(Await(restarted->Fetch(0s)).IsCompleted());
    EXPECT_EQ(server_.notModified(), 2) << "the stored tag is sent after a restart";
    ASSERT_TRUE(Await(restarted->Activate()).IsCompleted());
    EXPECT_EQ(restarted->GetValue("title").AsText(), "Hola");
  }

  // The stored tag "v1" no longer matches, so the whole document is sent and the count of 304
  // answers stays at 2.
  server_.Set(DocumentServer::Serve(kSecondDocument).WithEtag("\"v2\""));
  auto config = Make(server_.Url());
  FetchAndActivate(*config);
  EXPECT_EQ(server_.notModified(), 2);
  EXPECT_EQ(config->GetValue("title").AsText(), "Adios");
  EXPECT_EQ(config->GetValue("shop").AsText(), "") << "a key the new document dropped is gone";
}

// A server without entity tags sends the whole document at every start: the same values again
// store no second copy, a value read earlier keeps its text when new values are activated, and the
// next start reads the changed values.
TEST_F(HttpRemoteConfigTest, TheSameValuesFetchedAgainAreStoredOnceAndReadValuesStay) {
  server_.Set(DocumentServer::Serve(kFirstDocument));
  const fs::path fetchedFile = dataDir_ / "data" / "remote-config-fetched.json";
  {
    auto config = Make(server_.Url());
    FetchAndActivate(*config);
  }
  auto config = Make(server_.Url());
  ASSERT_TRUE(Await(config->Fetch(0s)).IsCompleted());
  EXPECT_FALSE(fs::exists(fetchedFile)) << "the fetched values are the active ones, kept once";
  ASSERT_TRUE(Await(config->Activate()).IsCompleted());
  // Taken before the next document is activated, to show below that a value already read does not
  // change under its holder.
  const ConfigValue earlier = config->GetValue("title");

  server_.Set(DocumentServer::Serve(kSecondDocument));
  ASSERT_TRUE(Await(config->Fetch(0s)).IsCompleted());
  EXPECT_TRUE(fs::exists(fetchedFile)) << "new values wait in their own file until activated";
  ASSERT_TRUE(Await(config->Activate()).IsCompleted());
  EXPECT_FALSE(fs::exists(fetchedFile));
  EXPECT_EQ(earlier.AsText(), "Hola") << "a value read before the activate keeps its text";
  EXPECT_EQ(config->GetValue("title").AsText(), "Adios");
  EXPECT_EQ(config->ActivatedValues().at("coins"), "300");
  // The service is closed first, so the next one can learn the new title only from the files.
  config.reset();

  auto restarted = Make(server_.Url());
  EXPECT_EQ(restarted->GetValue("title").AsText(), "Adios");
}

// Writes the date form HTTP headers use, always in GMT. Fractions of a second are lost, so the
// date may lie up to a second before the given time.
std::string HttpDate(Clock::time_point time) {
  const std::time_t seconds = Clock::to_time_t(time);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text;
}

TEST_F(HttpRemoteConfigTest, TooManyRequestsThrottlesUntilRetryAfter) {
  // The expected waits for missing, unreadable and huge headers are read from the settings, so the
  // table follows a change of those defaults.
  const HttpRemoteConfigSettings defaults;
  // The header may be a number of seconds or a date. With no header, or with a word that is
  // neither, the default wait applies, and a number too large to hold is cut to the longest wait.
  const struct {
    std::string retryAfter;
    std::chrono::seconds wait;
  } cases[] = {
      {"120", 120s},
      {HttpDate(Clock::now() + 1h), 1h},
      {"", defaults.defaultThrottle},
      {"soon", defaults.defaultThrottle},
      {"99999999999999999999999", defaults.maxThrottle},
  };
  int folder = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE("Retry-After: " + test.retryAfter);
    // Each case gets its own folder because a throttle is stored and would hold back the next
    // case's first fetch.
    const std::string data = "case" + std::to_string(folder++);
    server_.Set(DocumentServer::Serve("{}").WithStatus(429).WithRetryAfter(test.retryAfter));
    auto config = Make(server_.Url(), data);

    const auto before = Clock::now();
    const auto fetch = Await(config->Fetch(0s));
    const auto after = Clock::now();
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_THAT(fetch.error(), HasSubstr("HTTP 429"));
    const FetchInfo info = config->LastFetchInfo();
    EXPECT_EQ(info.status, LastFetchStatus::Failure);
    EXPECT_EQ(info.reason, FetchFailureReason::Throttled);
    // The end was set somewhere between the two clock readings. For "120" it must lie between 118
    // s after the first and 121 s after the second; the slack covers the whole seconds of the date
    // form.
    EXPECT_GE(info.throttledEndTime, before + test.wait - 2s);
    EXPECT_LE(info.throttledEndTime, after + test.wait + 1s);

    // Until then fetches fail at once without asking the server, also after a restart.
    const int requests = server_.requests();
    const auto again = Await(config->Fetch(0s));
    ASSERT_TRUE(again.IsFaulted());
    EXPECT_THAT(again.error(), HasSubstr("throttled until"));
    config = Make(server_.Url(), data);
    EXPECT_TRUE(Await(config->Fetch(0s)).IsFaulted());
    EXPECT_EQ(config->LastFetchInfo().reason, FetchFailureReason::Throttled);
    EXPECT_EQ(server_.requests(), requests);
  }
}

// A throttle end stored years ahead (a wrong clock at the time of the 429) waits no longer than the cap
// from the start that reads it, and the capped end is what the next start finds.
TEST_F(HttpRemoteConfigTest, AStoredThrottleEndIsCappedWhenRead) {
  const HttpRemoteConfigSettings defaults;
  const std::string url = server_.Url();
  // Five years ahead, in milliseconds since the epoch, the unit in which the record is stored.
  const auto years = std::chrono::duration_cast<std::chrono::milliseconds>(
      (Clock::now() + 24h * 365 * 5).time_since_epoch());
  fs::create_directories(dataDir_ / "data");
  // The record names this server's address, as one left by an earlier run against it would.
  std::ofstream(dataDir_ / "data" / "remote-config-fetch-info.json")
      << R"({"url": ")" << url << R"(", "status": "failure", "reason": "throttled", "fetch_time_ms": 0,
           "throttled_until_ms": )"
      << years.count() << "}";

  const auto before = Clock::now();
  auto config = Make(url);
  const auto capped = config->LastFetchInfo().throttledEndTime;
  // The cap counts from the moment of reading, which lies between the two clock readings, not from
  // the stored time.
  EXPECT_GE(capped, before + defaults.maxThrottle - 1s);
  EXPECT_LE(capped, Clock::now() + defaults.maxThrottle);
  EXPECT_TRUE(engine::Log::Contains("further away than the longest wait honoured"));
  EXPECT_TRUE(Await(config->Fetch(0s)).IsFaulted());
  EXPECT_EQ(server_.requests(), 0);

  config.reset();
  // Makes the clock move on. Had the second start capped the old value again from its own time,
  // its end would be at least 5 ms later and the comparison would fail.
  std::this_thread::sleep_for(5ms);
  config = Make(url);
  // The end is stored in whole milliseconds, so the finer part of the in-memory value has to be
  // dropped before comparing.
  EXPECT_EQ(config->LastFetchInfo().throttledEndTime,
            std::chrono::time_point_cast<std::chrono::milliseconds>(capped));
}

// A throttle end stored by an earlier run holds fetches back until it passes; a stored value that is
// no time is said once and ignored, so no throttle until 1970 is reported and the fetch goes ahead.
struct StoredThrottleCase {
  const char* name;
  std::string value;   // the JSON text of "throttled_until_ms"
  bool throttles;      // the next fetch waits
  const char* logged;  // a part of the one line said when the record is read; none for a sane value
};

void PrintTo(const StoredThrottleCase& c, std::ostream* os) { *os << c.name; }

// Worked out when the table is built, before any test runs. Offsets of an hour leave room for the
// time until the case is reached.
std::string MillisFromNow(Clock::duration offset) {
  return std::to_string(
      std::chrono::duration_cast<std::chrono::milliseconds>((Clock::now() + offset).time_since_epoch())
          .count());
}

class StoredThrottle : public HttpRemoteConfigTest,
                       public ::testing::WithParamInterface<StoredThrottleCase> {};

TEST_P(StoredThrottle, HoldsFetchesBackOnlyUntilASaneEnd) {
  const StoredThrottleCase& c = GetParam();
  server_.Set(DocumentServer::Serve(kFirstDocument));
  fs::create_directories(dataDir_ / "data");
  std::ofstream(dataDir_ / "data" / "remote-config-fetch-info.json")
      << R"({"url": ")" << server_.Url()
      << R"(", "status": "failure", "reason": "throttled", "fetch_time_ms": 0, "throttled_until_ms": )"
      << c.value << "}";

  auto config = Make(server_.Url());
  // Read right after construction, so the count covers what was said while loading the record and
  // not what the fetch says later.
  const int said = static_cast<int>(engine::Log::Lines().size());
  EXPECT_EQ(said, c.logged ? 1 : 0);
  if (c.logged) {
    EXPECT_TRUE(engine::Log::Contains(c.logged));
  }
  // The reason depends on whether the stored end makes sense, not on whether it still holds:
  // "SanePast" is reported as throttled and its fetch goes out all the same.
  EXPECT_EQ(config->LastFetchInfo().reason == FetchFailureReason::Throttled, c.logged == nullptr)
      << "a throttle reported without a sane end";

  const auto fetch = Await(config->Fetch(0s));
  if (c.throttles) {
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_THAT(fetch.error(), HasSubstr("is throttled until"));
    EXPECT_EQ(server_.requests(), 0);
  } else {
    EXPECT_TRUE(fetch.IsCompleted()) << fetch.error();
    EXPECT_EQ(server_.requests(), 1);
  }
}

// The log shows the value as the JSON library writes it, so 1e300 appears as 1e+300. NaN is no
// JSON, so that row damages the whole record and gets another message than the rows with a
// readable but senseless value.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredThrottle,
    ::testing::Values(StoredThrottleCase{"Negative", "-5", false,
                                         "ignored the stored end of the wait before the next "
                                         "fetch (\"throttled_until_ms\": -5 in "},
                      StoredThrottleCase{"Huge", "1e300", false, "(\"throttled_until_ms\": 1e+300 in "},
                      StoredThrottleCase{"Text", R"("x")", false, R"(("throttled_until_ms": "x" in )"},
                      StoredThrottleCase{"Null", "null", false, "(\"throttled_until_ms\": null in "},
                      StoredThrottleCase{"Zero", "0", false, "(\"throttled_until_ms\": 0 in "},
                      StoredThrottleCase{"NotANumber", "NaN", false, "is damaged (not a JSON object)"},
                      StoredThrottleCase{"SaneFuture", MillisFromNow(1h), true, nullptr},
                      StoredThrottleCase{"SanePast", MillisFromNow(-1h), false, nullptr}),
    padshelf_test::CaseNamer());

TEST_F(HttpRemoteConfigTest, CacheExpiryServesTheFetchedValuesWithoutTheNetwork) {
  server_.Set(DocumentServer::Serve(kFirstDocument));
  auto config = Make(server_.Url());
  FetchAndActivate(*config);
  server_.Set(DocumentServer::Serve(kSecondDocument));

  // The values were fetched less than an hour ago, so this completes without a request, although
  // the server has a newer document.
  ASSERT_TRUE(Await(config->Fetch(1h)).IsCompleted());
  ASSERT_TRUE(Await(config->Activate()).IsCompleted());
  EXPECT_EQ(config->GetValue("title").AsText(), "Hola");
  {
    auto restarted = Make(server_.Url());
    // The time of the fetch is stored too, so the age still counts after a restart.
    ASSERT_TRUE(Await(restarted->Fetch(1h)).IsCompleted());
  }
  EXPECT_EQ(server_.requests(), 1);

  // An expiry of zero goes past the stored values and brings the second document.
  FetchAndActivate(*config);
  EXPECT_EQ(server_.requests(), 2);
  EXPECT_EQ(config->GetValue("title").AsText(), "Adios");
}

TEST_F(HttpRemoteConfigTest, FailedFetchKeepsThePreviousValues) {
  const fs::path localDocument = dataDir_ / "local.json";
  // A valid document with another title: if the redirect to this file were followed, the fetch
  // would succeed and "Adios" would show.
  std::ofstream(localDocument) << kSecondDocument;
  // Each row serves a bad second answer after a good first one. The list row also holds a valid
  // title "X", which must not be taken: a document is accepted whole or not at all.
  const struct {
    const char* name;
    DocumentServer::Script script;
    std::size_t maxBytes = 4096;
    std::chrono::milliseconds totalTimeout = 5s;
    const char* error;
  } cases[] = {
      {"broken JSON", DocumentServer::Serve(R"({"entries": {"title": )"), 4096, 5s, "is not valid JSON"},
      {"not an object", DocumentServer::Serve("[1, 2]"), 4096, 5s, "is a JSON array, not an object"},
      {"a number out of range", DocumentServer::Serve(R"({"big": 1e400})"), 4096, 5s, "number overflow"},
      {"a list value", DocumentServer::Serve(R"({"entries": {"title": "X", "list": [1]}})"), 4096, 5s,
       "holds a JSON array"},
      {"a null value", DocumentServer::Serve(R"({"title": null})"), 4096, 5s, "holds a JSON null"},
      {"server error", DocumentServer::Serve("oops").WithStatus(500), 4096, 5s, "answered HTTP 500"},
      {"too large", DocumentServer::Serve(Oversized(8192)), 4096, 5s, "larger than 4096 bytes"},
      {"redirect to a file", DocumentServer::Serve("").WithLocation("file://" + localDocument.string()), 4096,
       5s, "could not fetch"},
      {"too slow", DocumentServer::Serve(kSecondDocument).WithDelay(10s), 4096, 300ms, "timed out"},
  };
  int folder = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    auto settings = Settings(server_.Url(), "case" + std::to_string(folder++));
    settings.maxBytes = test.maxBytes;
    // For the slow row the limit is 300 ms against an answer held back for 10 s. The other rows
    // have 5 s.
    settings.totalTimeout = test.totalTimeout;
    server_.Set(DocumentServer::Serve(kFirstDocument));
    auto config = std::make_unique<HttpRemoteConfig>(settings, queue_);
    FetchAndActivate(*config);

    server_.Set(test.script);
    const auto fetch = Await(config->Fetch(0s));
    // Frees a handler that is still holding back the slow answer, since the client has already
    // given up on it.
    server_.Release();
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_THAT(fetch.error(), StartsWith("remote-config: "));
    EXPECT_THAT(fetch.error(), HasSubstr(server_.Url()));
    EXPECT_THAT(fetch.error(), HasSubstr(test.error));
    EXPECT_EQ(config->LastFetchInfo().reason, FetchFailureReason::Error);

    ASSERT_TRUE(Await(config->Activate()).IsCompleted());
    EXPECT_EQ(config->GetValue("title").AsText(), "Hola");
    EXPECT_EQ(config->GetValue("list").AsText(), "");
    // A new service on the same folder reads the files again, so a failed fetch that had spoiled
    // them would show here.
    config = std::make_unique<HttpRemoteConfig>(settings, queue_);
    EXPECT_EQ(config->GetValue("title").AsText(), "Hola") << "the stored values survive too";
  }
}

TEST_F(HttpRemoteConfigTest, ReadsAFileAddressWithAPlainObjectOfKeys) {
  const fs::path document = dataDir_ / "published" / "config.json";
  fs::create_directories(document.parent_path());
  // The keys stand at the top level, without the "entries" object the other documents have; both
  // shapes are read.
  std::ofstream(document) << R"({"title": "Archivo", "coins": 7})";

  auto config = Make("file://" + document.string());
  FetchAndActivate(*config);
  EXPECT_EQ(config->GetValue("title").AsText(), "Archivo");
  EXPECT_EQ(config->GetValue("coins").AsWholeNumber(), 7);

  const std::string missing = "file://" + (dataDir_ / "published" / "missing.json").string();
  // A separate folder, so no values or fetch record from the first part can affect this failure.
  auto absent = Make(missing, "other");
  const auto fetch = Await(absent->Fetch(0s));
  ASSERT_TRUE(fetch.IsFaulted());
  EXPECT_THAT(fetch.error(), HasSubstr(missing));
}

TEST_F(HttpRemoteConfigTest, ValuesReadAsThePhoneServiceGivesThem) {
  // Whole numbers are cut toward zero (2.9 gives 2, -2.9 gives -2) and held to the range of int,
  // so 1e300 gives INT_MAX. Text is a number only if all of it is one, apart from blanks around
  // it: "3abc" gives 0, while " 42 " gives 42 and keeps its blanks as text. Booleans and "nan"
  // count as 0.
  const struct {
    const char* key;
    const char* json;
    const char* text;
    double number;
    int whole;
  } cases[] = {
      {"positive", "2.9", "2.9", 2.9, 2},
      {"negative", "-2.9", "-2.9", -2.9, -2},
      {"quoted", "\"2.9\"", "2.9", 2.9, 2},
      {"whole", "250", "250", 250, 250},
      {"float whole", "2.0", "2", 2, 2},
      {"exponent", "1e3", "1000", 1000, 1000},
      {"fraction", "0.1", "0.1", 0.1, 0},
      {"boolean", "true", "true", 0, 0},
      {"word", "\"abc\"", "abc", 0, 0},
      {"number then word", "\"3abc\"", "3abc", 0, 0},
      {"padded", "\" 42 \"", " 42 ", 42, 42},
      {"empty", "\"\"", "", 0, 0},
      {"not a number", "\"nan\"", "nan", 0, 0},
      {"huge", "1e300", "1e+300", 1e300, INT_MAX},
      {"huge negative", "-1e300", "-1e+300", -1e300, INT_MIN},
      {"beyond int64", "12345678901234567890", "12345678901234567890", 12345678901234567890.0, INT_MAX},
  };
  // All rows go into one document. A comma is put before an entry unless the text so far ends in
  // '{', which is true for the first entry only.
  std::string body = "{\"entries\": {";
  for (const auto& test : cases)
    body += std::string(body.back() == '{' ? "" : ", ") + "\"" + test.key + "\": " + test.json;
  body += "}}";
  const fs::path document = dataDir_ / "numbers.json";
  std::ofstream(document) << body;

  auto config = Make("file://" + document.string());
  FetchAndActivate(*config);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.key);
    const ConfigValue value = config->GetValue(test.key);
    EXPECT_EQ(value.AsText(), test.text);
    EXPECT_DOUBLE_EQ(value.AsNumber(), test.number);
    EXPECT_EQ(value.AsWholeNumber(), test.whole);
  }
}

TEST_F(HttpRemoteConfigTest, DependencyCheckNamesWhyTheServiceIsUnavailable) {
  // The check judges the address, not what is behind it: the test provides neither an HTTPS server
  // nor the file under /srv, and both count as available. The scheme may be in upper case. An
  // empty address is missing, while one with another scheme or none is invalid.
  const struct {
    std::string url;
    DependencyStatus status;
    const char* name;
  } cases[] = {
      {server_.Url(), DependencyStatus::Available, "Available"},
      {"HTTPS://127.0.0.1/config.json", DependencyStatus::Available, "Available"},
      {"file:///srv/config.json", DependencyStatus::Available, "Available"},
      {"", DependencyStatus::UnavailableMissing, "UnavailableMissing"},
      {"ftp://127.0.0.1/config.json", DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
      {"config.json", DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.url);
    auto config = Make(test.url);
    const auto check = config->CheckDependencies();
    // Nothing has drained the queue since the call, so the task must still be open even though its
    // answer needs no network.
    EXPECT_FALSE(check.IsDone()) << "the answer arrives through the main-thread queue";
    ASSERT_TRUE(Await(check).IsCompleted());
    EXPECT_EQ(*check.result(), test.status);
    EXPECT_EQ(DependencyStatusName(*check.result()), test.name);
  }
}

TEST_F(HttpRemoteConfigTest, ClosingDuringAFetchCancelsItsTask) {
  server_.Set(DocumentServer::Serve(kFirstDocument).WithDelay(10s));
  // Declared outside the block so that the task outlives the service and can be looked at after it
  // has closed.
  engine::Task<engine::Unit> fetch;
  {
    auto config = Make(server_.Url());
    fetch = config->Fetch(0s);
    // Waits up to 5 s for the request to reach the server. Closing before that could cancel a
    // fetch that had not begun, which is another case than the one tested.
    for (int i = 0; i < 500 && server_.requests() == 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server_.requests(), 1);
  }
  // The handler is still holding back its answer; letting it go frees the server's thread.
  server_.Release();
  EXPECT_TRUE(Await(fetch).IsCancelled());
  // A callback left in the queue would run after its service is gone, so none may remain.
  EXPECT_FALSE(queue_.HasPendingWork());
}

TEST(FakeRemoteConfigTest, TasksSettleWhenTheTestSaysSo) {
  using doubles::FakeRemoteConfig;
  using Operation = FakeRemoteConfig::Operation;
  using Answer = FakeRemoteConfig::Answer;
  FakeRemoteConfig fake;
  // The remote value shows up after a fetch and an activate, while the active value on the next
  // line can be read at once.
  fake.SetRemoteValue("title", "Hola");
  fake.SetActiveValue("coins", "5");

  EXPECT_TRUE(fake.SetDefaults({{"title", std::string("Hello")}}).IsCompleted());
  const auto check = fake.CheckDependencies();
  const auto fetch = fake.Fetch(0s);
  EXPECT_FALSE(check.IsDone());
  EXPECT_FALSE(fetch.IsDone());
  EXPECT_EQ(fake.GetValue("coins").AsText(), "5");

  // Settle finishes an operation that is waiting and returns whether there was one, so the second
  // settling of the fetch below gives false.
  EXPECT_TRUE(fake.Settle(Operation::CheckDependencies, Answer::Complete));
  EXPECT_EQ(*check.result(), DependencyStatus::Available);
  EXPECT_TRUE(fake.Settle(Operation::Fetch, Answer::Complete));
  EXPECT_FALSE(fake.Settle(Operation::Fetch, Answer::Complete)) << "nothing left pending";
  // Fetched but not activated, so the default is still what is read, as with the real service.
  EXPECT_EQ(fake.GetValue("title").AsText(), "Hello");
  EXPECT_EQ(fake.LastFetchInfo().status, LastFetchStatus::Success);

  // From here on the operation settles at once when called, without a Settle.
  fake.SetAnswer(Operation::Activate, Answer::Complete);
  EXPECT_TRUE(fake.Activate().IsCompleted());
  EXPECT_EQ(fake.GetValue("title").AsText(), "Hola");
  EXPECT_EQ(fake.GetValue("coins").AsText(), "") << "activated values replace the earlier ones";

  fake.SetAnswer(Operation::Fetch, Answer::Fail);
  EXPECT_TRUE(fake.Fetch(12s).IsFaulted());
  EXPECT_EQ(fake.LastFetchInfo().reason, FetchFailureReason::Error);
  // The record holds the calls in the order they were made, the failed fetch included; settling
  // and reading values leave no entry.
  EXPECT_THAT(fake.calls(), ::testing::ElementsAre(Operation::SetDefaults, Operation::CheckDependencies,
                                                   Operation::Fetch, Operation::Activate, Operation::Fetch));
  EXPECT_THAT(fake.fetchExpiries(), ::testing::ElementsAre(0s, 12s));
}

}  // namespace
}  // namespace padshelf_test
