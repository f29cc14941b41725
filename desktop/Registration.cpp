// One explicit list: the engine's types, then each subsystem's.
#include "desktop/Registration.h"

#include "ads/AdsTypes.h"
#include "catalogue/CatalogueTypes.h"
#include "config/ConfigTypes.h"
#include "content/ContentTypes.h"
#include "desktop/AdDialogs.h"
#include "desktop/DemoScene.h"
#include "desktop/HelpBar.h"
#include "desktop/LinkToast.h"
#include "desktop/PadTester.h"
#include "desktop/ShareToast.h"
#include "discover/DiscoverTypes.h"
#include "engine/EngineTypes.h"
#include "list_visibility/ListVisibilityTypes.h"
#include "localisation/LocalisationTypes.h"
#include "more_games/MoreGamesTypes.h"
#include "panels/PanelsTypes.h"
#include "sharing/SharingTypes.h"
#include "shell/ShellTypes.h"
#include "videos/VideosTypes.h"

namespace desktop {

// Fills the registry it is given and keeps nothing itself. The five components registered by name
// belong to this namespace; the other types come in through their own area's function. A new type
// in one of those areas therefore goes into that function, and this list changes only for a new
// desktop component or a new area.
void RegisterAllTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  // The string is the type's name in the registry and is separate from the C++ class name, so
  // renaming the class leaves it as it is, while changing the string affects whatever looks the
  // type up by it.
  registry.Add<AdDialogs>("AdDialogs");
  registry.Add<ShareToast>("ShareToast");
  registry.Add<LinkToast>("LinkToast");
  registry.Add<HelpBar>("HelpBar");
  registry.Add<PadTester>("PadTester");
  RegisterDemoTypes(registry);  // the front end's demo scene
  padshelf::RegisterConfigTypes(registry);
  padshelf::RegisterAdsTypes(registry);
  padshelf::RegisterShellTypes(registry);
  padshelf::RegisterSharingTypes(registry);
  padshelf::RegisterLocalisationTypes(registry);
  padshelf::RegisterContentTypes(registry);
  padshelf::RegisterCatalogueTypes(registry);
  padshelf::RegisterVideosTypes(registry);
  padshelf::RegisterMoreGamesTypes(registry);
  padshelf::RegisterListVisibilityTypes(registry);
  padshelf::RegisterDiscoverTypes(registry);
  padshelf::RegisterPanelsTypes(registry);
}

}  // namespace desktop
