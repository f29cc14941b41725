// The records the content parsers build from the list texts: one catalogue entry (Contenido) and one
// video tutorial (ContenidoVideo). Plain values; nobody changes a record after it is built. Their text
// fields view the list text they came from, which every copy of the record keeps alive.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/Reflection.h"
#include "engine/TextSlice.h"

namespace engine {
struct Sprite;
}

namespace padshelf {

// One game, VR app or emulator of the catalogue. Fields in declared order; the line order of the
// list text differs (see ListText.h).
struct Contenido {
  engine::TextSlice id;
  engine::TextSlice game;
  engine::TextSlice urlIcon;
  engine::TextSlice urlPlayStore;
  engine::TextSlice cate;
  engine::TextSlice pegi;
  engine::TextSlice valoracion;
  engine::TextSlice pago;
  engine::TextSlice tipo;
  engine::TextSlice package;
  std::shared_ptr<engine::Sprite> image;  // not filled by the list format, read by nobody
  engine::TextSlice esVr;
  // The list text the fields built by the parser view; copies of the record keep it alive.
  engine::SharedText listText;

  Contenido() = default;
  // Views of one piece's fields in the list text's order, which `text` keeps alive; defined with
  // the list format (content/ListText.h).
  Contenido(engine::SharedText text, std::span<const std::string_view, 11> fields);
  Contenido(const Contenido& o) { *this = o; }
  Contenido(Contenido&& o) noexcept { *this = std::move(o); }
  Contenido& operator=(const Contenido& o);
  Contenido& operator=(Contenido&& o) noexcept;
  ~Contenido() = default;

  // Field by field; which text the fields view does not matter.
  friend bool operator==(const Contenido& a, const Contenido& b);
  static void Describe(engine::RecordInfo<Contenido>& r);
};

// One video tutorial.
struct ContenidoVideo {
  engine::TextSlice id;
  engine::TextSlice nombreVideo;
  engine::TextSlice urlVideo;
  engine::TextSlice urlVideoIcon;
  engine::TextSlice infoVideo;
  engine::TextSlice tipoVideo;
  engine::TextSlice idYoutubeLink;
  std::shared_ptr<engine::Sprite> image;  // not filled, not read
  engine::SharedText listText;            // as Contenido's

  ContenidoVideo() = default;
  ContenidoVideo(engine::SharedText text, std::span<const std::string_view, 7> fields);  // as Contenido's
  ContenidoVideo(const ContenidoVideo& o) { *this = o; }
  ContenidoVideo(ContenidoVideo&& o) noexcept { *this = std::move(o); }
  ContenidoVideo& operator=(const ContenidoVideo& o);
  ContenidoVideo& operator=(ContenidoVideo&& o) noexcept;
  ~ContenidoVideo() = default;

  friend bool operator==(const ContenidoVideo& a, const ContenidoVideo& b);
  static void Describe(engine::RecordInfo<ContenidoVideo>& r);
};

}  // namespace padshelf
