// Registration of the sharing, analytics and review component types by scene name.
#include "sharing/SharingTypes.h"

#include "sharing/AppReview.h"

namespace padshelf {

void RegisterSharingTypes(engine::TypeRegistry& registry) {
  registry.Add<AppReview>("AppReview");
  // The shell's `review` field holds the prompt through its interface; scene errors name the prompt.
  engine::RefTargetStorage<ReviewPrompt>().name = "AppReview";
}

}  // namespace padshelf
