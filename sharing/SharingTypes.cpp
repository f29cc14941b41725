// Registration of the sharing, analytics and review component types by scene name.
#include "sharing/SharingTypes.h"

#include "sharing/AppReview.h"

namespace padshelf {

void RegisterSharingTypes(engine::TypeRegistry& registry) { registry.Add<AppReview>("AppReview"); }

}  // namespace padshelf
