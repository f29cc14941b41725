// Component state changes that the World carries out.
#include "engine/Component.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

namespace engine {

// The flag changes before the World is told, so code run from there sees the new state. Setting
// the same value again does nothing.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().OnEnabledChanged(*this);
}

// The operation must be in the component's type table. Debug builds assert; with asserts off, the
// call is logged and dropped. A negative delay counts as zero: at time 10, -2 schedules for 10 and
// 1.5 for 11.5.
void Component::InvokeOperation(void (Component::*operation)(), float seconds) {
  const OperationDesc* op = type_->OperationFor(operation);
  assert(op && "Invoke: the operation is not in the component's reflection table");
  if (!op) {
    Log::Error("engine: Invoke of an operation missing from the table of " + type_->name);
    return;
  }
  world().scheduler().Schedule(*this, *op, world().time() + std::max(0.0f, seconds));
}

void Component::CancelInvoke() { world().scheduler().Cancel(*this); }

void Component::StartCoroutine(Routine routine) { world().scheduler().Start(*this, std::move(routine)); }

void Component::StopAllCoroutines() { world().scheduler().Stop(*this); }

}  // namespace engine
