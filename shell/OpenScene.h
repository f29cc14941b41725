// Loads a scene by name on request, or by itself a set time after start.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Reflection.h"
#include "shell/UtilitySettings.h"

namespace padshelf {

class OpenScene : public engine::Component {
 public:
  bool seActivaAutomaticamente = false;
  float tiempoAbre = UtilitySettings::kSceneDelay;
  std::string nombreEscenaAbrir = UtilitySettings::kSceneName;

  void AbreEscena(std::string nombreScene);
  void AbreEscenaAuto();

  // Start: schedules the automatic load when it is switched on.
  void Start() override;

  static void Describe(engine::TypeInfo<OpenScene>& t);
};

}  // namespace padshelf
