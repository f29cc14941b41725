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
  // The shell's `review` field holds the prompt through its interface; scene errors name the prompt.
  engine::RefTargetStorage<ReviewPrompt>().name = "AppReview";
  // The shell's `buttonShare` holds the share component through its receiver interface.
  engine::RefTargetStorage<ShareDataReceiver>().name = "ShareScript";
}

}  // namespace padshelf
