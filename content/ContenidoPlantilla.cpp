// Field tables of the two record holders.
#include "content/ContenidoPlantilla.h"

namespace padshelf {

// Publishes both holders' two vectors to the engine's reflection under their member names; the
// classes share the field names but differ in the record type of botonesContenido.
void ContenidoPlantilla::Describe(engine::TypeInfo<ContenidoPlantilla>& t) {
  t.field("botonesContenido", &ContenidoPlantilla::botonesContenido)
      .field("order", &ContenidoPlantilla::order);
}

void ContenidoPlantillaVideo::Describe(engine::TypeInfo<ContenidoPlantillaVideo>& t) {
  t.field("botonesContenido", &ContenidoPlantillaVideo::botonesContenido)
      .field("order", &ContenidoPlantillaVideo::order);
}

}  // namespace padshelf
