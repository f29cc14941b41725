// The records the content parsers build from the list texts: one catalogue entry (Contenido) and one
// video tutorial (ContenidoVideo). Plain values; nobody changes a record after it is built.
#pragma once

#include <memory>
#include <string>

#include "engine/Reflection.h"

namespace engine {
struct Sprite;
}

namespace padshelf {

// One game, VR app or emulator of the catalogue. Fields in declared order; the line order of the
// list text differs (see ListText.h).
struct Contenido {
  std::string id;
  std::string game;
  std::string urlIcon;
  std::string urlPlayStore;
  std::string cate;
  std::string pegi;
  std::string valoracion;
  std::string pago;
  std::string tipo;
  std::string package;
  std::shared_ptr<engine::Sprite> image;  // not filled by the list format, read by nobody
  std::string esVr;

  friend bool operator==(const Contenido&, const Contenido&) = default;
  static void Describe(engine::RecordInfo<Contenido>& r);
};

// One video tutorial.
struct ContenidoVideo {
  std::string id;
  std::string nombreVideo;
  std::string urlVideo;
  std::string urlVideoIcon;
  std::string infoVideo;
  std::string tipoVideo;
  std::string idYoutubeLink;
  std::shared_ptr<engine::Sprite> image;  // not filled, not read

  friend bool operator==(const ContenidoVideo&, const ContenidoVideo&) = default;
  static void Describe(engine::RecordInfo<ContenidoVideo>& r);
};

}  // namespace padshelf
