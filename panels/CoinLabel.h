// A label that shows one of the shell's coin values as a whole number: the balance (in the shop and on
// the menu) or a joker's price (on its redeem button). Display only; it follows the value each frame.
#pragma once

#include <optional>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace padshelf {

enum class CoinValue { Balance, TimeJokerPrice, RemoveJokerPrice, ShowJokerPrice };

class CoinLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> text;  // when unset, the text label on this object
  CoinValue value = CoinValue::Balance;

  void Awake() override;
  // Each showing and each frame: the label shows the value when it changed.
  void OnEnable() override { Update(); }
  void Update() override;

  static void Describe(engine::TypeInfo<CoinLabel>& t);

 private:
  std::optional<int> shown_;
};

void DescribeEnum(engine::EnumInfo<CoinValue>& e);

}  // namespace padshelf
