// The localisation components: labels with their own translations, the language buttons and the flag.
#include "localisation/LocalisationTypes.h"

#include "localisation/BotonConmutaIdioma.h"
#include "localisation/BotonIdioma.h"
#include "localisation/CambiaIdioma.h"

namespace padshelf {

void RegisterLocalisationTypes(engine::TypeRegistry& registry) {
  registry.Add<CambiaIdioma>("CambiaIdioma");
  registry.Add<BotonIdioma>("BotonIdioma");
  registry.Add<BotonConmutaIdioma>("BotonConmutaIdioma");
}

}  // namespace padshelf
