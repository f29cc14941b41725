// The content subsystem's one registration list.
#include "content/ContentTypes.h"

#include "content/ContenidoPlantilla.h"
#include "content/GeneraContenido.h"
#include "content/GeneraContenidoVideos.h"

namespace padshelf {

// Ties the two holder classes and the two parser classes to their string names in one chained
// registration; a string has to change together with the scenes that use it.
void RegisterContentTypes(engine::TypeRegistry& registry) {
  registry.Add<ContenidoPlantilla>("ContenidoPlantilla")
      .Add<ContenidoPlantillaVideo>("ContenidoPlantillaVideo")
      .Add<GeneraContenido>("GeneraContenido")
      .Add<GeneraContenidoVideos>("GeneraContenidoVideos");
}

}  // namespace padshelf
