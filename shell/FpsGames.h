// A frame-rate label: hidden when switched off, else "FPS: " and the rate of the last frame.
#pragma once

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {
class TextDisplay;
}

namespace padshelf {

class FpsGames : public engine::Component {
 public:
  bool activarFPS = false;
  engine::Ref<engine::TextDisplay> fps;

  // Each frame: hides the label, or shows the rate.
  void Update() override;

  static void Describe(engine::TypeInfo<FpsGames>& t);
};

}  // namespace padshelf
