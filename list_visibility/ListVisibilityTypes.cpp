// The list visibility subsystem's one registration list.
#include "list_visibility/ListVisibilityTypes.h"

#include "list_visibility/ScrollActivateElement.h"
#include "list_visibility/ScrollActivateManager.h"

namespace padshelf {

void RegisterListVisibilityTypes(engine::TypeRegistry& registry) {
  registry.Add<ScrollActivateManager>("ScrollActivateManager")
      .Add<ScrollActivateElement>("ScrollActivateElement");
}

}  // namespace padshelf
