// The more-games subsystem's one registration list.
#include "more_games/MoreGamesTypes.h"

#include "more_games/MoreGames.h"
#include "more_games/MoreGamesBuilder.h"

namespace padshelf {

void RegisterMoreGamesTypes(engine::TypeRegistry& registry) {
  registry.Add<MoreGames>("MoreGames").Add<MoreGamesBuilder>("MoreGamesBuilder");
}

}  // namespace padshelf
