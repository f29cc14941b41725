// The list visibility subsystem's registration list.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterListVisibilityTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
