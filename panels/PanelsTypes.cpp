// The panels subsystem's one registration list: the chosen chips of the catalogue pop-up, the coin
// labels of the menu and the shop, and the lists' empty panels.
#include "panels/PanelsTypes.h"

#include "panels/CatalogueChoice.h"
#include "panels/ChoiceMarks.h"
#include "panels/CoinLabel.h"
#include "panels/EmptyListReasons.h"

namespace padshelf {

void RegisterPanelsTypes(engine::TypeRegistry& registry) {
  registry.Add<ChoiceMarks>("ChoiceMarks");
  registry.Add<CatalogueChoice>("CatalogueChoice");
  registry.Add<CoinLabel>("CoinLabel");
  registry.Add<CatalogueEmptyReasons>("CatalogueEmptyReasons");
  registry.Add<VideoEmptyPanel>("VideoEmptyPanel");
}

}  // namespace padshelf
