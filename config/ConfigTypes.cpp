// The remote configuration subsystem's one registration list.
#include "config/ConfigTypes.h"

#include "config/RemoteConfigMain.h"

namespace padshelf {

void RegisterConfigTypes(engine::TypeRegistry& registry) {
  registry.Add<RemoteConfigMain>("RemoteConfigMain");
}

}  // namespace padshelf
