// The desktop's notice for opened links (store pages, videos, the policy): a short toast that the link
// is opening in the browser, or, when no link opener could open it, a message that says so with the
// link, which is put on the clipboard. Its lines are translated labels of the LinkToast prefab.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "platform/DesktopDevice.h"

namespace desktop {

class LinkToast final : public engine::Component {
 public:
  // Both hidden until a notice arrives: the short toast, and the message with its lines.
  engine::Ref<engine::GameObject> openingPanel;
  engine::Ref<engine::GameObject> noOpenerPanel;
  engine::Ref<engine::GameObject> clipboardLine;
  engine::Ref<engine::GameObject> noClipboardLine;
  engine::Ref<engine::Text> linkLine;  // the link no opener took
  float seconds = 3;                   // how long an opening notice stays
  float failureSeconds = 8;            // how long a no-opener message stays

  // Shows the panel and lines that fit and restarts the timer.
  void Show(const platform::LinkNotice& notice, bool onClipboard);
  void Hide();

  // Creation: the panels start hidden.
  void Awake() override;

  static void Describe(engine::TypeInfo<LinkToast>& t);
};

}  // namespace desktop
