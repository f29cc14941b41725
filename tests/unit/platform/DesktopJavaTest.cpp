// Tests of the desktop Java stand-in: the UI thread, class handles and the video player plugin's links.
#include "platform/DesktopJava.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace padshelf_test {
namespace {

using namespace platform;

using namespace std::chrono_literals;

// Passed wherever a request takes a key. Its text is distinctive, so a search of the opened link
// shows whether the key leaked into it.
constexpr const char* kKey = "SECRET-DEVELOPER-KEY-0000000000000000000";
constexpr const char* kSite = "https://www.youtube.com";

// Records the links it is asked to open; safe from the UI thread.
struct LinkRecorder {
  std::mutex mutex;
  std::vector<std::string> links;
  // The answer given to the caller. A link is recorded even when this is false, so refused
  // attempts also show up in Take.
  bool accept = true;

  // The returned function keeps a pointer to this recorder, so the recorder must outlive each
  // DesktopJava that holds it. The lock is needed because requests may run on the UI thread while
  // the test reads from the main thread.
  LinkOpener Opener() {
    return [this](const std::string& url) {
      std::lock_guard lock(mutex);
      links.push_back(url);
      return accept;
    };
  }
  // Empties the list as it returns it, so each check sees just the links opened since the previous
  // call.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(links, {});
  }
};

class DesktopJavaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }

  std::unique_ptr<DesktopJava> Make(bool withOpener = true) {
    return std::make_unique<DesktopJava>(queue_, withOpener ? links_.Opener() : LinkOpener{});
  }

  // The plugin's singleton with its context set, as the bridge prepares it for every request.
  static JavaObjectRef Plugin(Java& java) {
    // value() throws if a lookup fails, which ends the test at the broken step instead of carrying
    // on with an invalid reference.
    auto activity = java.FindClass(kPlayerActivityClass).value()->GetStaticObject("currentActivity").value();
    auto plugin = java.FindClass(kVideoPluginClass).value()->CallStaticObject("instance").value();
    EXPECT_TRUE(plugin->CallVoid("setContext", {activity}));
    return plugin;
  }

  // The queue and the recorder belong to the fixture, while each DesktopJava is a local of its
  // test. The Java object, whose destructor joins the UI thread, is therefore gone before either
  // of them.
  engine::MainThreadQueue queue_;
  LinkRecorder links_;
};

TEST_F(DesktopJavaTest, UiThreadRunsPostedRunnablesInPostingOrder) {
  auto java = Make();
  constexpr int kPosts = 500;
  std::vector<int> order;  // touched only on the UI thread until it is idle
  // Atomic because the UI thread increments it and the main thread reads it.
  std::atomic<int> offMainThread{0};
  const auto mainThread = std::this_thread::get_id();
  for (int i = 0; i < kPosts; ++i) {
    // `i` is captured by value, since the loop has usually moved on by the time the runnable runs.
    java->RunOnUiThread([&, i] {
      order.push_back(i);
      if (std::this_thread::get_id() != mainThread) ++offMainThread;
    });
  }
  // Everything below reads data written on the UI thread, so it must not run until that thread is
  // idle; a timeout therefore stops the test here.
  ASSERT_TRUE(java->WaitUntilIdle(10s));
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) ASSERT_EQ(order[i], i);
  EXPECT_EQ(offMainThread.load(), kPosts);
  EXPECT_FALSE(queue_.HasPendingWork()) << "every runnable's outside work ended";
}

