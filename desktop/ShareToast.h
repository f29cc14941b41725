// The desktop share sheet's notice: a small toast above the menu's bottom row that says, in the
// stored language, where the shared picture and text are, shown for a few seconds after each share.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "platform/DesktopShareSheet.h"

namespace desktop {

class ShareToast final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;  // hidden until a notice arrives
  // Translated lines (their labels follow the stored language) and the picture's path.
  engine::Ref<engine::GameObject> pictureLine;
  engine::Ref<engine::Text> pathLine;
  engine::Ref<engine::GameObject> clipboardLine;
  engine::Ref<engine::GameObject> noClipboardLine;
  float seconds = 5;  // how long a notice stays

  // Shows the lines that fit `notice` and restarts the timer.
  void Show(const platform::ShareNotice& notice);
  void Hide();

  // Creation: the panel starts hidden.
  void Awake() override;

  static void Describe(engine::TypeInfo<ShareToast>& t);
};

}  // namespace desktop
