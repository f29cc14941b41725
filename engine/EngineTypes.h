// The engine's own component types (UI, layout, audio, camera), registered by scene name.
#pragma once

#include "engine/Reflection.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
