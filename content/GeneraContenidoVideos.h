// The video parser: once per run, after the shell's start-up check, it chooses the gamepad and
// emulator video list texts (remote, stored or in use), keeps the adopted remote texts for offline
// starts, and fills the ContenidoPlantillaVideo holder with the records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/Contenido.h"
#include "content/ListSources.h"
#include "engine/Component.h"
#include "engine/Singleton.h"

namespace padshelf {

class GeneraContenidoVideos : public engine::Component, public engine::Singleton<GeneraContenidoVideos> {
 public:
  engine::Ref<engine::GameObject> plantillaContenido;  // carries the ContenidoPlantillaVideo holder
  int totalContenido = 0;
  std::vector<ContenidoVideo> contenidoList;
  ListText listaVideosGamepad;
  ListText listaVideosEmulators;
  std::string listaVideoTodo;
  std::vector<std::string> questions;
  bool empieza = false;

  void Awake() override;
  void Update() override;

  void CompruebaKeyContenido();
  void GeneraContenidoRemote();

  static void Describe(engine::TypeInfo<GeneraContenidoVideos>& t);
};

}  // namespace padshelf
