// The desktop stand-in for Java interop and its video player plugin; see DesktopJava.h.
#include "platform/DesktopJava.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <initializer_list>
#include <optional>

#include <curl/curl.h>

#include "engine/Log.h"

namespace platform {

namespace {

constexpr std::string_view kActivityClass = "org.padshelf.engine.DesktopActivity";
constexpr std::string_view kSite = "https://www.youtube.com";

using Method = std::function<engine::Result<JavaValue>(const JavaArgs&)>;
using Methods = std::map<std::string, Method, std::less<>>;

// The separator goes in only once the text is non-empty, so {"string", "boolean"} gives "string,
// boolean" and an empty list gives "".
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (auto part : parts) text += (text.empty() ? "" : ", ") + std::string(part);
  return text;
}

// Must lay out its text exactly as Join does, because Typed compares the two results as plain
// strings.
std::string TypesOf(const JavaArgs& args) {
  std::string text;
  for (const auto& arg : args) text += (text.empty() ? "" : ", ") + std::string(JavaTypeName(arg));
  return text;
}

// Wraps `body` with a check that the arguments have the given Java types, in order.
Method Typed(std::string name, std::initializer_list<std::string_view> types, Method body) {
  // The expected types are joined into a string right away, since the array behind an
  // initializer_list does not outlive the call while the returned method does.
  return [name = std::move(name), expected = Join(types), body = std::move(body)](const JavaArgs& args) {
    // One comparison covers number, order and type of the arguments: a missing argument changes
    // the text just as a wrong one does. A method declared with {} matches only an empty argument
    // list.
    if (TypesOf(args) != expected) {
      return engine::Result<JavaValue>(engine::Fail("java: " + name + " takes (" + expected + "), not (" +
                                                    TypesOf(args) + "); check the call's arguments"));
    }
    return body(args);
  };
}

// A Java object as a table of named methods. The table is fixed at construction and the object
// holds no other state; whatever a method works on lives in its own captures.
class StandInObject : public JavaObject {
 public:
  StandInObject(std::string className, Methods methods)
      : className_(std::move(className)), methods_(std::move(methods)) {}

  const std::string& className() const override { return className_; }
  engine::Result<JavaValue> Call(std::string_view method, const JavaArgs& args) override {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string first.
    auto found = methods_.find(method);
    if (found == methods_.end()) {
      return engine::Fail("java: " + className_ + " has no method " + std::string(method));
    }
    return found->second(args);
  }

 private:
  std::string className_;
  Methods methods_;
};

// The class-side counterpart of StandInObject: static methods are called through one table and
// static fields are read from another. Nothing here writes a field after construction.
class StandInClass : public JavaClass {
 public:
  StandInClass(std::string name, Methods statics, std::map<std::string, JavaValue, std::less<>> fields)
      : name_(std::move(name)), statics_(std::move(statics)), fields_(std::move(fields)) {}

  const std::string& name() const override { return name_; }
  engine::Result<JavaValue> CallStatic(std::string_view method, const JavaArgs& args) override {
    auto found = statics_.find(method);
    if (found == statics_.end()) {
      return engine::Fail("java: " + name_ + " has no static method " + std::string(method));
    }
    return found->second(args);
  }
  engine::Result<JavaValue> GetStatic(std::string_view field) override {
    auto found = fields_.find(field);
    if (found == fields_.end())
      return engine::Fail("java: " + name_ + " has no static field " + std::string(field));
    return found->second;
  }

