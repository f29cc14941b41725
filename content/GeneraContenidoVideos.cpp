// The video parser's lists and reflection.
#include "content/GeneraContenidoVideos.h"

#include "config/RemoteConfigMain.h"
#include "shell/StoredKeys.h"

namespace padshelf {

// Gives the shared ListParser its two video lists as slots of stored key, text in use and remote
// field. The array order fixes the order of the joined records, and the parser also counts pieces
// per slot to name the list of a refused icon. If the gamepad text has 3 pieces, joined piece 4 is
// reported as record 1 of the emulator list.
std::array<ListSlot, 2> GeneraContenidoVideos::Slots() {
  return {{{keys::kListaVideosGamepad, &listaVideosGamepad, &RemoteConfigMain::listaVideosGamepad},
           {keys::kListaVideosEmulators, &listaVideosEmulators, &RemoteConfigMain::listaVideosEmulators}}};
}

void GeneraContenidoVideos::Describe(engine::TypeInfo<GeneraContenidoVideos>& t) {
  t.field("plantillaContenido", &GeneraContenidoVideos::plantillaContenido)
      .field("totalContenido", &GeneraContenidoVideos::totalContenido)
      .field("contenidoList", &GeneraContenidoVideos::contenidoList)
      .field("listaVideosGamepad", &GeneraContenidoVideos::listaVideosGamepad)
      .field("listaVideosEmulators", &GeneraContenidoVideos::listaVideosEmulators)
      .field("listaVideoTodo", &GeneraContenidoVideos::listaVideoTodo)
      .field("questions", &GeneraContenidoVideos::questions)
      .field("empieza", &GeneraContenidoVideos::empieza)
      .operation("CompruebaKeyContenido", &GeneraContenidoVideos::CompruebaKeyContenido)
      .operation("GeneraContenidoRemote", &GeneraContenidoVideos::GeneraContenidoRemote)
      .singleton(&InstanceIn);
}

}  // namespace padshelf
