// Registration of the localisation components by scene name.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterLocalisationTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
