// Opens one configured link for the interface.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Reflection.h"
#include "shell/UtilitySettings.h"

namespace padshelf {

class OpenUrl : public engine::Component {
 public:
  std::string urlLink = UtilitySettings::kStoreLink;

  void AbrirUrl();

  static void Describe(engine::TypeInfo<OpenUrl>& t);
};

}  // namespace padshelf
