// A reward-gated button: its action runs at once (one-time kind) or costs a rewarded video for every
// use (many-times kind); offline it shows the shell's no-connection pop-up instead.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace padshelf {

class BotonReward : public engine::Component {
 public:
  enum class REWARD { UNA_VEZ = 0, MUCHAS = 1 };
  friend void DescribeEnum(engine::EnumInfo<REWARD>& e) {
    e.name("REWARD").value("UNA_VEZ", REWARD::UNA_VEZ).value("MUCHAS", REWARD::MUCHAS);
  }

  bool soloFuncionaConInternet = true;
  REWARD tipoReward = REWARD::UNA_VEZ;
  // Unlocked: set at start from the kind, cleared after each rewarded use of a MUCHAS button.
  bool haRecompensado = false;
  // Preferences key of the unlocked flag (1 or 0); the object's name when empty at start.
  std::string keyRewardBoton;
  engine::Ref<engine::GameObject> iconoReward;
  bool quitarIconoReward = false;
  engine::Event AccionBotonDesbloqueado;

  // Stores the unlocked flag and shows or hides the reward mark according to the kind.
  void Start() override;

  // The button's press: runs the action, or opens the reward or the no-connection pop-up.
  void CompruebaBoton();

  static void Describe(engine::TypeInfo<BotonReward>& t);
};

}  // namespace padshelf
