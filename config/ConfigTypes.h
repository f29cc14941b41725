// Registers the remote configuration subsystem's component types by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterConfigTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
