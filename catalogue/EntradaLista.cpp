// The shared entry shape: loading indicator, icon download, visibility switch and press start.
#include "catalogue/EntradaLista.h"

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

// Runs the parts of a list entry that do not depend on its kind, reaching the concrete entry's
// fields through `partes()`, whose members may each be null. An icon download hides the loading
// indicator and shows the picture once it succeeds. Two flags link it to the entry's visibility:
// the download's marker sets them as the routine starts and ends, and `OnEnable` reads them to
// restart a download that was cut short. A press goes through `EmpiezaPulsacion`, whose result
// says whether to go on; `AbreEnlace` does no connection check of its own.
void EntradaLista::Awake() {
  ownImage_ = GetComponent<engine::Image>();
  ownButton_ = GetComponent<engine::Button>();
}

void EntradaLista::OnEnable() {
  // On the first enable nothing has been interrupted, so no download starts from here. The second
  // flag keeps two downloads from running for one entry.
  if (!interrumpida_ || descargando_) return;
  // Cleared before the routine starts, because a routine that finds no download service returns
  // before creating its marker and would leave an old value standing.
  interrumpida_ = false;
  const Partes p = partes();
  StartCoroutine(DescargaIcono(p.enlaceIcono ? *p.enlaceIcono : std::string()));
}

void EntradaLista::ActivaElementos() { Switch(true); }
void EntradaLista::DesactivaElementos() { Switch(false); }

void EntradaLista::Switch(bool on) {
  const Partes p = partes();
  // A named empty list lets the conditional below yield a reference, so the entry's own list is
  // not copied.
  static const std::vector<ObjectRef> kNone;
  SwitchEntryElements(ownImage_.get(), ownButton_.get(), p.objetosOcultar ? *p.objetosOcultar : kNone, on);
}

void EntradaLista::MuestraCargando(bool shown) const {
  const Partes p = partes();
  if (p.objetoLoading) engine::Show(*p.objetoLoading, shown);
}

void EntradaLista::PonTexto(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void EntradaLista::MuestraIcono(std::shared_ptr<engine::Texture2D> texture) const {
  const Partes p = partes();
  if (engine::RawImage* icon = p.icono ? p.icono->get() : nullptr) icon->texture = std::move(texture);
}

bool EntradaLista::EmpiezaPulsacion(const std::string& nombre) {
  const std::optional<Shell> shell = Shell::Current();
  if (!shell) {
    Log::Error(std::string(subsistema()) + ": entry \"" + nombre +
               "\" was pressed with no shell (IniciandoApp) in the scene; nothing opens");
    return false;
  }
  // Played before the connection check, so an offline press is heard too.
  shell->SuenaSonidoBoton();
  if (!shell->conectadoAInternet()) {
    shell->PopupAbre(shell->popupSinConexionGame());
    return false;
  }
  return true;
}

void EntradaLista::AbreEnlace(const std::string& link) {
  auto* device = world().Service<platform::Device>();
  if (!device) {
    Log::Error(std::string(subsistema()) + ": no device service is provided, so the link " + link +
               " cannot be opened (the host must provide one)");
    return;
  }
  device->OpenURL(link);
}

namespace {

// Notes on the entry whether its download routine ended with an answer or was cut short.
struct MarcaDescarga {
  // The two bool references point into the entry, so they may be used only while this reference
  // still finds it.
  engine::Ref<EntradaLista> entry;
  bool& descargando;
  bool& interrumpida;
  // Stays false when the routine is destroyed while waiting, which is how the destructor tells a
  // cut from an end.
  bool respondida = false;
  MarcaDescarga(EntradaLista* e, bool& d, bool& i) : entry(e), descargando(d), interrumpida(i) {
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

// The link is taken by value because the routine outlives the call that starts it.
engine::Routine EntradaLista::DescargaIcono(std::string link) {
  const std::string prefix(subsistema());
  auto* http = world().Service<platform::Http>();
  if (!http) {
    Log::Error(prefix + ": no image download service is provided, so the icon " + link +
               " is not downloaded (the host must provide one)");
    co_return;
  }
  MarcaDescarga marca(this, descargando_, interrumpida_);
  // Released when the routine ends, however it ends.
  platform::ImageDownload download = http->DownloadImage(link);
  co_await download.task();
  // A failed download counts as answered too, so showing the entry again does not repeat it.
  marca.respondida = true;
  const bool gotPicture = download.IsCompleted() && download.result() && *download.result();
  if (!gotPicture) {
    Log::Error(download.IsCompleted() ? prefix + ": the icon " + link + " arrived without a picture"
                                      : download.error());
    co_return;
  }
  MuestraCargando(false);
  MuestraIcono(*download.result());
}

}  // namespace padshelf
