// The desktop stand-in for Java interop: a registry of stand-in classes, a real UI thread, and the video
// player plugin, which opens YouTube's web pages through a link opener instead of driving the app.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/MainThreadQueue.h"
#include "platform/Java.h"

namespace platform {

// Opens a link; false when it could not. Empty when the device has no way to open links.
using LinkOpener = std::function<bool(const std::string& url)>;

class DesktopJava : public Java {
 public:
  // `openLink` is called on the UI thread, so it must be safe to call there. Each posted runnable
  // counts as outside work on `queue` until it has run.
  DesktopJava(engine::MainThreadQueue& queue, LinkOpener openLink);
  // Runs the runnables still queued, then joins the UI thread. Not to be destroyed from that thread.
  ~DesktopJava() override;
  DesktopJava(const DesktopJava&) = delete;
  DesktopJava& operator=(const DesktopJava&) = delete;

  engine::Result<std::shared_ptr<JavaClass>> FindClass(std::string_view name) override;
  void RunOnUiThread(std::function<void()> runnable) override;

  // Waits until every runnable posted so far has run; false when `timeout` passed first.
  bool WaitUntilIdle(std::chrono::milliseconds timeout);
  std::thread::id uiThreadId() const { return thread_.get_id(); }

 private:
  struct Posted {
    std::function<void()> runnable;
    engine::PendingWork work;
  };

  void RunUiThread();

  engine::MainThreadQueue& queue_;
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes_;  // fixed after construction

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Posted> posted_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts after everything it uses
};

}  // namespace platform