TEST_F(DesktopJavaTest, RunnablesPostedFromRunnablesAndAtDestructionStillRun) {
  std::vector<std::string> ran;
  {
    auto java = Make();
    auto* raw = java.get();
    std::promise<void> allPosted;
    // The first runnable holds the UI thread until the main thread has queued the other three.
    // Otherwise the runnable it posts could slip in before "second" and the expected order would
    // depend on timing. The wait has a limit so that a mistake cannot hang the test. `raw` is used
    // because the runnables may still be running while the unique_ptr is being destroyed.
    java->RunOnUiThread([&ran, raw, posted = allPosted.get_future().share()] {
      posted.wait_for(10s);  // the main thread's posts come first
      ran.push_back("first");
      raw->RunOnUiThread([&ran] { ran.push_back("posted from the UI thread"); });
    });
    java->RunOnUiThread([&ran] { ran.push_back("second"); });
    // An exception must be caught and logged by the UI thread; if it escaped the thread, the whole
    // process would end.
    java->RunOnUiThread([] { throw std::runtime_error("boom"); });
    java->RunOnUiThread([&ran] { ran.push_back("after a failure"); });
    allPosted.set_value();
  }  // joins after running everything queued
  // The nested runnable comes last because it joined the queue behind those already posted. It
  // runs even though the destructor may have begun by then.
  EXPECT_EQ(ran,
            (std::vector<std::string>{"first", "second", "after a failure", "posted from the UI thread"}));
  EXPECT_TRUE(engine::Log::Contains("java: a runnable on the UI thread failed: boom"));
}

TEST_F(DesktopJavaTest, AbsentClassesMembersAndWrongArgumentsFailCleanly) {
  auto java = Make();
  auto missing = java->FindClass("com.example.NotInstalled");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("com.example.NotInstalled"), std::string::npos);

  auto pluginClass = java->FindClass(kVideoPluginClass).value();
  EXPECT_FALSE(pluginClass->CallStatic("nothing", {}));
  EXPECT_FALSE(pluginClass->GetStatic("nothing"));
  auto plugin = Plugin(*java);
  struct Case {
    const char* method;
    JavaArgs args;
  };
  // One mistake per row: an unknown method, a missing argument, a number in place of a string, a
  // single string in place of a string array, and an object argument of the wrong type.
  const Case wrong[] = {
      {"NoSuchMethod", {}},
      {"PlayYoutubeVideo", {std::string("vid_0001")}},
      {"PlayYoutubeVideo", {std::int32_t{7}, true}},
      {"PlayCustomVideoList",
       {std::string("vid_0001"), std::string(kKey), std::int32_t{0}, std::string("00:00"), true, false}},
      {"setContext", {std::string("not an activity")}},
  };
  for (const auto& c : wrong) {
    SCOPED_TRACE(c.method);
    auto result = plugin->Call(c.method, c.args);
    ASSERT_FALSE(result);
    // rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(result.error().message.rfind("java: ", 0), 0u);
  }
  // A typed read of the wrong kind is an error too, not a crash.
  EXPECT_FALSE(plugin->CallString("CanOpenUpload"));
  // None of the rejected calls got as far as opening a link.
  EXPECT_TRUE(links_.Take().empty());
}

struct LinkCase {
  const char* name;
  const char* method;
  JavaArgs args;
  std::string link;  // after the site
};

