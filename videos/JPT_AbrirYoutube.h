// One entry of a video list: a button that shows a video's thumbnail, title, description and kind,
// downloads its thumbnail by itself, and when pressed plays the video through the player bridge (by
// its identifier, in lightbox mode) or opens the video's web link, as the remote value chooses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/Contenido.h"
#include "engine/Routine.h"
#include "lists/ListEntry.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace padshelf {

namespace localisation {
class DisplayTexts;
}

class JPT_AbrirYoutube : public ListEntry {
 public:
  // Seconds between a press and the video, and the longer wait when an ad is shown first.
  static constexpr float kDelay = 0.3f;
  static constexpr float kDelayWithAd = 0.6f;

  bool esVideoDirectoId = false;
  std::string _id;
  std::string _nombreVideo;
  std::string _urlVideo;
  std::string _urlVideoIcon;
  std::string _infoVideo;
  std::string _tipoVideo;
  std::string _idYoutubeLink;
  std::vector<ObjectRef> objetosOcultar;
  ObjectRef objetoLoading;
  engine::Ref<engine::RawImage> iconImage;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> infoVideoText;
  engine::Ref<engine::Text> tipoText;
  bool muestraAnuncioAntes = false;
  bool enPantalla = false;
  // Declared and used by no operation.
  std::shared_ptr<engine::Sprite> _image;

  // Fills the entry from a record and starts its thumbnail download.
  void InitContenido(const ContenidoVideo& record);
  // Shows the kind in the stored language `language`; `_tipoVideo` stays the record's text.
  void ShowInLanguage(const localisation::DisplayTexts& texts, std::string_view language);
  // The press: button sound; offline the no-connection pop-up; online the remote choice, then the
  // video 0.3 s (0.6 s with an ad first) later.
  void AbrirYoutube();
  // Plays through the bridge or opens the link.
  void TipoYoutube();
  // Has the demo driver on the bridge's object play `_idYoutubeLink` in lightbox mode.
  void VerVideoBox();
  void OpenYoutubeLink();
  void CambiaImagenes();
  engine::Routine SetUpImage(std::string link);

  static void Describe(engine::TypeInfo<JPT_AbrirYoutube>& t);

 protected:
  Parts parts() const override { return {&objetosOcultar, &objetoLoading, &iconImage, &_urlVideoIcon}; }
  std::string_view subsystem() const override { return "videos"; }
};

}  // namespace padshelf
