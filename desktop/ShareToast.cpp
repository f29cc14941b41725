// The share toast: the notice text, shown and hidden on a timer.
#include "desktop/ShareToast.h"

#include <cctype>

namespace desktop {

namespace {
constexpr char kPrefix[] = "share: ";
}

void ShareToast::Awake() { Hide(); }

void ShareToast::Show(const std::string& notice) {
  std::string text = notice.rfind(kPrefix, 0) == 0 ? notice.substr(sizeof kPrefix - 1) : notice;
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (auto* l = label.get()) l->SetText(std::move(text));
  engine::Show(panel, true);
  CancelInvoke();
  Invoke(&ShareToast::Hide, seconds);
}

void ShareToast::Hide() { engine::Show(panel, false); }

void ShareToast::Describe(engine::TypeInfo<ShareToast>& t) {
  t.field("panel", &ShareToast::panel)
      .field("label", &ShareToast::label)
      .field("seconds", &ShareToast::seconds)
      .operation("Hide", &ShareToast::Hide);
}

}  // namespace desktop