// Times become seconds: "03:06" is 3 * 60 + 6 = 186 and "1:02:03" is 3600 + 120 + 3 = 3723.
// "00:00" still gives t=0s, but the unreadable "3m" drops the parameter and the video opens
// anyway. A custom video list is cut to begin at the index, so 1 drops vid_a, while index 9 in a
// list of two keeps the whole list. A custom playlist counts from 0 in the request and from 1 in
// the link, so 4 becomes index=5.
const LinkCase kLinkCases[] = {
    {"video", "PlayYoutubeVideo", {std::string("vid_0001"), true}, "/watch?v=vid_0001"},
    {"cardboard", "PlayForCardboard", {std::string("vid_0001")}, "/watch?v=vid_0001"},
    {"from 03:06",
     "PlayYoutubeVideoFrom",
     {std::string("vid_0001"), true, std::string(kKey), std::string("03:06"), false},
     "/watch?v=vid_0001&t=186s"},
    {"from 00:00",
     "PlayYoutubeVideoFrom",
     {std::string("vid_0001"), true, std::string(kKey), std::string("00:00"), true},
     "/watch?v=vid_0001&t=0s"},
    {"from h:mm:ss",
     "PlayYoutubeVideoFrom",
     {std::string("vid_0001"), true, std::string(kKey), std::string("1:02:03"), true},
     "/watch?v=vid_0001&t=3723s"},
    {"unreadable time",
     "PlayYoutubeVideoFrom",
     {std::string("vid_0001"), true, std::string(kKey), std::string("3m"), true},
     "/watch?v=vid_0001"},
    {"channel", "OpenChannel", {std::string("UC_channel_0001")}, "/channel/UC_channel_0001"},
    {"user", "OpenUser", {std::string("someone")}, "/user/someone"},
    {"search", "OpenSearch", {std::string("gamepad emulator")}, "/results?search_query=gamepad%20emulator"},
    {"playlist", "OpenPlaylist", {std::string("PL_list_0001")}, "/playlist?list=PL_list_0001"},
    {"play playlist", "PlayPlaylist", {std::string("PL_list_0001")}, "/watch?list=PL_list_0001"},
    {"custom list from 1",
     "PlayCustomVideoList",
     {JavaStringArray{"vid_a", "vid_b", "vid_c"}, std::string(kKey), std::int32_t{1}, std::string("00:00"),
      true, false},
     "/watch_videos?video_ids=vid_b,vid_c"},
    {"custom list, index outside",
     "PlayCustomVideoList",
     {JavaStringArray{"vid_a", "vid_b"}, std::string(kKey), std::int32_t{9}, std::string("00:00"), true,
      false},
     "/watch_videos?video_ids=vid_a,vid_b"},
    {"custom playlist",
     "PlayCustomPlaylist",
     {std::string("PL_list_0001"), std::string(kKey), std::int32_t{4}, std::string("00:10"), true, false},
     "/watch?list=PL_list_0001&index=5&t=10s"},
};

TEST_F(DesktopJavaTest, EachPluginRequestOpensItsPageAndAnswersTrue) {
  auto java = Make();
  auto plugin = Plugin(*java);
  for (const auto& c : kLinkCases) {
    SCOPED_TRACE(c.name);
    auto answer = plugin->CallBool(c.method, c.args);
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_TRUE(*answer);
    // Taken inside the loop, so the size check proves that this request opened exactly one page.
    const auto opened = links_.Take();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kSite + c.link);
    EXPECT_EQ(opened[0].find(kKey), std::string::npos) << "the developer key never goes into a link";
  }
  // A question only: it answers true when an opener is present and must not open anything itself.
  EXPECT_TRUE(plugin->CallBool("CanOpenUpload").value());
  EXPECT_TRUE(links_.Take().empty());
  auto picker = java->FindClass(kVideoPickerClass).value()->GetStaticObject("instance").value();
  auto activity = java->FindClass(kPlayerActivityClass).value()->GetStaticObject("currentActivity").value();
  // Upload belongs to a separate picker class and returns nothing, so the recorded link is the
  // only evidence that it worked.
  ASSERT_TRUE(picker->CallVoid("Upload", {activity}));
  EXPECT_EQ(links_.Take(), std::vector<std::string>{std::string(kSite) + "/upload"});
}

TEST_F(DesktopJavaTest, WithoutAnOpenerOrWhenOpeningFailsRequestsAnswerFalse) {
  for (bool withOpener : {false, true}) {
    SCOPED_TRACE(withOpener ? "opener refuses" : "no opener");
    links_.accept = false;
    auto java = Make(withOpener);
    auto plugin = Plugin(*java);
    for (const auto& c : kLinkCases) {
      SCOPED_TRACE(c.name);
      // value() shows that the call itself succeeded. Failing to open a page is a false answer,
      // not a Java error like the wrong arguments above.
      EXPECT_FALSE(plugin->CallBool(c.method, c.args).value());
    }
    // Depends on whether an opener exists, not on whether it accepts: the refusing opener still
    // gives true.
    EXPECT_EQ(plugin->CallBool("CanOpenUpload").value(), withOpener);
    links_.Take();
  }
}

