// Registration of the application shell's component types by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterShellTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
