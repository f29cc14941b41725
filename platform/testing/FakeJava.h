// A recording Java interop double: it presents the player activity and the video player plugin's two
// classes, records every call and field read in order, and runs UI-thread runnables when the test says.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Java.h"

namespace platform::doubles {

class FakeJava : public Java {
 public:
  struct Call {
    std::string target;  // the class, for statics; the object's class name otherwise
    std::string member;
    JavaArgs args;
    bool onUiThread;  // made while RunUiThread was running a runnable
  };

  FakeJava();

  engine::Result<std::shared_ptr<JavaClass>> FindClass(std::string_view name) override;
  void RunOnUiThread(std::function<void()> runnable) override { posted_.push_back(std::move(runnable)); }

  // Runs the runnables posted so far (and any they post) in posting order; returns how many ran.
  std::size_t RunUiThread();
  std::size_t pendingRunnables() const { return posted_.size(); }

  // Makes FindClass fail for `name`, as when the plugin is not installed.
  void RemoveClass(const std::string& name) { removed_.insert(name); }
  // The result of every call of `member` from now on (a method or a field).
  void Answer(const std::string& member, JavaValue value) { answers_[member] = std::move(value); }
  // Every plugin method that answers a boolean answers this unless Answer overrides it.
  bool pluginAnswer = true;

  std::vector<Call> calls;
  // The calls of one member, in order.
  std::vector<Call> CallsOf(std::string_view member) const;

  JavaObjectRef activity;  // the player activity's "currentActivity"
  JavaObjectRef plugin;    // the plugin's singleton
  JavaObjectRef picker;    // the picker's "instance"

  // Records a call and gives its answer; used by the stand-in classes and objects.
  JavaValue Record(const std::string& target, std::string_view member, const JavaArgs& args);

 private:
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes_;
  std::set<std::string, std::less<>> removed_;
  std::map<std::string, JavaValue, std::less<>> answers_;
  std::deque<std::function<void()>> posted_;
  bool runningUi_ = false;
};

}  // namespace platform::doubles
