// The video parser: once per run, after the shell's start-up check, it chooses the gamepad and
// emulator video list texts (remote, stored or in use), keeps the adopted remote texts for offline
// starts, and fills the ContenidoPlantillaVideo holder with the records. The behaviour is
// ListParser's.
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

class GeneraContenidoVideos
    : public ListParser<GeneraContenidoVideos, ContenidoVideo, ContenidoPlantillaVideo> {
 public:
  engine::Ref<engine::GameObject> plantillaContenido;  // carries the ContenidoPlantillaVideo holder
  int totalContenido = 0;
  std::vector<ContenidoVideo> contenidoList;
  ListText listaVideosGamepad;
  ListText listaVideosEmulators;
  engine::TextSlice listaVideoTodo;          // views the parsed text
  std::vector<engine::TextSlice> questions;  // view the parsed text
  bool empieza = false;

  static constexpr const char* kLists = "video lists";
  static constexpr const char* kHolder = "ContenidoPlantillaVideo";
  static constexpr const char* kRecords = "video records";
  // The lists in joining order: gamepad, emulators.
  std::array<ListSlot, 2> Slots();
  engine::TextSlice& Joined() { return listaVideoTodo; }

  static void Describe(engine::TypeInfo<GeneraContenidoVideos>& t);
};

}  // namespace padshelf
