// One explicit list: the engine's types, then each subsystem's.
#include "desktop/Registration.h"

#include "engine/EngineTypes.h"

namespace desktop {

void RegisterAllTypes(engine::TypeRegistry& registry) { engine::RegisterEngineTypes(registry); }

}  // namespace desktop
