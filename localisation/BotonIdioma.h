// One button of the language pop-up: shows its tick exactly while the stored language is the
// button's own. The press itself is wired in the scene to the shell's CambiandoIdioma.
#pragma once

#include <string>

#include "engine/Component.h"

namespace padshelf {

class BotonIdioma : public engine::Component {
 public:
  engine::Ref<engine::GameObject> objetoOk;  // the tick
  std::string idiomaBoton;                   // the button's stored language name
  std::string keyIdioma;                     // copy of the shell's key

  // Start: the tick hidden, the key taken from the shell.
  void Start() override;
  // Each frame: the tick follows the stored language.
  void Update() override;
  // Shown again: the tick is right before the next frame is drawn.
  void OnEnable() override;

  static void Describe(engine::TypeInfo<BotonIdioma>& t);

 private:
  void ShowTick();
  bool started_ = false;
};

}  // namespace padshelf