TEST_F(DesktopJavaTest, EmptyIdsOpenNothing) {
  auto java = Make();
  auto plugin = Plugin(*java);
  // The argument types are right, so this is a valid call that answers false, and no link without
  // an id is opened.
  EXPECT_FALSE(plugin->CallBool("PlayYoutubeVideo", {std::string(), true}).value());
  EXPECT_FALSE(plugin
                   ->CallBool("PlayCustomVideoList", {JavaStringArray{}, std::string(kKey), std::int32_t{0},
                                                      std::string("00:00"), true, false})
                   .value());
  EXPECT_TRUE(links_.Take().empty());
}

// Links are built from site identifiers only; a search text is escaped instead.
TEST_F(DesktopJavaTest, OddIdentifiersAreRefusedAndSearchTextIsEscaped) {
  auto java = Make();
  auto plugin = Plugin(*java);
  // Cleared after the setup, so the count of refusals at the end covers the calls below and
  // nothing earlier.
  engine::Log::Clear();
  // Contains characters that would add parameters, start a fragment or change the path if they
  // reached a link unescaped.
  const std::string hostile = "a b&t=9s#x/../?é\"<";
  EXPECT_FALSE(plugin->CallBool("PlayYoutubeVideo", {hostile, false}).value());
  EXPECT_FALSE(plugin->CallBool("OpenChannel", {std::string("../x")}).value());
  EXPECT_FALSE(plugin->CallBool("OpenPlaylist", {std::string("PL.1")}).value());
  // One bad element refuses the whole list: "b,c" would otherwise read as two ids in the
  // comma-separated link.
  EXPECT_FALSE(plugin
                   ->CallBool("PlayCustomVideoList", {JavaStringArray{"ok_1", "b,c"}, std::string(kKey),
                                                      std::int32_t{0}, std::string("00:00"), true, false})
                   .value());
  ASSERT_TRUE(plugin->CallBool("OpenSearch", {hostile}).value());
  // An empty element is skipped rather than refused, so the three entries give "Ab-1_x,Z9".
  ASSERT_TRUE(plugin
                  ->CallBool("PlayCustomVideoList", {JavaStringArray{"Ab-1_x", "", "Z9"}, std::string(kKey),
                                                     std::int32_t{0}, std::string("00:00"), true, false})
                  .value());
  // Search text is escaped byte by byte: "&t=9s" becomes "%26t%3D9s", and "é", two bytes in UTF-8,
  // becomes "%C3%A9". Dots stay as they are.
  EXPECT_EQ(links_.Take(),
            (std::vector<std::string>{
                std::string(kSite) + "/results?search_query=a%20b%26t%3D9s%23x%2F..%2F%3F%C3%A9%22%3C",
                std::string(kSite) + "/watch_videos?video_ids=Ab-1_x,Z9",
            }));
  int refusals = 0;
  for (const auto& line : engine::Log::Lines())
    if (line.text.find("refuses to build a link from the identifier") != std::string::npos) ++refusals;
  // One for each refused call: the video, the channel, the playlist and the list with "b,c".
  EXPECT_EQ(refusals, 4);
}

// The whole request as the bridge makes it: posted from the main thread, run on the UI thread.
TEST_F(DesktopJavaTest, RequestsPostedToTheUiThreadOpenTheirLinksInOrder) {
  auto java = Make();
  std::vector<bool> answers;  // UI thread only until idle
  for (const char* id : {"vid_first", "vid_second", "vid_third"}) {
    // `id` is copied as a pointer to a string literal, which lives as long as the program. The
    // plugin is looked up inside the runnable, so the whole request runs on the UI thread.
    java->RunOnUiThread([&java, &answers, id] {
      auto plugin = Plugin(*java);
      // value_or turns a failed call into false, which the comparison below reports, instead of
      // throwing on the UI thread.
      answers.push_back(plugin->CallBool("PlayYoutubeVideo", {std::string(id), true}).value_or(false));
    });
  }
  // `answers` has no lock, so it may be read only after this wait has succeeded.
  ASSERT_TRUE(java->WaitUntilIdle(10s));
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(links_.Take(), (std::vector<std::string>{std::string(kSite) + "/watch?v=vid_first",
                                                     std::string(kSite) + "/watch?v=vid_second",
                                                     std::string(kSite) + "/watch?v=vid_third"}));
}

}  // namespace
}  // namespace padshelf_test
