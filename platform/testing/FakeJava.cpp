// A recording Java interop double; see FakeJava.h.
#include "platform/testing/FakeJava.h"

#include <array>

namespace platform::doubles {

namespace {

// Stands in for the Java side by passing each method call and static field read to
// FakeJava::Record, which logs it and picks an answer. The constructor builds the classes that
// FindClass hands out; they and the objects keep a reference to the FakeJava, so they must not be
// used after it is gone. Posted runnables wait in a queue for RunUiThread. The names in this table
// are the ones answered with pluginAnswer.
constexpr std::array<std::string_view, 11> kBooleanMethods = {
    "PlayYoutubeVideo", "PlayForCardboard",    "PlayYoutubeVideoFrom", "OpenChannel",
    "OpenUser",         "OpenSearch",          "CanOpenUpload",        "OpenPlaylist",
    "PlayPlaylist",     "PlayCustomVideoList", "PlayCustomPlaylist"};

class RecordingObject : public JavaObject {
 public:
  RecordingObject(FakeJava& java, std::string className) : java_(java), className_(std::move(className)) {}
  const std::string& className() const override { return className_; }
  engine::Result<JavaValue> Call(std::string_view method, const JavaArgs& args) override {
    return java_.Record(className_, method, args);
  }

 private:
  FakeJava& java_;
  std::string className_;
};

class RecordingClass : public JavaClass {
 public:
  RecordingClass(FakeJava& java, std::string name) : java_(java), name_(std::move(name)) {}
  const std::string& name() const override { return name_; }
  engine::Result<JavaValue> CallStatic(std::string_view method, const JavaArgs& args) override {
    return java_.Record(name_, method, args);
  }
  engine::Result<JavaValue> GetStatic(std::string_view field) override {
    // A field read is logged as a call without arguments, so Answer and CallsOf treat fields and
    // methods alike.
    return java_.Record(name_, field, {});
  }

 private:
  FakeJava& java_;
  std::string name_;
};

}  // namespace

FakeJava::FakeJava()
    : activity(std::make_shared<RecordingObject>(*this, "org.padshelf.engine.FakeActivity")),
      plugin(std::make_shared<RecordingObject>(*this, std::string(kVideoPluginClass))),
      picker(std::make_shared<RecordingObject>(*this, std::string(kVideoPickerClass))) {
  for (auto name : {kPlayerActivityClass, kVideoPluginClass, kVideoPickerClass}) {
    classes_.emplace(std::string(name), std::make_shared<RecordingClass>(*this, std::string(name)));
  }
  // Kept among the scripted answers, so a test can replace it with Answer.
  answers_["currentActivity"] = activity;
}

engine::Result<std::shared_ptr<JavaClass>> FakeJava::FindClass(std::string_view name) {
  auto found = classes_.find(name);
  // A removed class stays in the map and only its lookup fails; a reference obtained earlier keeps
  // working.
  if (found == classes_.end() || removed_.contains(name)) {
    return engine::Fail("java: class " + std::string(name) + " is not present");
  }
  return found->second;
}

std::size_t FakeJava::RunUiThread() {
  std::size_t ran = 0;
  while (!posted_.empty()) {
    // Taken off the queue before it runs, so a runnable can post more. One that posts a second
    // gives a count of 2, while one that always posts itself again would keep this loop going for
    // ever.
    auto runnable = std::move(posted_.front());
    posted_.pop_front();
    runningUi_ = true;
    runnable();
    runningUi_ = false;
    ++ran;
  }
  return ran;
}

std::vector<FakeJava::Call> FakeJava::CallsOf(std::string_view member) const {
  std::vector<Call> found;
  for (const auto& call : calls) {
    if (call.member == member) found.push_back(call);
  }
  return found;
}

JavaValue FakeJava::Record(const std::string& target, std::string_view member, const JavaArgs& args) {
  calls.push_back(Call{target, std::string(member), args, runningUi_});
  // Scripted answers come first and are looked up by member name alone, so one answer applies to
  // that name on every class and object. Only without one do the built-in answers below count.
  if (auto answer = answers_.find(member); answer != answers_.end()) return answer->second;
  if (member == "instance") return target == kVideoPickerClass ? picker : plugin;
  for (auto name : kBooleanMethods) {
    if (member == name) return pluginAnswer;
  }
  return std::monostate{};
}

}  // namespace platform::doubles
