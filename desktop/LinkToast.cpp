// The link toast: the lines that fit the notice, shown and hidden on a timer.
#include "desktop/LinkToast.h"

namespace desktop {

void LinkToast::Awake() { Hide(); }

void LinkToast::Show(const platform::LinkNotice& notice, bool onClipboard) {
  const bool failed = !notice.opened;
  engine::Show(openingLine, !failed);
  engine::Show(noOpenerLine, failed);
  engine::Show(clipboardLine, failed && onClipboard);
  engine::Show(noClipboardLine, failed && !onClipboard);
  if (auto* link = linkLine.get()) {
    link->SetText(failed ? notice.link : std::string());
    link->gameObject().SetActive(failed);
  }
  engine::Show(panel, true);
  CancelInvoke();
  Invoke(&LinkToast::Hide, failed ? failureSeconds : seconds);
}

void LinkToast::Hide() { engine::Show(panel, false); }

void LinkToast::Describe(engine::TypeInfo<LinkToast>& t) {
  t.field("panel", &LinkToast::panel)
      .field("openingLine", &LinkToast::openingLine)
      .field("noOpenerLine", &LinkToast::noOpenerLine)
      .field("clipboardLine", &LinkToast::clipboardLine)
      .field("noClipboardLine", &LinkToast::noClipboardLine)
      .field("linkLine", &LinkToast::linkLine)
      .field("seconds", &LinkToast::seconds)
      .field("failureSeconds", &LinkToast::failureSeconds)
      .operation("Hide", &LinkToast::Hide);
}

}  // namespace desktop
