// Registration of the sharing, analytics and review component types by scene name.
#include "sharing/SharingTypes.h"

#include "sharing/AppReview.h"
#include "sharing/FirebaseEvents.h"
#include "sharing/ShareScript.h"

namespace padshelf {

void RegisterSharingTypes(engine::TypeRegistry& registry) {
  registry.Add<AppReview>("AppReview");
  registry.Add<FirebaseEvents>("FirebaseEvents");
  registry.Add<ShareScript>("ShareScript");
}

}  // namespace padshelf
