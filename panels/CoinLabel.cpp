// The coin value labels; see CoinLabel.h.
#include "panels/CoinLabel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/Shell.h"

namespace padshelf {

// A label set in the scene wins; the search on this object is only the fallback.
void CoinLabel::Awake() {
  if (!text) text = GetComponent<engine::Text>();
}

void CoinLabel::Update() {
  const std::optional<Shell> shell = Shell::Current();
  engine::Text* label = text.get();
  // Leaves `shown_` untouched, so the value is still written once both the shell and the label are
  // there.
  if (!shell || !label) return;
  int now = 0;
  switch (value) {
    case CoinValue::Balance:
      now = shell->numeroMonedas();
      break;
    case CoinValue::TimeJokerPrice:
      now = shell->valorComodinTiempo();
      break;
    case CoinValue::RemoveJokerPrice:
      now = shell->valorComodinQuitarUno();
      break;
    case CoinValue::ShowJokerPrice:
      now = shell->valorComodinVer();
      break;
  }
  // `shown_` starts empty and equals no number, so even a first value of 0 is written. After that
  // the text is rebuilt only on a change, for example from 50 to 40.
  if (shown_ == now) return;
  shown_ = now;
  label->SetText(std::to_string(now));
}

void CoinLabel::Describe(engine::TypeInfo<CoinLabel>& t) {
  t.field("text", &CoinLabel::text).field("value", &CoinLabel::value);
}

void DescribeEnum(engine::EnumInfo<CoinValue>& e) {
  e.name("CoinValue")
      .value("Balance", CoinValue::Balance)
      .value("TimeJokerPrice", CoinValue::TimeJokerPrice)
      .value("RemoveJokerPrice", CoinValue::RemoveJokerPrice)
      .value("ShowJokerPrice", CoinValue::ShowJokerPrice);
}

}  // namespace padshelf
