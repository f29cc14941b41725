// The video tutorials subsystem's registration list.
#pragma once

#include "engine/Reflection.h"

namespace padshelf {

void RegisterVideosTypes(engine::TypeRegistry& registry);

}  // namespace padshelf
