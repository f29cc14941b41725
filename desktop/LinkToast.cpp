// The link toast: the panel and lines that fit the notice, shown and hidden on a timer.
#include "desktop/LinkToast.h"

namespace desktop {

// A notice shows one of two panels, chosen by whether the link was opened, with the clipboard
// lines and link text set to match. A timer, restarted by each notice, then hides both panels.
void LinkToast::Awake() { Hide(); }

void LinkToast::Show(const platform::LinkNotice& notice, bool onClipboard) {
  const bool failed = !notice.opened;
  engine::Show(clipboardLine, onClipboard);
  engine::Show(noClipboardLine, !onClipboard);
  // The label may be absent. On success it is emptied, so no link from an earlier failure stays in
  // it.
  if (auto* link = linkLine.get()) link->SetText(failed ? notice.link : std::string());
  engine::Show(openingPanel, !failed);
  engine::Show(noOpenerPanel, failed);
  // A hide still pending from an earlier notice would cut this one short.
  CancelInvoke();
  Invoke(&LinkToast::Hide, failed ? failureSeconds : seconds);
}

void LinkToast::Hide() {
  engine::Show(openingPanel, false);
  engine::Show(noOpenerPanel, false);
}

void LinkToast::Describe(engine::TypeInfo<LinkToast>& t) {
  t.field("openingPanel", &LinkToast::openingPanel)
      .field("noOpenerPanel", &LinkToast::noOpenerPanel)
      .field("clipboardLine", &LinkToast::clipboardLine)
      .field("noClipboardLine", &LinkToast::noClipboardLine)
      .field("linkLine", &LinkToast::linkLine)
      .field("seconds", &LinkToast::seconds)
      .field("failureSeconds", &LinkToast::failureSeconds)
      .operation("Hide", &LinkToast::Hide);
}

}  // namespace desktop
