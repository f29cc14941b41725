// Bound calls run when an object becomes shown.
#include "shell/EventoAlMostrar.h"

namespace padshelf {

void EventoAlMostrar::OnEnable() { alMostrar.Invoke(); }

void EventoAlMostrar::Describe(engine::TypeInfo<EventoAlMostrar>& t) {
  t.field("alMostrar", &EventoAlMostrar::alMostrar);
}

}  // namespace padshelf
