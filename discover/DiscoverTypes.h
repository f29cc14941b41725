// Registers the discover subsystem's component types by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterDiscoverTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
