// Scene loads on request or after a delay.
#include "shell/OpenScene.h"

#include "engine/World.h"

namespace padshelf {

// Loads scenes through the world: AbreEscena takes the name from its caller, while Start can
// schedule AbreEscenaAuto to open the configured one after tiempoAbre.
void OpenScene::Start() {
  if (seActivaAutomaticamente) Invoke(&OpenScene::AbreEscenaAuto, tiempoAbre);
}

void OpenScene::AbreEscena(std::string nombreScene) { world().LoadScene(std::move(nombreScene)); }

// nombreEscenaAbrir is read when the load runs, so a name changed during the delay takes effect.
void OpenScene::AbreEscenaAuto() { world().LoadScene(nombreEscenaAbrir); }

void OpenScene::Describe(engine::TypeInfo<OpenScene>& t) {
  t.field("seActivaAutomaticamente", &OpenScene::seActivaAutomaticamente)
      .field("tiempoAbre", &OpenScene::tiempoAbre)
      .field("nombreEscenaAbrir", &OpenScene::nombreEscenaAbrir)
      .operation("AbreEscena", &OpenScene::AbreEscena)
      .operation("AbreEscenaAuto", &OpenScene::AbreEscenaAuto);
}

}  // namespace padshelf
