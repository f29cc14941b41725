// Java interop as the video player bridge uses it: class handles, static fields and methods, calls by
// name with typed arguments and results, and runnables posted to the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Result.h"

namespace platform {

class JavaObject;
using JavaObjectRef = std::shared_ptr<JavaObject>;
using JavaStringArray = std::vector<std::string>;

// An argument or a result: void (no value), boolean, int, string, string array or object.
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::string, JavaStringArray, JavaObjectRef>;
using JavaArgs = std::vector<JavaValue>;

// The engine's player activity class; its static field "currentActivity" is the current activity.
inline constexpr std::string_view kPlayerActivityClass = "org.padshelf.engine.PlayerActivity";
// The video player plugin: its singleton's class and its upload picker's class.
inline constexpr std::string_view kVideoPluginClass = "com.lightshaft.youtube.MainActivity";
inline constexpr std::string_view kVideoPickerClass = "com.lightshaft.youtube.VideoPicker";

inline constexpr std::string_view kJavaTypeNames[] = {"void",   "boolean",  "int",
                                                      "string", "string[]", "object"};

inline std::string_view JavaTypeName(const JavaValue& value) { return kJavaTypeNames[value.index()]; }

// The position of T among JavaValue's alternatives.
template <class T, std::size_t I = 0>
constexpr std::size_t JavaTypeIndex() {
  if constexpr (std::is_same_v<T, std::variant_alternative_t<I, JavaValue>>) {
    return I;
  } else {
    return JavaTypeIndex<T, I + 1>();
  }
}

// The value of a call or field as T, or an error naming what was read and what it held.
template <class T>
engine::Result<T> JavaAs(engine::Result<JavaValue> value, std::string_view what) {
  if (!value) return tl::unexpected(value.error());
  if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
  return engine::Fail("java: " + std::string(what) + " gave " + std::string(JavaTypeName(*value)) + ", not " +
                      std::string(kJavaTypeNames[JavaTypeIndex<T>()]));
}

class JavaObject {
 public:
  virtual ~JavaObject() = default;

  virtual const std::string& className() const = 0;
  // Calls an instance method by name; an unknown method or wrong arguments give an error.
  virtual engine::Result<JavaValue> Call(std::string_view method, const JavaArgs& args) = 0;

  engine::Result<bool> CallBool(std::string_view method, const JavaArgs& args = {}) {
    return JavaAs<bool>(Call(method, args), method);
  }
  engine::Result<std::int32_t> CallInt(std::string_view method, const JavaArgs& args = {}) {
    return JavaAs<std::int32_t>(Call(method, args), method);
  }
  engine::Result<std::string> CallString(std::string_view method, const JavaArgs& args = {}) {
    return JavaAs<std::string>(Call(method, args), method);
  }
  engine::Result<JavaObjectRef> CallObject(std::string_view method, const JavaArgs& args = {}) {
    return JavaAs<JavaObjectRef>(Call(method, args), method);
  }
  engine::Result<void> CallVoid(std::string_view method, const JavaArgs& args = {}) {
    auto result = Call(method, args);
    if (!result) return tl::unexpected(result.error());
    return {};
  }
};

class JavaClass {
 public:
  virtual ~JavaClass() = default;

  virtual const std::string& name() const = 0;
  virtual engine::Result<JavaValue> CallStatic(std::string_view method, const JavaArgs& args) = 0;
  virtual engine::Result<JavaValue> GetStatic(std::string_view field) = 0;

  engine::Result<JavaObjectRef> GetStaticObject(std::string_view field) {
    return JavaAs<JavaObjectRef>(GetStatic(field), field);
  }
  engine::Result<std::int32_t> GetStaticInt(std::string_view field) {
    return JavaAs<std::int32_t>(GetStatic(field), field);
  }
  engine::Result<bool> CallStaticBool(std::string_view method, const JavaArgs& args = {}) {
    return JavaAs<bool>(CallStatic(method, args), method);
  }
  engine::Result<JavaObjectRef> CallStaticObject(std::string_view method, const JavaArgs& args = {}) {
    return JavaAs<JavaObjectRef>(CallStatic(method, args), method);
  }
};

class Java {
 public:
  virtual ~Java() = default;

  // A handle to the class, or an error when no such class is present.
  virtual engine::Result<std::shared_ptr<JavaClass>> FindClass(std::string_view name) = 0;
  // Runs `runnable` later on the UI thread; runnables run one at a time in posting order.
  virtual void RunOnUiThread(std::function<void()> runnable) = 0;
};

}  // namespace platform
