// The more-games entry: filling, icon, press.
#include "more_games/MoreGames.h"

#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace padshelf {

void MoreGames::Init(const CrossPromoItem::Item& game) {
  MuestraCargando(true);
  direccionUrl = game.urlPlayStore;
  game_name = game.game;
  // Kept so that CambiaImagenes can start the same download again later.
  iconUrl = game.urlIcon;
  StartCoroutine(SetUpImage(game.urlIcon));
  PonTexto(nameText, game_name);
}

void MoreGames::Init(const std::string& name, const std::string& url,
                     const std::shared_ptr<engine::Sprite>& s) {
  // Unlike the other Init, the picture is already at hand, so loading is switched on and off
  // within this one call and no coroutine is started.
  MuestraCargando(true);
  direccionUrl = url;
  game_name = name;
  // A game without a sprite is accepted; the icon is then given a null texture.
  MuestraIcono(s ? s->texture : nullptr);
  PonTexto(nameText, game_name);
  MuestraCargando(false);
}

void MoreGames::AbrirUrl() {
  // The link opens only if EmpiezaPulsacion accepts the press, and then after kRetrasoEnlace, 0.6
  // seconds. AbriendoEnlace reads direccionUrl when it runs, so an entry refilled during the wait
  // opens its new link.
  if (EmpiezaPulsacion(game_name)) Invoke(&MoreGames::AbriendoEnlace, kRetrasoEnlace);
}

void MoreGames::AbriendoEnlace() { AbreEnlace(direccionUrl); }

void MoreGames::CambiaImagenes() { StartCoroutine(SetUpImage(iconUrl)); }

engine::Routine MoreGames::SetUpImage(std::string link) { return DescargaIcono(std::move(link)); }

void MoreGames::Describe(engine::TypeInfo<MoreGames>& t) {
  t.field("objetosOcultar", &MoreGames::objetosOcultar)
      .field("objetoLoading", &MoreGames::objetoLoading)
      .field("direccionUrl", &MoreGames::direccionUrl)
      .field("IconImage", &MoreGames::IconImage)
      .field("nameText", &MoreGames::nameText)
      .field("iconUrl", &MoreGames::iconUrl)
      .field("enPantalla", &MoreGames::enPantalla)
      .operation("AbrirUrl", &MoreGames::AbrirUrl)
      .operation("AbriendoEnlace", &MoreGames::AbriendoEnlace)
      .operation("CambiaImagenes", &MoreGames::CambiaImagenes)
      .operation("ActivaElementos", &MoreGames::ActivaElementos)
      .operation("DesactivaElementos", &MoreGames::DesactivaElementos);
}

}  // namespace padshelf
