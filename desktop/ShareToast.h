// The desktop share sheet's notice: a small toast near the bottom of the screen that says where the
// shared picture and text are, shown for a few seconds after each share.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace desktop {

class ShareToast final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;  // hidden until a notice arrives
  engine::Ref<engine::Text> label;
  float seconds = 5;  // how long a notice stays

  // Shows `notice` (a "share: " prefix is left out) and restarts the timer.
  void Show(const std::string& notice);
  void Hide();

  // Creation: the panel starts hidden.
  void Awake() override;

  static void Describe(engine::TypeInfo<ShareToast>& t);
};

}  // namespace desktop
