// The share toast: the lines that fit the notice, shown and hidden on a timer.
#include "desktop/ShareToast.h"

namespace desktop {

// Switches the toast's lines to match a notice, opens the panel and lets a delayed Hide close it
// again; Awake uses the same Hide for the starting state.
void ShareToast::Awake() { Hide(); }

void ShareToast::Show(const platform::ShareNotice& notice) {
  const bool picture = !notice.picturePath.empty();
  engine::Show(pictureLine, picture);
  if (auto* path = pathLine.get()) {
    path->SetText(notice.picturePath);
    path->gameObject().SetActive(picture);
  }
  engine::Show(clipboardLine, notice.onClipboard);
  engine::Show(noClipboardLine, !notice.onClipboard);
  engine::Show(panel, true);
  // A Hide still pending from an earlier notice must go first: with 5 seconds, a notice arriving
  // after 3 would otherwise vanish after 2.
  CancelInvoke();
  Invoke(&ShareToast::Hide, seconds);
}

void ShareToast::Hide() { engine::Show(panel, false); }

void ShareToast::Describe(engine::TypeInfo<ShareToast>& t) {
  t.field("panel", &ShareToast::panel)
      .field("pictureLine", &ShareToast::pictureLine)
      .field("pathLine", &ShareToast::pathLine)
      .field("clipboardLine", &ShareToast::clipboardLine)
      .field("noClipboardLine", &ShareToast::noClipboardLine)
      .field("seconds", &ShareToast::seconds)
      .operation("Hide", &ShareToast::Hide);
}

}  // namespace desktop
