// Pieces the list builders share.
#include "lists/ListBuilding.h"

#include "ads/BotonReward.h"
#include "config/RemoteConfigMain.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/Shell.h"
#include "shell/StoredKeys.h"

namespace padshelf {

// These helpers settle how many entries a list has, write that number to its label, and hide or
// show its filter buttons around the writing of their reward keys.
void ApplyCount(int conRemoto, int sinRed, bool pendiente, int& cuenta) {
  if (RemoteConfigMain::instance()) {
    // The remote configuration wins outright: with conRemoto 40 and sinRed 10, cuenta becomes 40
    // even offline, and the shell is not consulted.
    cuenta = conRemoto;
  } else if (const std::optional<Shell> shell = Shell::Current();
             shell && !shell->conectadoAInternet() && pendiente) {
    cuenta = sinRed;
  }
}

void ShowCount(const engine::Ref<engine::Text>& label, int cuenta) {
  if (engine::Text* t = label.get()) t->SetText(std::to_string(cuenta));
}

void HideFilterButtons(const std::vector<engine::Ref<engine::Button>>& botones) {
  for (const auto& boton : botones)
    if (engine::Button* b = boton.get()) b->gameObject().SetActive(false);
}

void GiveFilterButtonKeys(const std::vector<engine::Ref<engine::Button>>& botones, const std::string& keySuma,
                          std::string_view subsystem) {
  // The keys are written in a first loop and the buttons shown in a second, so no button is
  // activated here before the whole set has been handled.
  for (const auto& boton : botones) {
    engine::Button* b = boton.get();
    if (!b) continue;
    if (auto* reward = b->GetComponent<BotonReward>()) {
      reward->keyRewardBoton = b->gameObject().name() + keys::kRewardKeySeparator + keySuma;
    } else {
      // A button without the component is only logged; the second loop still shows it.
      engine::Log::Error(std::string(subsystem) + ": filter button " + b->gameObject().Path() +
                         " carries no BotonReward, so its unlock is not kept per view; add one in the list "
                         "template");
    }
  }
  for (const auto& boton : botones)
    if (engine::Button* b = boton.get()) b->gameObject().SetActive(true);
}

}  // namespace padshelf
