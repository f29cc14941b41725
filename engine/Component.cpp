// Component state changes that the World carries out.
#include "engine/Component.h"

#include <cassert>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().OnEnabledChanged(*this);
}

void Component::InvokeOperation(void (Component::*operation)(), float seconds) {
  const OperationDesc* op = type_->OperationFor(operation);
  assert(op && "Invoke: the operation is not in the component's reflection table");
  if (!op) {
    Log::Error("engine: Invoke of an operation missing from the table of " + type_->name);
    return;
  }
  world().Schedule(*this, *op, seconds);
}

void Component::CancelInvoke() { world().CancelScheduled(*this); }

void Component::StartCoroutine(Routine routine) { world().StartRoutine(*this, std::move(routine)); }

void Component::StopAllCoroutines() { world().StopRoutines(*this); }

}  // namespace engine
