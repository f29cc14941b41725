// Invoking bound calls by name through the reflection table.
#include "engine/Event.h"

#include <cstdio>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

// With several components of a matching type on the object, the first in component order is used.
Component* FindTarget(const GameObject& target, const TypeDesc& type) {
  for (auto& c : target.components())
    if (type.isA(c.get())) return c.get();
  return nullptr;
}

// Kinds must be equal; an Int is not accepted for a Float operation. An empty reference fits, so
// the operation may receive one and has to cope with it. A filled reference must be of the right
// class, and for components of the type the operation names.
bool ArgumentFits(const OperationDesc& op, const Argument& arg) {
  if (op.arg != arg.kind) return false;
  if (op.arg == ArgKind::Object)
    return !arg.ref.WasSet() || !arg.ref || dynamic_cast<GameObject*>(arg.ref.object());
  if (op.arg == ArgKind::Component) {
    auto* c = dynamic_cast<Component*>(arg.ref.object());
    return !arg.ref || (c && op.argTarget->isA(c));
  }
  return true;
}

}  // namespace

void Event::Invoke() const {
  // The loop runs over a copy, so an operation that edits `calls` cannot invalidate it; the edit
  // counts from the next Invoke.
  const auto callsNow = calls;
  for (const BoundCall& call : callsNow) {
    GameObject* target = call.target.get();
    if (!target) continue;
    World& world = target->world();
    const TypeDesc* type = world.registry().Find(call.component);
    Component* component = type ? FindTarget(*target, *type) : nullptr;
    const OperationDesc* op = type ? type->Operation(call.operation) : nullptr;
    // One call that cannot be resolved is logged and passed over; the calls after it and the
    // listeners still run.
    if (!component || !op || !ArgumentFits(*op, call.arg)) {
      Log::Error("event: cannot call " + call.component + "." + call.operation + " on " + target->Path() +
                 ": no such component, operation or argument type");
      continue;
    }
    world.Guard(component, op->name.c_str(), [&] { op->call(*component, call.arg); });
  }
  // This copy is made after the bound calls have run, so a listener they add to this event runs in
  // the same Invoke. One added by a listener waits for the next.
  const auto listenersNow = listeners_;
  for (const auto& listener : listenersNow) {
    // The World is looked up anew for each listener, as an earlier one may have changed it.
    // Without a World the listener is called directly, outside Guard.
    World* world = World::currentOrNull();
    if (world) {
      world->Guard(nullptr, "event listener", listener);
    } else {
      listener();
    }
  }
}

// A call with the right names but another argument does not end the search: with calls bound to
// "1" and "2", asking for "2" finds the second. A null `argText` accepts any argument.
bool Event::Calls(std::string_view component, std::string_view operation, const std::string* argText) const {
  for (const BoundCall& call : calls) {
    if (call.component != component || call.operation != operation) continue;
    if (!argText || ArgumentText(call.arg) == *argText) return true;
  }
  return false;
}

std::string ArgumentText(const Argument& arg) {
  switch (arg.kind) {
    case ArgKind::None:
      return {};
    case ArgKind::Bool:
      return arg.b ? "true" : "false";
    case ArgKind::Int:
      return std::to_string(arg.i);
    case ArgKind::Float: {
      char buf[32];
      // "%g" keeps six significant digits, so 0.1f gives "0.1" and 1234567 gives "1.23457e+06".
      // Event::Calls compares with this form.
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(arg.f));
      return buf;
    }
    case ArgKind::String:
      return arg.s;
    case ArgKind::Object:
    // A component is written as the path of its object, so two components on one object give the
    // same text.
    case ArgKind::Component: {
      Object* o = arg.ref.object();
      if (auto* go = dynamic_cast<GameObject*>(o)) return go->Path();
      if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().Path();
      return "null";
    }
  }
  return {};
}

}  // namespace engine
