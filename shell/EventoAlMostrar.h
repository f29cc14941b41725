// Runs the calls bound in the scene whenever its object becomes shown, so that showing a screen can
// switch other components (the back key on the main menu, for one).
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Reflection.h"

namespace padshelf {

class EventoAlMostrar : public engine::Component {
 public:
  engine::Event alMostrar;

  // Each time the object becomes shown: the bound calls run.
  void OnEnable() override;

  static void Describe(engine::TypeInfo<EventoAlMostrar>& t);
};

}  // namespace padshelf
