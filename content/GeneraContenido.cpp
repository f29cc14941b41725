// The catalogue parser's lists and reflection.
#include "content/GeneraContenido.h"

#include "config/RemoteConfigMain.h"
#include "shell/StoredKeys.h"

namespace padshelf {

// Supplies what the shared ListParser needs for the catalogue: slots that each tie a stored key to
// this object's text in use and to a RemoteConfigMain field. ChooseListTexts writes through the
// inUse pointers, then JoinListTexts reads them in array order, so the order here fixes the order
// of the records. The pointers lead into this object, so a slot must not outlive the parser.
std::array<ListSlot, 3> GeneraContenido::Slots() {
  return {{{keys::kListaAppsNew, &listaAppsNew, &RemoteConfigMain::listaAppsNew},
           {keys::kListaVrNew, &listaVR, &RemoteConfigMain::listaVrNew},
           {keys::kListaEmulatorsNew, &listaEmulators, &RemoteConfigMain::listaEmulatorsNew}}};
}

void GeneraContenido::Describe(engine::TypeInfo<GeneraContenido>& t) {
  t.field("plantillaContenido", &GeneraContenido::plantillaContenido)
      .field("totalContenido", &GeneraContenido::totalContenido)
      .field("contenidoList", &GeneraContenido::contenidoList)
      .field("listaAppsNew", &GeneraContenido::listaAppsNew)
      .field("listaVR", &GeneraContenido::listaVR)
      .field("listaEmulators", &GeneraContenido::listaEmulators)
      .field("listaTodo", &GeneraContenido::listaTodo)
      .field("questions", &GeneraContenido::questions)
      .field("empieza", &GeneraContenido::empieza)
      .operation("CompruebaKeyContenido", &GeneraContenido::CompruebaKeyContenido)
      .operation("GeneraContenidoRemote", &GeneraContenido::GeneraContenidoRemote)
      .singleton(&InstanceIn);
}

}  // namespace padshelf
