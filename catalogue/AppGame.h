// One entry of a catalogue view: a button that shows a game's (or VR app's, or emulator's) icon,
// name, category, age-rating badge, star rating, price kind and kind, downloads its icon by itself and
// opens the store link when pressed. The builder's visibility pass switches its drawing on and off.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Contenido.h"
#include "engine/Routine.h"
#include "lists/ListEntry.h"

namespace engine {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace padshelf {

namespace localisation {
class DisplayTexts;
}

class AppGame : public ListEntry {
 public:
  using SpriteRef = std::shared_ptr<engine::Sprite>;

  // Setting: the link an entry holds before it is filled from a record.
  static constexpr const char* kPlaceholderLink = "https://play.google.com/store/apps";
  // Seconds between a press and the opening of the link.
  static constexpr float kLinkDelay = 0.6f;

  ObjectRef objetoVR;
  std::string _id;
  std::string direccionUrl = kPlaceholderLink;
  std::string game_name;
  std::string _valoracion;
  std::optional<std::string> _pegi;  // "PEGI_03" ... "PEGI_18"; none for an unrecognised code
  std::string _pago;
  std::string _tipo;
  std::string _cate;
  std::string _package;
  bool _esVr = false;
  std::vector<ObjectRef> objetosOcultar;
  ObjectRef objetoLoading;
  engine::Ref<engine::RawImage> IconImage;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> cateText;
  engine::Ref<engine::Text> valText;
  engine::Ref<engine::Text> pagoText;
  std::string iconUrl;
  engine::Ref<engine::Text> tipoText;
  ObjectRef objetoPegi;
  SpriteRef pegi3;
  SpriteRef pegi7;
  SpriteRef pegi12;
  SpriteRef pegi16;
  SpriteRef pegi18;
  bool enPantalla = false;

  // Fills the entry from a record and starts its icon download.
  void InitContenido(const Contenido& record);
  // Shows the price, the kind (by its display name, "GAME" or "VR GAME" for the two game kinds) and
  // the category's display name in the stored language `language`; the record fields stay as they are.
  void ShowInLanguage(const localisation::DisplayTexts& texts, std::string_view language);
  // The press: button sound, then the no-connection pop-up offline or the link 0.6 s later online.
  void AbrirUrl();
  // Opens `direccionUrl` through the device (which refuses unsafe schemes).
  void AbriendoEnlace();
  // Downloads the icon again from `iconUrl`.
  void CambiaImagenes();
  // The icon download: on success the loading indicator goes and the icon shows; on failure the
  // error goes to the log and the indicator stays. No retry.
  engine::Routine SetUpImage(std::string link);

  static void Describe(engine::TypeInfo<AppGame>& t);

 protected:
  Parts parts() const override { return {&objetosOcultar, &objetoLoading, &IconImage, &iconUrl}; }
  std::string_view subsystem() const override { return "catalogue"; }
};

}  // namespace padshelf
