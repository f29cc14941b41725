// Registration of the application shell's component types by scene name.
#include "shell/ShellTypes.h"

#include "shell/IniciandoApp.h"

namespace padshelf {

void RegisterShellTypes(engine::TypeRegistry& registry) { registry.Add<IniciandoApp>("IniciandoApp"); }

}  // namespace padshelf
