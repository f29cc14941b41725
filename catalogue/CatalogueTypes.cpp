// The catalogue subsystem's one registration list.
#include "catalogue/CatalogueTypes.h"

#include "catalogue/AppGame.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"

namespace padshelf {

void RegisterCatalogueTypes(engine::TypeRegistry& registry) {
  registry.Add<AppGame>("AppGame").Add<AppGamesBuilder>("AppGamesBuilder").Add<AppManager>("AppManager");
}

}  // namespace padshelf
