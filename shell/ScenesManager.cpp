// Scene loads by name.
#include "shell/ScenesManager.h"

#include "engine/World.h"

namespace padshelf {

// Forwards the name it is given to the world's scene loader and keeps no state of its own.
void ScenesManager::LoadScene(std::string name) { world().LoadScene(std::move(name)); }

void ScenesManager::Describe(engine::TypeInfo<ScenesManager>& t) {
  t.operation("LoadScene", &ScenesManager::LoadScene);
}

}  // namespace padshelf
