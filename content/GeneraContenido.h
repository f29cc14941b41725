// The catalogue parser: once per run, after the shell's start-up check, it chooses the game, VR and
// emulator list texts (remote, stored or in use), keeps the adopted remote texts for offline starts,
// and fills the ContenidoPlantilla holder with the records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/Contenido.h"
#include "content/ListSources.h"
#include "engine/Component.h"
#include "engine/Singleton.h"

namespace padshelf {

class GeneraContenido : public engine::Component, public engine::Singleton<GeneraContenido> {
 public:
  engine::Ref<engine::GameObject> plantillaContenido;  // carries the ContenidoPlantilla holder
  int totalContenido = 0;                              // pieces of the joined text, empty ones included
  std::vector<Contenido> contenidoList;                // every record built, in build order
  ListText listaAppsNew;
  ListText listaVR;
  ListText listaEmulators;
  std::string listaTodo;
  std::vector<std::string> questions;
  bool empieza = false;

  // Creation: the singleton rule.
  void Awake() override;
  // Each frame: the one-time check once the shell's start-up check has finished.
  void Update() override;

  // Chooses the three texts, then builds.
  void CompruebaKeyContenido();
  // Joins, splits and builds the records into the holder and contenidoList.
  void GeneraContenidoRemote();

  static void Describe(engine::TypeInfo<GeneraContenido>& t);
};

}  // namespace padshelf
