// Registration of the application shell's component types by scene name.
#include "shell/ShellTypes.h"

#include "shell/AsignaSalirAtras.h"
#include "shell/EventoAlMostrar.h"
#include "shell/ExitAndBack.h"
#include "shell/FpsGames.h"
#include "shell/IniciandoApp.h"
#include "shell/OpenScene.h"
#include "shell/OpenUrl.h"
#include "shell/ScenesManager.h"

namespace padshelf {

// Pairs each shell component class with the text that stands for it in the caller's registry. The
// texts match the class names but are separate literals, so renaming a class leaves its registered
// name as it was.
void RegisterShellTypes(engine::TypeRegistry& registry) {
  registry.Add<IniciandoApp>("IniciandoApp");
  registry.Add<ExitAndBack>("ExitAndBack");
  registry.Add<AsignaSalirAtras>("AsignaSalirAtras");
  registry.Add<EventoAlMostrar>("EventoAlMostrar");
  registry.Add<OpenScene>("OpenScene");
  registry.Add<ScenesManager>("ScenesManager");
  registry.Add<OpenUrl>("OpenUrl");
  registry.Add<FpsGames>("FpsGames");
}

}  // namespace padshelf