 private:
  std::string name_;
  Methods statics_;
  std::map<std::string, JavaValue, std::less<>> fields_;
};

// Query and path escaping: everything but unreserved characters is percent-encoded.
std::string Escape(const std::string& text) {
  // The length is passed along so that a NUL inside the text is encoded instead of ending it. The
  // returned buffer belongs to curl and has to go back through curl_free; null means the escaping
  // failed and becomes an empty text.
  char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  if (!escaped) return {};
  std::string result(escaped);
  curl_free(escaped);
  return result;
}

// Identifiers of the video site (videos, channels, users, playlists) are letters, digits, "-" and
// "_"; a link is never built from anything else.
bool IsSiteIdentifier(std::string_view id) {
  // Plain ASCII ranges keep the answer independent of the C locale. Empty text passes this test,
  // so callers have to deal with it themselves, as Open does.
  return std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The refused text is logged percent-encoded, so a line break in it shows as %0A and cannot split
// the log line.
bool CheckIdentifier(const std::string& id) {
  if (IsSiteIdentifier(id)) return true;
  engine::Log::Error("java: the video player plugin refuses to build a link from the identifier \"" +
                     Escape(id) + "\" (percent-encoded here): only letters, digits, - and _ are allowed");
  return false;
}

// "SS", "MM:SS" or "H:MM:SS" as seconds; absent when the text is none of these.
std::optional<long long> ParseStartTime(std::string_view time) {
  // Each further part moves the earlier ones up by a factor of 60: "03:06" gives 3, then 3 * 60 +
  // 6 = 186. Parts are not limited to 59, so "90:00" gives 5400.
  long long total = 0;
  int parts = 0;
  while (true) {
    auto colon = time.find(':');
    auto part = time.substr(0, colon);
    long long value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character it cannot use, so the end test rejects text such as
    // "6s", and it accepts a minus sign, hence the test for negative values. Six digits per part
    // at most keeps the total far within long long.
    if (part.empty() || part.size() > 6 || error != std::errc() || end != part.data() + part.size() ||
        value < 0) {
      return std::nullopt;
    }
    total = total * 60 + value;
    // The count is tested after adding, so a fourth part ends in nullopt even when it is a valid
    // number.
    if (++parts > 3) return std::nullopt;
    if (colon == std::string_view::npos) return total;
    time.remove_prefix(colon + 1);
  }
}

// "&t=186s" for the start time ("&t=0s" for the beginning); nothing for a time that cannot be read.
std::string StartParameter(const std::string& time) {
  auto seconds = ParseStartTime(time);
  if (!seconds) {
    engine::Log::Error("java: the start time \"" + time +
                       "\" is not minutes:seconds (like 03:06); the video starts at the beginning");
    return {};
  }
  return "&t=" + std::to_string(*seconds) + "s";
}

// Built in place: moving a temporary variant trips a false uninitialised warning of GCC 12.
engine::Result<JavaValue> Boolean(bool value) {
  return engine::Result<JavaValue>(tl::in_place, std::in_place_type<bool>, value);
}
// std::monostate is the alternative that stands for a Java method returning nothing.
engine::Result<JavaValue> Void() {
  return engine::Result<JavaValue>(tl::in_place, std::in_place_type<std::monostate>);
}

// std::get throws when the argument holds another type or, like the index, relies on Typed having
// checked the list first. The reference points into `args` and lives no longer than that.
const std::string& Text(const JavaArgs& args, std::size_t i) { return std::get<std::string>(args[i]); }
std::int32_t Number(const JavaArgs& args, std::size_t i) { return std::get<std::int32_t>(args[i]); }

// The video player plugin: its singleton's requests and the picker's upload open the matching web pages.
class VideoPlugin {
 public:
  explicit VideoPlugin(LinkOpener openLink) : openLink_(std::move(openLink)) {}

  // The methods keep the plugin alive.
  static Methods SingletonMethods(const std::shared_ptr<VideoPlugin>& plugin);
  // Both method tables share one plugin, and so one link opener.
  static Methods PickerMethods(const std::shared_ptr<VideoPlugin>& plugin);

 private:
  // Opens `link` on the video site; false without an opener, with nothing to open, or when opening fails.
  // `id` is the identifier the link is built from; a search text is not one (`checked` false).
  engine::Result<JavaValue> Open(const std::string& id, const std::string& link, bool checked = true) const {
    // Empty text is turned away quietly before the identifier check, which would let it through;
    // an identifier with forbidden characters is refused with a log line.
    if (id.empty() || !openLink_) return Boolean(false);
    if (checked && !CheckIdentifier(id)) return Boolean(false);
    // Callers pass only the path and query, so whatever is opened starts with kSite.
    return Boolean(openLink_(std::string(kSite) + link));
  }
  void SetContext(JavaObjectRef activity) {
    // The lock keeps calls of setContext from different threads from writing the reference at the
    // same time.
    std::lock_guard lock(contextMutex_);
    context_ = std::move(activity);
  }

  LinkOpener openLink_;
  std::mutex contextMutex_;
  JavaObjectRef context_;  // kept as the plugin's context; a desktop needs no activity to open a page
};

Methods VideoPlugin::SingletonMethods(const std::shared_ptr<VideoPlugin>& plugin) {
  Methods m;
  // `plugin` is captured by value here and copied again into each stored method, so any one method
  // is enough to keep the plugin alive. `m` is captured by reference, which is fine because `add`
  // is gone when this function returns.
  auto add = [&m, plugin](std::string name, std::initializer_list<std::string_view> types,
                          std::function<engine::Result<JavaValue>(VideoPlugin&, const JavaArgs&)> body) {
    m.emplace(name, Typed(name, types,
                          [plugin, body = std::move(body)](const JavaArgs& a) { return body(*plugin, a); }));
  };
  add("setContext", {"object"}, [](VideoPlugin& p, const JavaArgs& a) {
    p.SetContext(std::get<JavaObjectRef>(a[0]));
    return Void();
  });
  // The link is put together before Open checks the identifier, but a refused one is never opened.
  // For an accepted identifier Escape changes nothing, as all its permitted characters are
  // unreserved. The boolean has to be passed but has no effect here.
  add("PlayYoutubeVideo", {"string", "boolean"},
      [](VideoPlugin& p, const JavaArgs& a) { return p.Open(Text(a, 0), "/watch?v=" + Escape(Text(a, 0))); });
  add("PlayForCardboard", {"string"},
      [](VideoPlugin& p, const JavaArgs& a) { return p.Open(Text(a, 0), "/watch?v=" + Escape(Text(a, 0))); });
  // Argument 3 is the start time: "abc" with "03:06" opens "/watch?v=abc&t=186s". The other
  // arguments are checked for type only.
  add("PlayYoutubeVideoFrom", {"string", "boolean", "string", "string", "boolean"},
      [](VideoPlugin& p, const JavaArgs& a) {
        return p.Open(Text(a, 0), "/watch?v=" + Escape(Text(a, 0)) + StartParameter(Text(a, 3)));
      });
  add("OpenChannel", {"string"},
      [](VideoPlugin& p, const JavaArgs& a) { return p.Open(Text(a, 0), "/channel/" + Escape(Text(a, 0))); });
  add("OpenUser", {"string"},
      [](VideoPlugin& p, const JavaArgs& a) { return p.Open(Text(a, 0), "/user/" + Escape(Text(a, 0))); });
  // Free text skips the identifier check and relies on Escape alone: "cats & dogs" becomes
  // "cats%20%26%20dogs", so the & cannot start another parameter.
  add("OpenSearch", {"string"}, [](VideoPlugin& p, const JavaArgs& a) {
    return p.Open(Text(a, 0), "/results?search_query=" + Escape(Text(a, 0)), false);
  });
  // Reports only whether an opener was supplied; nothing is opened to find out.
  add("CanOpenUpload", {},
      [](VideoPlugin& p, const JavaArgs&) { return Boolean(static_cast<bool>(p.openLink_)); });
  add("OpenPlaylist", {"string"}, [](VideoPlugin& p, const JavaArgs& a) {
    return p.Open(Text(a, 0), "/playlist?list=" + Escape(Text(a, 0)));
  });
  add("PlayPlaylist", {"string"}, [](VideoPlugin& p, const JavaArgs& a) {
    return p.Open(Text(a, 0), "/watch?list=" + Escape(Text(a, 0)));
  });
  add("PlayCustomVideoList", {"string[]", "string", "int", "string", "boolean", "boolean"},
      [](VideoPlugin& p, const JavaArgs& a) {
        // The list plays from the start index; an index outside the list plays all of it.
        const auto& videos = std::get<JavaStringArray>(a[0]);
        const std::int32_t start = Number(a, 2);
        // The index is compared as unsigned only after it is known not to be negative. With three
        // videos, a start of 1 gives 1, while -1 and 3 both give 0.
        const std::size_t first = start >= 0 && static_cast<std::size_t>(start) < videos.size()
                                      ? static_cast<std::size_t>(start)
                                      : 0;
        std::string ids;
        for (std::size_t i = first; i < videos.size(); ++i) {
          // Empty entries are skipped but still count for the start index: {"a", "", "b"} from
          // index 1 plays just "b".
          if (videos[i].empty()) continue;
          // One bad identifier refuses the whole list, though entries before the start index are
          // not looked at.
          if (!CheckIdentifier(videos[i])) return Boolean(false);
          ids += (ids.empty() ? "" : ",") + videos[i];
        }
        // The identifiers were checked one by one above, and the commas between them would fail
        // the check in Open, so it is turned off. If no identifier was left, `ids` is empty and
        // Open returns false.
        return p.Open(ids, "/watch_videos?video_ids=" + ids, false);
      });
  add("PlayCustomPlaylist", {"string", "string", "int", "string", "boolean", "boolean"},
      [](VideoPlugin& p, const JavaArgs& a) {
        // The site counts playlist entries from 1.
        const long long index = static_cast<long long>(std::max<std::int32_t>(Number(a, 2), 0)) + 1;
        return p.Open(Text(a, 0), "/watch?list=" + Escape(Text(a, 0)) + "&index=" + std::to_string(index) +
                                      StartParameter(Text(a, 3)));
      });
  return m;
}

Methods VideoPlugin::PickerMethods(const std::shared_ptr<VideoPlugin>& plugin) {
  Methods m;
  m.emplace(
      "Upload", Typed("Upload", {"object"}, [plugin](const JavaArgs&) {
        const std::string link = std::string(kSite) + "/upload";
        if (!plugin->openLink_ || !plugin->openLink_(link)) {
          engine::Log::Error("java: the upload page could not be opened; open " + link + " in a browser");
        }
        return Void();
      }));
  return m;
}

// An exception that left the thread's function would end the process through std::terminate.
// Catching it here also lets RunUiThread go on to clear running_ and take the next runnable.
void RunGuarded(const std::function<void()>& runnable) {
  try {
    runnable();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("java: a runnable on the UI thread failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("java: a runnable on the UI thread failed with an unknown exception");
  }
}

}  // namespace

DesktopJava::DesktopJava(engine::MainThreadQueue& queue, LinkOpener openLink) : queue_(queue) {
  auto plugin = std::make_shared<VideoPlugin>(std::move(openLink));
  JavaObjectRef activity = std::make_shared<StandInObject>(std::string(kActivityClass), Methods{});
  JavaObjectRef singleton =
      std::make_shared<StandInObject>(std::string(kVideoPluginClass), VideoPlugin::SingletonMethods(plugin));
  JavaObjectRef picker =
      std::make_shared<StandInObject>(std::string(kVideoPickerClass), VideoPlugin::PickerMethods(plugin));

  Methods pluginStatics;
  // The plugin's singleton comes from a static method, whereas the picker's and the activity come
  // from static fields. The closure holds the singleton, so each call returns the same object.
  pluginStatics.emplace("instance", Typed("instance", {}, [singleton](const JavaArgs&) {
                          return engine::Result<JavaValue>(singleton);
                        }));
  auto addClass = [this](std::string name, Methods statics,
                         std::map<std::string, JavaValue, std::less<>> fields) {
    classes_.emplace(name, std::make_shared<StandInClass>(name, std::move(statics), std::move(fields)));
  };
  addClass(std::string(kPlayerActivityClass), {}, {{"currentActivity", activity}});
  addClass(std::string(kVideoPluginClass), std::move(pluginStatics), {});
  addClass(std::string(kVideoPickerClass), {}, {{"instance", picker}});

  // Started only after classes_ is filled, since FindClass reads that map without a lock.
  thread_ = std::thread([this] { RunUiThread(); });
}

DesktopJava::~DesktopJava() {
  {
    // Setting the flag under the mutex keeps the UI thread from missing the wake-up between
    // testing its condition and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

engine::Result<std::shared_ptr<JavaClass>> DesktopJava::FindClass(std::string_view name) {
  // No lock is needed because the map is not changed once the constructor has finished.
  auto found = classes_.find(name);
  if (found == classes_.end()) {
    return engine::Fail("java: class " + std::string(name) +
                        " is not present; the plugin that provides it is missing");
  }
  return found->second;
}

void DesktopJava::RunOnUiThread(std::function<void()> runnable) {
  {
    std::lock_guard lock(mutex_);
    // The PendingWork is made at posting time, so the queue counts the runnable while it still
    // waits its turn. A runnable may post another: the mutex is not held while it runs, and the
    // new one goes to the back of the queue.
    posted_.push_back(Posted{std::move(runnable), engine::PendingWork(queue_)});
  }
  wake_.notify_one();
}

bool DesktopJava::WaitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, because a runnable is taken off it before it runs. Called from a
  // runnable, this would wait out the whole timeout, since running_ stays true until that runnable
  // returns.
  return idle_.wait_for(lock, timeout, [this] { return posted_.empty() && !running_; });
}

void DesktopJava::RunUiThread() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !posted_.empty(); });
    // Testing the queue rather than stopping_ is what drains it at shutdown, including runnables
    // posted by the last ones.
    if (posted_.empty()) return;  // stopping, and everything posted has run
    // Set under the same lock as the removal below, so WaitUntilIdle cannot see an empty queue
    // with nothing running in between.
    running_ = true;
    {
      Posted next = std::move(posted_.front());
      posted_.pop_front();
      // Runnables run without the mutex, so they can post more work. `next` is also destroyed
      // before the lock is taken again, which means its captures and its work count are gone by
      // the time WaitUntilIdle can return true.
      lock.unlock();
      RunGuarded(next.runnable);
    }  // the work count drops here
    lock.lock();
    running_ = false;
    // Sent after each runnable, not just the last; waiting threads test the condition again and go
    // back to sleep if more is queued.
    idle_.notify_all();
  }
}

}  // namespace platform
