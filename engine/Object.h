// Identity of engine objects and the references that point at them. A Ref reads as absent once
// its object is gone, so components never hold a dangling pointer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

class Object;

// One slot of the handle table. Slots are reused; the generation tells lives apart.
struct Handle {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Base of GameObject and Component. A copy is a new object with its own identity.
class Object {
 public:
  Object();
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  Handle* handle() const { return handle_; }
  std::uint32_t generation() const { return generation_; }

 private:
  Handle* handle_;
  std::uint32_t generation_;
};

// Thrown when code reads through an absent reference; the engine catches it around every
// lifecycle call, logs it and goes on with the next component.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A weak reference to an object of any type.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* object)
      : handle_(object ? object->handle() : nullptr), generation_(object ? object->generation() : 0) {}

  Object* object() const { return handle_ && handle_->generation == generation_ ? handle_->object : nullptr; }
  bool IsAlive() const { return object() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  // True when the reference was set to an object at some time, alive or not.
  bool WasSet() const { return handle_ != nullptr; }
  void Reset() {
    handle_ = nullptr;
    generation_ = 0;
  }
  Handle* handle() const { return handle_; }
  friend bool operator==(const RefBase& a, const RefBase& b) { return a.object() == b.object(); }

 protected:
  [[noreturn]] static void ThrowMissing(const char* what);

 private:
  Handle* handle_ = nullptr;
  std::uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : RefBase(object) {}

  T* get() const { return static_cast<T*>(object()); }
  // Reading through an absent reference throws MissingReference (see above).
  T* operator->() const {
    T* p = get();
    if (!p) ThrowMissing("read through an absent reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

}  // namespace engine
