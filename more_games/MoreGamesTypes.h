// The more-games subsystem's registration list.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterMoreGamesTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
