// Registers the panels subsystem's component types by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterPanelsTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
