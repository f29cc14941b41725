// A back button's registration: whenever the button becomes active it goes on top of the back
// handler's stack and is the one the back key presses next (once).
#pragma once

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {
class Button;
}

namespace padshelf {

class AsignaSalirAtras : public engine::Component {
 public:
  engine::Ref<engine::Button> botonSalir;        // copy of the back handler's exit button
  engine::Ref<engine::Button> botonAtrasActivo;  // its own button

  // Hands its own button to the back handler's virtual back.
  void BotonSalirVirtual();

  // Becoming active: registers its button and switches the back handler to back mode.
  void OnEnable() override;

  static void Describe(engine::TypeInfo<AsignaSalirAtras>& t);
};

}  // namespace padshelf
