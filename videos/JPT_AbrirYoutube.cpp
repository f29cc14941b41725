// The video entry: filling, thumbnail, press and the choice between the player and the web link.
#include "videos/JPT_AbrirYoutube.h"

#include "config/RemoteConfigMain.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "localisation/DisplayTexts.h"
#include "platform/Device.h"
#include "videos/YoutubePlayerDemo.h"
#include "videos/YoutubePluginManager.h"

namespace padshelf {

// Fills a video entry from a record and carries a press through to the player or the web link.
// InitContenido copies the record into the entry's own fields, and the later steps work from those
// copies. A press runs in two stages: AbrirYoutube settles esVideoDirectoId and schedules
// TipoYoutube, which reads that flag to choose between VerVideoBox and OpenYoutubeLink.
// CambiaImagenes starts the thumbnail download again from the stored link, without needing the
// record.
void JPT_AbrirYoutube::InitContenido(const ContenidoVideo& record) {
  ShowLoading(true);
  _id = record.id;
  _urlVideo = record.urlVideo;
  _nombreVideo = record.nombreVideo;
  WriteLabel(nameText, _nombreVideo);
  _tipoVideo = record.tipoVideo;
  WriteLabel(tipoText, _tipoVideo);
  _infoVideo = record.infoVideo;
  WriteLabel(infoVideoText, _infoVideo);
  _idYoutubeLink = record.idYoutubeLink;
  _urlVideoIcon = record.urlVideoIcon;
  StartCoroutine(SetUpImage(record.urlVideoIcon));
}

void JPT_AbrirYoutube::ShowInLanguage(const localisation::DisplayTexts& texts, std::string_view language) {
  // The lookup starts from the record's text and not from what the label shows, so it works again
  // after each change of language.
  WriteLabel(tipoText, texts.Find(_tipoVideo, language));
}

void JPT_AbrirYoutube::AbrirYoutube() {
  if (!BeginPress(_nombreVideo)) return;
  if (const RemoteConfigMain* remote = RemoteConfigMain::instance(); remote && remote->videosSonId) {
    // Only "0" and "1" decide. With another value, or with no remote configuration, the flag stays
    // as the scene or an earlier press left it.
    if (*remote->videosSonId == "0")
      esVideoDirectoId = false;
    else if (*remote->videosSonId == "1")
      esVideoDirectoId = true;
  }
  // TipoYoutube runs after the wait and not inside this call, so the flag it reads must be settled
  // above.
  Invoke(&JPT_AbrirYoutube::TipoYoutube, muestraAnuncioAntes ? kDelayWithAd : kDelay);
}

void JPT_AbrirYoutube::TipoYoutube() {
  const auto* device = world().Service<platform::Device>();
  // Without a device service this is false, so the player can still be chosen.
  const bool editorWindows = device && device->Platform() == platform::RuntimePlatform::WindowsEditor;
  if (esVideoDirectoId && !editorWindows)
    VerVideoBox();
  else
    OpenYoutubeLink();
}

void JPT_AbrirYoutube::VerVideoBox() {
  YoutubePluginManager* bridge = YoutubePluginManager::instance();
  // The demo driver has to sit on the same object as the bridge. If either is absent the press
  // ends with a log line; it does not fall back to the web link.
  auto* demo = bridge ? bridge->GetComponent<YoutubePlayerDemo>() : nullptr;
  if (!demo) {
    engine::Log::Info("videos: no video player bridge with its demo driver in the scene, so \"" +
                      _nombreVideo + "\" does not play");
    return;
  }
  demo->PlayYoutubeWithLightBox(_idYoutubeLink);
}

void JPT_AbrirYoutube::OpenYoutubeLink() { OpenLink(_urlVideo); }

void JPT_AbrirYoutube::CambiaImagenes() { StartCoroutine(SetUpImage(_urlVideoIcon)); }

engine::Routine JPT_AbrirYoutube::SetUpImage(std::string link) { return DownloadIcon(std::move(link)); }

// Registers members under names given as strings, so renaming a member in C++ leaves its
// registered name as it was. InitContenido, ShowInLanguage and SetUpImage are not registered, so
// they are reached from code only.
void JPT_AbrirYoutube::Describe(engine::TypeInfo<JPT_AbrirYoutube>& t) {
  t.field("esVideoDirectoId", &JPT_AbrirYoutube::esVideoDirectoId)
      .field("_id", &JPT_AbrirYoutube::_id)
      .field("_nombreVideo", &JPT_AbrirYoutube::_nombreVideo)
      .field("_urlVideo", &JPT_AbrirYoutube::_urlVideo)
      .field("_urlVideoIcon", &JPT_AbrirYoutube::_urlVideoIcon)
      .field("_infoVideo", &JPT_AbrirYoutube::_infoVideo)
      .field("_tipoVideo", &JPT_AbrirYoutube::_tipoVideo)
      .field("_idYoutubeLink", &JPT_AbrirYoutube::_idYoutubeLink)
      .field("objetosOcultar", &JPT_AbrirYoutube::objetosOcultar)
      .field("objetoLoading", &JPT_AbrirYoutube::objetoLoading)
      .field("iconImage", &JPT_AbrirYoutube::iconImage)
      .field("nameText", &JPT_AbrirYoutube::nameText)
      .field("infoVideoText", &JPT_AbrirYoutube::infoVideoText)
      .field("tipoText", &JPT_AbrirYoutube::tipoText)
      .field("muestraAnuncioAntes", &JPT_AbrirYoutube::muestraAnuncioAntes)
      .field("enPantalla", &JPT_AbrirYoutube::enPantalla)
      .field("_image", &JPT_AbrirYoutube::_image)
      .operation("AbrirYoutube", &JPT_AbrirYoutube::AbrirYoutube)
      .operation("TipoYoutube", &JPT_AbrirYoutube::TipoYoutube)
      .operation("VerVideoBox", &JPT_AbrirYoutube::VerVideoBox)
      .operation("OpenYoutubeLink", &JPT_AbrirYoutube::OpenYoutubeLink)
      .operation("CambiaImagenes", &JPT_AbrirYoutube::CambiaImagenes)
      .operation("ActivaElementos", &JPT_AbrirYoutube::ActivaElementos)
      .operation("DesactivaElementos", &JPT_AbrirYoutube::DesactivaElementos);
}

}  // namespace padshelf
