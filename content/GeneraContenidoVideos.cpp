// The video parser's text choice and build.
#include "content/GeneraContenidoVideos.h"

#include "config/RemoteConfigMain.h"
#include "content/ContenidoPlantilla.h"
#include "content/ListText.h"
#include "engine/Log.h"
#include "engine/Singleton.h"
#include "shell/Shell.h"
#include "shell/StoredKeys.h"

namespace padshelf {

using engine::Log;

void GeneraContenidoVideos::Awake() { engine::ClaimSingleton(*this, world().Statics<Statics>().instance); }

void GeneraContenidoVideos::Update() {
  const std::optional<Shell> shell = Shell::Current();
  if (empieza || !shell || !shell->inicioTerminado()) return;
  empieza = true;
  CompruebaKeyContenido();
}

void GeneraContenidoVideos::CompruebaKeyContenido() {
  ChooseListTexts(
      world(),
      {{keys::kListaVideosGamepad, &listaVideosGamepad, &RemoteConfigMain::listaVideosGamepad},
       {keys::kListaVideosEmulators, &listaVideosEmulators, &RemoteConfigMain::listaVideosEmulators}},
      "video lists");
  listaVideoTodo = JoinListTexts({&listaVideosGamepad, &listaVideosEmulators});
  GeneraContenidoRemote();
}

void GeneraContenidoVideos::GeneraContenidoRemote() {
  auto* holder = plantillaContenido ? plantillaContenido->GetComponent<ContenidoPlantillaVideo>() : nullptr;
  if (!holder)
    Log::Error(
        "content: plantillaContenido carries no ContenidoPlantillaVideo, so no list can show "
        "the video records; set it in the scene");
  if (holder) holder->botonesContenido.clear();
  listaVideoTodo = JoinListTexts({&listaVideosGamepad, &listaVideosEmulators});

  ParsedList<ContenidoVideo> parsed = ParseListText<ContenidoVideo>(listaVideoTodo);
  questions = std::move(parsed.pieces);
  totalContenido = parsed.scan.pieces;
  if (holder) holder->botonesContenido = parsed.records;
  contenidoList.insert(contenidoList.end(), std::make_move_iterator(parsed.records.begin()),
                       std::make_move_iterator(parsed.records.end()));
  if (parsed.scan.skipped > 0)
    Log::Info(SkippedPiecesLine(parsed.scan, ListFormat<ContenidoVideo>::kWhat,
                                ListFormat<ContenidoVideo>::kFields));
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
      .singleton([](engine::World& w) -> engine::Component* { return w.Statics<Statics>().instance.get(); });
}

}  // namespace padshelf
