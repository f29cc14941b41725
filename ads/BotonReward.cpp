// The reward-gated button's rule: stored flag and mark at start, and what a press does.
#include "ads/BotonReward.h"

#include "ads/MuestraReward.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Preferences.h"
#include "shell/Shell.h"

namespace padshelf {

using engine::Log;

// Decides what a press does from one flag, haRecompensado. Start derives it from tipoReward alone
// and writes it over the stored value: UNA_VEZ gives 1, MUCHAS gives 0. CompruebaBoton then runs
// the action or records this button in the pop-up's MuestraReward, which passes it to AdScript to
// be rewarded after the video.
void BotonReward::Start() {
  // Settled before the store is written; buttons left without a key and sharing an object name
  // share one flag.
  if (keyRewardBoton.empty()) keyRewardBoton = gameObject().name();
  const bool unlocked = tipoReward == REWARD::UNA_VEZ;
  if (auto* prefs = world().Service<platform::Preferences>()) {
    prefs->SetInt(keyRewardBoton, unlocked ? 1 : 0);
  } else {
    Log::Error("ads: no preferences store is provided, so the flag of button \"" + keyRewardBoton +
               "\" is not stored (the host must provide one)");
  }
  haRecompensado = unlocked;
  engine::Show(iconoReward, !unlocked);
  quitarIconoReward = unlocked;
}

void BotonReward::CompruebaBoton() {
  const std::optional<Shell> shell = Shell::Current();
  if (!shell) {
    Log::Error("ads: button \"" + gameObject().Path() +
               "\" was pressed with no shell (IniciandoApp) in the scene; nothing happens");
    return;
  }
  // Offline, only an unlocked button with soloFuncionaConInternet false gets past this; a locked
  // one needs the connection for its video.
  if (!shell->conectadoAInternet() && (soloFuncionaConInternet || !haRecompensado)) {
    shell->PopupAbre(shell->popupSinConexionGame());
    return;
  }
  if (haRecompensado) {
    AccionBotonDesbloqueado.Invoke();
    return;
  }
  engine::GameObject* popup = shell->popupReward().get();
  if (auto* muestra = popup ? popup->GetComponent<MuestraReward>() : nullptr) {
    // Recorded before the pop-up opens, because MostrandoReward copies both values to AdScript
    // when the video is requested.
    muestra->botonRewardTemp = &gameObject();
    muestra->keyboton = keyRewardBoton;
  } else {
    Log::Error(
        "ads: the shell's popupReward has no MuestraReward, so the video would reward no button; "
        "add one to the reward pop-up in the scene");
  }
  shell->PopupAbre(shell->popupReward());
}

void BotonReward::Describe(engine::TypeInfo<BotonReward>& t) {
  t.field("soloFuncionaConInternet", &BotonReward::soloFuncionaConInternet)
      .field("tipoReward", &BotonReward::tipoReward)
      .field("haRecompensado", &BotonReward::haRecompensado)
      .field("keyRewardBoton", &BotonReward::keyRewardBoton)
      .field("iconoReward", &BotonReward::iconoReward)
      .field("quitarIconoReward", &BotonReward::quitarIconoReward)
      .field("AccionBotonDesbloqueado", &BotonReward::AccionBotonDesbloqueado)
      .operation("CompruebaBoton", &BotonReward::CompruebaBoton);
}

}  // namespace padshelf
