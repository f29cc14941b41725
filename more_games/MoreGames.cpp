// The more-games entry: filling, icon, press.
#include "more_games/MoreGames.h"

#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace padshelf {

// The link, name and icon address are set before the coroutine starts, since parts() hands the
// base class a pointer to iconUrl. The label does not wait for the picture.
void MoreGames::Init(const CrossPromoItem::Item& game) {
  ShowLoading(true);
  direccionUrl = game.urlPlayStore;
  game_name = game.game;
  iconUrl = game.urlIcon;
  StartCoroutine(SetUpImage(game.urlIcon));
  WriteLabel(nameText, game_name);
}

// The picture is at hand, so the loading state goes on and off within this call. A null sprite is
// passed on as a null texture.
void MoreGames::Init(const std::string& name, const std::string& url,
                     const std::shared_ptr<engine::Sprite>& s) {
  ShowLoading(true);
  direccionUrl = url;
  game_name = name;
  ShowIcon(s ? s->texture : nullptr);
  WriteLabel(nameText, game_name);
  ShowLoading(false);
}

void MoreGames::AbrirUrl() {
  // When BeginPress answers false, no opening is scheduled. Otherwise the link is read only when
  // the delay ends, so refilling the entry within those 0.6 s changes what opens.
  if (BeginPress(game_name)) Invoke(&MoreGames::AbriendoEnlace, kLinkDelay);
}

void MoreGames::AbriendoEnlace() { OpenLink(direccionUrl); }

void MoreGames::CambiaImagenes() { StartCoroutine(SetUpImage(iconUrl)); }

// The address is taken by value, so the routine does not depend on the caller's string.
engine::Routine MoreGames::SetUpImage(std::string link) { return DownloadIcon(std::move(link)); }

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
