// The advertising and rewards subsystem's one registration list.
#include "ads/AdsTypes.h"

#include "ads/AdScript.h"
#include "ads/BotonReward.h"
#include "ads/MuestraReward.h"
#include "ads/TiendaMonedas.h"
#include "ads/ValorMonedasShop.h"

namespace padshelf {

// Ties each of the ads component classes to the string name that scenes know it by; renaming a
// class leaves that name as it is.
void RegisterAdsTypes(engine::TypeRegistry& registry) {
  registry.Add<AdScript>("AdScript");
  registry.Add<BotonReward>("BotonReward");
  registry.Add<MuestraReward>("MuestraReward");
  registry.Add<TiendaMonedas>("TiendaMonedas");
  registry.Add<ValorMonedasShop>("ValorMonedasShop");
}

}  // namespace padshelf
