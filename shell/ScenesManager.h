// Loads a scene by name for the interface.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace padshelf {

class ScenesManager : public engine::Component {
 public:
  void LoadScene(std::string name);

  static void Describe(engine::TypeInfo<ScenesManager>& t);
};

}  // namespace padshelf
