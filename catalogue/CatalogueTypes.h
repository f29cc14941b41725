// Registers the catalogue subsystem's component types by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterCatalogueTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
