// Every component type the app's scenes may name, registered in one place.
#pragma once

#include "engine/Reflection.h"

namespace desktop {

void RegisterAllTypes(engine::TypeRegistry& registry);

}  // namespace desktop
