// The discover subsystem's one registration list: search, favourites, recently opened, new entries
// and jumping by letter, added on top of the catalogue.
#include "discover/DiscoverTypes.h"

#include "discover/CatalogueSearch.h"
#include "discover/LetterJump.h"
#include "discover/OnScreenKeyboard.h"

namespace padshelf {

void RegisterDiscoverTypes(engine::TypeRegistry& registry) {
  registry.Add<CatalogueSearch>("CatalogueSearch");
  registry.Add<OnScreenKeyboard>("OnScreenKeyboard");
  registry.Add<LetterJump>("LetterJump");
}

}  // namespace padshelf
