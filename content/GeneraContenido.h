// The catalogue parser: once per run, after the shell's start-up check, it chooses the game, VR and
// emulator list texts (remote, stored or in use), keeps the adopted remote texts for offline starts,
// and fills the ContenidoPlantilla holder with the records. The behaviour is ListParser's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "content/Contenido.h"
#include "content/ContenidoPlantilla.h"
#include "content/ListParser.h"
#include "content/ListSources.h"

namespace padshelf {

class GeneraContenido : public ListParser<GeneraContenido, Contenido, ContenidoPlantilla> {
 public:
  engine::Ref<engine::GameObject> plantillaContenido;  // carries the ContenidoPlantilla holder
  int totalContenido = 0;                              // pieces of the joined text, empty ones included
  std::vector<Contenido> contenidoList;                // every record built, in build order
  ListText listaAppsNew;
  ListText listaVR;
  ListText listaEmulators;
  engine::TextSlice listaTodo;               // views the parsed text
  std::vector<engine::TextSlice> questions;  // view the parsed text
  bool empieza = false;

  static constexpr const char* kLists = "catalogue lists";
  static constexpr const char* kHolder = "ContenidoPlantilla";
  static constexpr const char* kRecords = "catalogue records";
  // The lists in joining order: games, VR, emulators.
  std::array<ListSlot, 3> Slots();
  engine::TextSlice& Joined() { return listaTodo; }

  static void Describe(engine::TypeInfo<GeneraContenido>& t);
};

}  // namespace padshelf
