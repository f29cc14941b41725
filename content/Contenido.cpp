// Field tables of the two content records.
#include "content/Contenido.h"

namespace padshelf {

// Lists the members of each record under text names, so that code working through reflection can
// reach them without knowing the struct. Both functions only fill the description they are handed
// and touch no record. A member added to a struct stays out of its table until it is added here.
void Contenido::Describe(engine::RecordInfo<Contenido>& r) {
  r.name("Contenido")
      .field("id", &Contenido::id)
      .field("game", &Contenido::game)
      .field("urlIcon", &Contenido::urlIcon)
      .field("urlPlayStore", &Contenido::urlPlayStore)
      .field("cate", &Contenido::cate)
      .field("pegi", &Contenido::pegi)
      .field("valoracion", &Contenido::valoracion)
      .field("pago", &Contenido::pago)
      .field("tipo", &Contenido::tipo)
      .field("package", &Contenido::package)
      .field("image", &Contenido::image)
      .field("esVr", &Contenido::esVr);
}

// Covers the struct's fields in declared order, `image` included.
void ContenidoVideo::Describe(engine::RecordInfo<ContenidoVideo>& r) {
  r.name("ContenidoVideo")
      .field("id", &ContenidoVideo::id)
      .field("nombreVideo", &ContenidoVideo::nombreVideo)
      .field("urlVideo", &ContenidoVideo::urlVideo)
      .field("urlVideoIcon", &ContenidoVideo::urlVideoIcon)
      .field("infoVideo", &ContenidoVideo::infoVideo)
      .field("tipoVideo", &ContenidoVideo::tipoVideo)
      .field("idYoutubeLink", &ContenidoVideo::idYoutubeLink)
      .field("image", &ContenidoVideo::image);
}

}  // namespace padshelf
