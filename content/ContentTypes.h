// Registers the content subsystem's component types by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterContentTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
