// Registers the advertising and rewards subsystem's component types by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterAdsTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
