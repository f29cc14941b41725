// The reward pop-up's part: remembers the reward-gated button that opened the pop-up and asks the ad
// service to show the rewarded video for it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace padshelf {

class MuestraReward : public engine::Component {
 public:
  // Both set by the button that opens the pop-up.
  engine::Ref<engine::GameObject> botonRewardTemp;
  std::string keyboton;

  // The watch-video button: hands the recorded button to the ad service and asks for the video.
  void MostrandoReward();

  static void Describe(engine::TypeInfo<MuestraReward>& t);
};

}  // namespace padshelf
