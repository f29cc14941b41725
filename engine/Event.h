// Event fields (a button's click handlers, an unlock action): calls bound in the scene by target
// object, component type, operation and one typed argument, plus listeners added from code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflection.h"

namespace engine {

class GameObject;

struct BoundCall {
  Ref<GameObject> target;
  std::string component;  // registered type name
  std::string operation;
  Argument arg;
};

class Event {
 public:
  Event() = default;
  // Copies carry the bound calls; listeners added from code stay with the original.
  Event(const Event& other) : calls(other.calls) {}
  Event& operator=(const Event& other) {
    calls = other.calls;
    return *this;
  }

  std::vector<BoundCall> calls;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // Bound calls in order, then listeners. A call whose target is gone is skipped.
  void Invoke() const;
  // True when a bound call names that operation (and argument text, when given).
  bool Calls(std::string_view component, std::string_view operation,
             const std::string* argText = nullptr) const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// The text form of an argument, as the automation and the state dump write it.
std::string ArgumentText(const Argument& arg);

}  // namespace engine
