// The catalogue entry: filling from a record, the icon download, the press and the visibility switch.
#include "catalogue/AppGame.h"

#include "catalogue/CatalogueRules.h"
#include "catalogue/EntryListener.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "localisation/DisplayTexts.h"

namespace padshelf {

using engine::Show;

// The entry keeps the record's raw values in its fields and writes them to the labels. The fields
// stay the source for later steps: ShowInLanguage translates from them, the builder sorts by
// game_name, _pegi and _valoracion, and its free/paid filter compares _pago.
void AppGame::InitContenido(const Contenido& record) {
  ShowLoading(true);
  _id = record.id;
  direccionUrl = record.urlPlayStore;
  game_name = record.game;
  WriteLabel(nameText, game_name);
  _valoracion = record.valoracion;
  WriteLabel(valText, _valoracion);

  // An unrecognised code leaves both _pegi and the badge as the entry template had them. For a
  // recognised one, badge is an index into the array below, so 0 picks pegi3 and 4 picks pegi18.
  if (const auto pegi = RecognisePegi(record.pegi)) {
    _pegi = std::string(pegi->code);
    const SpriteRef* badges[] = {&pegi3, &pegi7, &pegi12, &pegi16, &pegi18};
    auto* badge = objetoPegi ? objetoPegi->GetComponent<engine::Image>() : nullptr;
    if (badge) badge->sprite = *badges[pegi->badge];
  }

  _pago = record.pago;
  WriteLabel(pagoText, _pago);
  _tipo = record.tipo;
  WriteLabel(tipoText, _tipo);

  _cate = record.cate;
  // A category without a display name leaves the label's text alone, though _cate still holds the
  // code.
  if (const auto nombre = LookUpCategoryName(_cate)) WriteLabel(cateText, std::string(*nombre));

  _package = record.package;
  iconUrl = record.urlIcon;

  // The comparison is exact: any text other than "TRUE" or "FALSE" changes neither the flag nor
  // the VR mark.
  if (record.esVr == "TRUE") {
    _esVr = true;
    Show(objetoVR, true);
  } else if (record.esVr == "FALSE") {
    _esVr = false;
    Show(objetoVR, false);
  }

  StartCoroutine(SetUpImage(record.urlIcon));
}

// Lookups start from the stored codes and not from the labels, so switching language repeatedly
// never tries to translate an already translated text.
void AppGame::ShowInLanguage(const localisation::DisplayTexts& texts, std::string_view language) {
  WriteLabel(pagoText, texts.Find(_pago, language));
  WriteLabel(tipoText, texts.Find(KindDisplayName(_tipo), language));
  if (const auto nombre = LookUpCategoryName(_cate)) WriteLabel(cateText, texts.Find(*nombre, language));
}

// The link is read when the delayed call runs, not at the moment of the press.
void AppGame::AbrirUrl() {
  if (BeginPress(game_name)) Invoke(&AppGame::AbriendoEnlace, kLinkDelay);
}

void AppGame::AbriendoEnlace() {
  OpenLink(direccionUrl);
  // The listener is optional, and it is told whatever came of OpenLink.
  if (auto* listener = gameObject().GetComponent<EntryListener>()) listener->StorePageOpened();
}

void AppGame::CambiaImagenes() { StartCoroutine(SetUpImage(iconUrl)); }

engine::Routine AppGame::SetUpImage(std::string link) { return DownloadIcon(std::move(link)); }

// ActivaElementos and DesactivaElementos are inherited through ListEntry and registered here with
// the entry's own operations.
void AppGame::Describe(engine::TypeInfo<AppGame>& t) {
  t.field("objetoVR", &AppGame::objetoVR)
      .field("_id", &AppGame::_id)
      .field("direccionUrl", &AppGame::direccionUrl)
      .field("game_name", &AppGame::game_name)
      .field("_valoracion", &AppGame::_valoracion)
      .field("_pegi", &AppGame::_pegi)
      .field("_pago", &AppGame::_pago)
      .field("_tipo", &AppGame::_tipo)
      .field("_cate", &AppGame::_cate)
      .field("_package", &AppGame::_package)
      .field("_esVr", &AppGame::_esVr)
      .field("objetosOcultar", &AppGame::objetosOcultar)
      .field("objetoLoading", &AppGame::objetoLoading)
      .field("IconImage", &AppGame::IconImage)
      .field("nameText", &AppGame::nameText)
      .field("cateText", &AppGame::cateText)
      .field("valText", &AppGame::valText)
      .field("pagoText", &AppGame::pagoText)
      .field("iconUrl", &AppGame::iconUrl)
      .field("tipoText", &AppGame::tipoText)
      .field("objetoPegi", &AppGame::objetoPegi)
      .field("pegi3", &AppGame::pegi3)
      .field("pegi7", &AppGame::pegi7)
      .field("pegi12", &AppGame::pegi12)
      .field("pegi16", &AppGame::pegi16)
      .field("pegi18", &AppGame::pegi18)
      .field("enPantalla", &AppGame::enPantalla)
      .operation("AbrirUrl", &AppGame::AbrirUrl)
      .operation("AbriendoEnlace", &AppGame::AbriendoEnlace)
      .operation("CambiaImagenes", &AppGame::CambiaImagenes)
      .operation("ActivaElementos", &AppGame::ActivaElementos)
      .operation("DesactivaElementos", &AppGame::DesactivaElementos);
}

}  // namespace padshelf
