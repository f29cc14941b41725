// Registration of a back button with the back handler.
#include "shell/AsignaSalirAtras.h"

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "shell/ExitAndBack.h"

namespace padshelf {

void AsignaSalirAtras::OnEnable() {
  botonAtrasActivo = GetComponent<engine::Button>();
  // During a scene load the back handler may not exist yet; its start puts exit mode back anyway.
  ExitAndBack* back = ExitAndBack::instance();
  if (!back) return;
  botonSalir = back->botonSalir;
  back->Register(botonAtrasActivo);
}

void AsignaSalirAtras::BotonSalirVirtual() {
  ExitAndBack* back = ExitAndBack::instance();
  if (!back) {
    engine::Log::Error("shell: " + gameObject().Path() +
                       " asked for the virtual back with no ExitAndBack in the scene; nothing happens");
    return;
  }
  back->BotonSalirVirtual(GetComponent<engine::Button>());
}

void AsignaSalirAtras::Describe(engine::TypeInfo<AsignaSalirAtras>& t) {
  t.field("botonSalir", &AsignaSalirAtras::botonSalir)
      .field("botonAtrasActivo", &AsignaSalirAtras::botonAtrasActivo)
      .operation("BotonSalirVirtual", &AsignaSalirAtras::BotonSalirVirtual);
}

}  // namespace padshelf
