// The catalogue entry: filling from a record, the icon download, the press and the visibility switch.
#include "catalogue/AppGame.h"

#include "catalogue/CatalogueRules.h"
#include "catalogue/VisibilityPass.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"
#include "platform/Http.h"
#include "shell/Shell.h"

namespace padshelf {

using engine::Log;

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

using engine::Show;

}  // namespace

void AppGame::Awake() {
  ownImage_ = GetComponent<engine::Image>();
  ownButton_ = GetComponent<engine::Button>();
}

void AppGame::OnEnable() {
  if (!interrumpida_ || descargando_) return;
  interrumpida_ = false;
  StartCoroutine(SetUpImage(iconUrl));
}

void AppGame::InitContenido(const Contenido& record) {
  Show(objetoLoading, true);
  _id = record.id;
  direccionUrl = record.urlPlayStore;
  game_name = record.game;
  SetText(nameText, game_name);
  _valoracion = record.valoracion;
  SetText(valText, _valoracion);

  if (const auto pegi = ReconocePegi(record.pegi)) {
    _pegi = std::string(pegi->codigo);
    const SpriteRef* badges[] = {&pegi3, &pegi7, &pegi12, &pegi16, &pegi18};
    auto* badge = objetoPegi ? objetoPegi->GetComponent<engine::Image>() : nullptr;
    if (badge) badge->sprite = *badges[pegi->insignia];
  }

  _pago = record.pago;
  SetText(pagoText, _pago);
  _tipo = record.tipo;
  SetText(tipoText, _tipo);

  _cate = record.cate;
  if (const auto nombre = NombreCategoria(_cate)) SetText(cateText, std::string(*nombre));

  _package = record.package;
  iconUrl = record.urlIcon;

  if (record.esVr == "TRUE") {
    _esVr = true;
    Show(objetoVR, true);
  } else if (record.esVr == "FALSE") {
    _esVr = false;
    Show(objetoVR, false);
  }

  StartCoroutine(SetUpImage(record.urlIcon));
}

void AppGame::AbrirUrl() {
  const std::optional<Shell> shell = Shell::Current();
  if (!shell) {
    Log::Error("catalogue: entry \"" + game_name +
               "\" was pressed with no shell (IniciandoApp) in the scene; "
               "nothing opens");
    return;
  }
  shell->SuenaSonidoBoton();
  if (!shell->conectadoAInternet()) {
    shell->PopupAbre(shell->popupSinConexionGame());
    return;
  }
  Invoke(&AppGame::AbriendoEnlace, kRetrasoEnlace);
}

void AppGame::AbriendoEnlace() {
  auto* device = world().Service<platform::Device>();
  if (!device) {
    Log::Error("catalogue: no device service is provided, so the link " + direccionUrl +
               " cannot be opened (the host must provide one)");
    return;
  }
  device->OpenURL(direccionUrl);
}

void AppGame::CambiaImagenes() { StartCoroutine(SetUpImage(iconUrl)); }

void AppGame::ActivaElementos() {
  SwitchEntryElements(ownImage_.get(), ownButton_.get(), objetosOcultar, true);
}

void AppGame::DesactivaElementos() {
  SwitchEntryElements(ownImage_.get(), ownButton_.get(), objetosOcultar, false);
}

namespace {

// Notes on the entry whether its download routine ended with an answer or was cut short.
struct MarcaDescarga {
  engine::Ref<AppGame> entry;
  bool& descargando;
  bool& interrumpida;
  bool respondida = false;
  MarcaDescarga(AppGame* e, bool& d, bool& i) : entry(e), descargando(d), interrumpida(i) {
    descargando = true;
  }
  ~MarcaDescarga() {
    if (!entry) return;  // the entry is gone with its flags
    descargando = false;
    interrumpida = !respondida;
  }
  MarcaDescarga(const MarcaDescarga&) = delete;
  MarcaDescarga& operator=(const MarcaDescarga&) = delete;
};

}  // namespace

engine::Routine AppGame::SetUpImage(std::string link) {
  auto* http = world().Service<platform::Http>();
  if (!http) {
    Log::Error("catalogue: no image download service is provided, so the icon " + link +
               " is not downloaded (the host must provide one)");
    co_return;
  }
  MarcaDescarga marca(this, descargando_, interrumpida_);
  // Released when the routine ends, however it ends.
  platform::ImageDownload download = http->DownloadImage(link);
  co_await download.task();
  marca.respondida = true;
  const bool gotPicture = download.IsCompleted() && download.result() && *download.result();
  if (!gotPicture) {
    Log::Error(download.IsCompleted() ? "catalogue: the icon " + link + " arrived without a picture"
                                      : download.error());
    co_return;
  }
  Show(objetoLoading, false);
  if (engine::RawImage* icon = IconImage.get()) icon->texture = *download.result();
}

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
