// The reward pop-up's watch-video button.
#include "ads/MuestraReward.h"

#include "ads/AdScript.h"
#include "engine/Log.h"

namespace padshelf {

// Hands the button and key recorded in the reward pop-up to AdScript and only then asks for the
// video, because AdScript's reward handler looks in botonRewardTemporal for the button to reward.
void MuestraReward::MostrandoReward() {
  AdScript* ads = AdScript::instance();
  if (!ads) {
    engine::Log::Error(
        "ads: no AdScript in the scene, so no rewarded video can be shown; the pop-up stays open");
    return;
  }
  ads->botonRewardTemporal = botonRewardTemp;
  ads->keyBotonTemporal = keyboton;
  ads->ShowRewardedVideo();
}

void MuestraReward::Describe(engine::TypeInfo<MuestraReward>& t) {
  t.field("botonRewardTemp", &MuestraReward::botonRewardTemp)
      .field("keyboton", &MuestraReward::keyboton)
      .operation("MostrandoReward", &MuestraReward::MostrandoReward);
}

}  // namespace padshelf
