// The catalogue parser's text choice and build.
#include "content/GeneraContenido.h"

#include "config/RemoteConfigMain.h"
#include "content/ContenidoPlantilla.h"
#include "content/ListText.h"
#include "engine/Log.h"
#include "engine/Singleton.h"
#include "shell/Shell.h"
#include "shell/StoredKeys.h"

namespace padshelf {

using engine::Log;

void GeneraContenido::Awake() { engine::ClaimSingleton(*this, world().Statics<Statics>().instance); }

void GeneraContenido::Update() {
  const std::optional<Shell> shell = Shell::Current();
  if (empieza || !shell || !shell->inicioTerminado()) return;
  // Set first: whatever the texts hold, the parse runs once.
  empieza = true;
  CompruebaKeyContenido();
}

void GeneraContenido::CompruebaKeyContenido() {
  ChooseListTexts(world(),
                  {{keys::kListaAppsNew, &listaAppsNew, &RemoteConfigMain::listaAppsNew},
                   {keys::kListaVrNew, &listaVR, &RemoteConfigMain::listaVrNew},
                   {keys::kListaEmulatorsNew, &listaEmulators, &RemoteConfigMain::listaEmulatorsNew}},
                  "catalogue lists");
  listaTodo = JoinListTexts({&listaAppsNew, &listaVR, &listaEmulators});
  GeneraContenidoRemote();
}

void GeneraContenido::GeneraContenidoRemote() {
  auto* holder = plantillaContenido ? plantillaContenido->GetComponent<ContenidoPlantilla>() : nullptr;
  if (!holder)
    Log::Error(
        "content: plantillaContenido carries no ContenidoPlantilla, so no list can show the "
        "catalogue records; set it in the scene");
  if (holder) holder->botonesContenido.clear();
  listaTodo = JoinListTexts({&listaAppsNew, &listaVR, &listaEmulators});

  ParsedList<Contenido> parsed = ParseListText<Contenido>(listaTodo);
  questions = std::move(parsed.pieces);
  totalContenido = parsed.scan.pieces;
  if (holder) holder->botonesContenido = parsed.records;
  contenidoList.insert(contenidoList.end(), std::make_move_iterator(parsed.records.begin()),
                       std::make_move_iterator(parsed.records.end()));
  if (parsed.scan.skipped > 0)
    Log::Info(SkippedPiecesLine(parsed.scan, ListFormat<Contenido>::kWhat, ListFormat<Contenido>::kFields));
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
      .singleton([](engine::World& w) -> engine::Component* { return w.Statics<Statics>().instance.get(); });
}

}  // namespace padshelf
