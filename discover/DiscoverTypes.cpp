// The discover subsystem's one registration list: search, favourites, recently opened, new entries
// and jumping by letter, added on top of the catalogue.
#include "discover/DiscoverTypes.h"

namespace padshelf {

void RegisterDiscoverTypes(engine::TypeRegistry& registry) { static_cast<void>(registry); }

}  // namespace padshelf
