// The discover subsystem's one registration list: search, favourites, recently opened, new entries
// and jumping by letter, added on top of the catalogue.
#include "discover/DiscoverTypes.h"

#include "discover/CatalogueMarks.h"
#include "discover/CatalogueSearch.h"
#include "discover/CatalogueViews.h"
#include "discover/EntryMarks.h"
#include "discover/LetterJump.h"
#include "discover/OnScreenKeyboard.h"

namespace padshelf {

void RegisterDiscoverTypes(engine::TypeRegistry& registry) {
  registry.Add<CatalogueSearch>("CatalogueSearch");
  registry.Add<OnScreenKeyboard>("OnScreenKeyboard");
  registry.Add<LetterJump>("LetterJump");
  registry.Add<CatalogueMarks>("CatalogueMarks");
  registry.Add<CatalogueViews>("CatalogueViews");
  registry.Add<EntryMarks>("EntryMarks");
  // A list builder holds its record view through the catalogue's interface.
  engine::RefTargetStorage<RecordView>().name = "CatalogueViews";
}

}  // namespace padshelf
