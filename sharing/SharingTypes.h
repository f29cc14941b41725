// Registration of the sharing, analytics and review component types by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterSharingTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
