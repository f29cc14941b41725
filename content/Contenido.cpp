// Field tables of the two content records.
#include "content/Contenido.h"

#include <array>

namespace padshelf {
namespace {

// Copies keep the list text alive first, so every view field may stay a view.
template <class R, std::size_t N>
void CopyRecord(R& to, const R& from, const std::array<engine::TextSlice R::*, N>& texts) {
  // Copying a record onto itself changes nothing, so it ends before any slice is shared with
  // itself.
  if (&to == &from) return;
  // This can release the last hold on the old list text while the slices of `to` still view it, so
  // the loop below must replace every one before the record is read.
  to.listText = from.listText;
  to.image = from.image;
  for (auto m : texts) (to.*m).Share(from.*m);
}

// The moved-from record keeps no view of a text it no longer keeps alive.
template <class R, std::size_t N>
void MoveRecord(R& to, R& from, const std::array<engine::TextSlice R::*, N>& texts) noexcept {
  // A record moved onto itself keeps its texts; without this test, each slice would be both source
  // and target of Take.
  if (&to == &from) return;
  to.listText = std::move(from.listText);
  to.image = std::move(from.image);
  for (auto m : texts) (to.*m).Take(from.*m);
}

// Leaves listText out, so records parsed from two different list texts are equal when their fields
// read the same.
template <class R, std::size_t N>
bool SameTexts(const R& a, const R& b, const std::array<engine::TextSlice R::*, N>& texts) {
  for (auto m : texts)
    if (a.*m != b.*m) return false;
  // Compares the sprite pointers, not the pictures: two null images match, two separate sprites
  // never do.
  return a.image == b.image;
}

// Must name every TextSlice of Contenido: one left out would keep viewing the old text after an
// assignment and be ignored by ==. `image` has another type and cannot join the array, so the
// helpers handle it by name.
constexpr std::array kGameTexts = {&Contenido::id,           &Contenido::game, &Contenido::urlIcon,
                                   &Contenido::urlPlayStore, &Contenido::cate, &Contenido::pegi,
                                   &Contenido::valoracion,   &Contenido::pago, &Contenido::tipo,
                                   &Contenido::package,      &Contenido::esVr};
constexpr std::array kVideoTexts = {&ContenidoVideo::id,           &ContenidoVideo::nombreVideo,
                                    &ContenidoVideo::urlVideo,     &ContenidoVideo::urlVideoIcon,
                                    &ContenidoVideo::infoVideo,    &ContenidoVideo::tipoVideo,
                                    &ContenidoVideo::idYoutubeLink};

}  // namespace

// The copy constructor also runs through here, on a record whose members are still empty.
Contenido& Contenido::operator=(const Contenido& o) {
  CopyRecord(*this, o, kGameTexts);
  return *this;
}
// The move constructor relies on this being noexcept, which lets a growing vector such as
// contenidoList move its records instead of copying them.
Contenido& Contenido::operator=(Contenido&& o) noexcept {
  MoveRecord(*this, o, kGameTexts);
  return *this;
}
bool operator==(const Contenido& a, const Contenido& b) { return SameTexts(a, b, kGameTexts); }

ContenidoVideo& ContenidoVideo::operator=(const ContenidoVideo& o) {
  CopyRecord(*this, o, kVideoTexts);
  return *this;
}
ContenidoVideo& ContenidoVideo::operator=(ContenidoVideo&& o) noexcept {
  MoveRecord(*this, o, kVideoTexts);
  return *this;
}
bool operator==(const ContenidoVideo& a, const ContenidoVideo& b) { return SameTexts(a, b, kVideoTexts); }

// Describes every field except listText, which only keeps the viewed text alive. A new text field
// needs an entry both here and in kGameTexts.
void Contenido::Describe(engine::RecordInfo<Contenido>& r) {
  r.name("Contenido")
      .field("id", &Contenido::id)
      .field("game", &Contenido::game)
      .field("urlIcon", &Contenido::urlIcon)
      .field("urlPlayStore", &Contenido::urlPlayStore)
      .field("cate", &Contenido::cate)
      .field("pegi", &Contenido::pegi)
      .field("valoracion", &Contenido::valoracion)
      .field("pago", &Contenido::pago)
      .field("tipo", &Contenido::tipo)
      .field("package", &Contenido::package)
      .field("image", &Contenido::image)
      .field("esVr", &Contenido::esVr);
}

void ContenidoVideo::Describe(engine::RecordInfo<ContenidoVideo>& r) {
  r.name("ContenidoVideo")
      .field("id", &ContenidoVideo::id)
      .field("nombreVideo", &ContenidoVideo::nombreVideo)
      .field("urlVideo", &ContenidoVideo::urlVideo)
      .field("urlVideoIcon", &ContenidoVideo::urlVideoIcon)
      .field("infoVideo", &ContenidoVideo::infoVideo)
      .field("tipoVideo", &ContenidoVideo::tipoVideo)
      .field("idYoutubeLink", &ContenidoVideo::idYoutubeLink)
      .field("image", &ContenidoVideo::image);
}

}  // namespace padshelf
