// Sharing the app: the picture written to the cache folder, the localised text with the download
// link, the analytics event, and the request to the platform's share sheet.
#include "sharing/ShareScript.h"

#include <filesystem>

#include "config/RemoteConfigMain.h"
#include "engine/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/TextDisplay.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/Languages.h"
#include "platform/Capture.h"
#include "platform/Device.h"
#include "platform/ShareSheet.h"
#include "sharing/FirebaseEvents.h"

namespace padshelf {

using engine::Log;

namespace {

// Runs a share as a coroutine: the public calls refresh the download link and start a routine,
// which writes a picture to one fixed path, builds the text, logs the event and opens the share
// sheet. ShareNormal uses the picture handed over by ReceiveShareData, while the other two first
// capture what the camera drew into `rt`. The steps pass data through members (`tex`, `texto1`,
// `urlGame`) and the file on disk, so their order matters. A step that lacks its service or
// picture logs the problem and the routine carries on.
static_assert(kShareLanguages == localisation::kLanguageCount, "one share text per language slot");

CambiaIdioma* LabelTranslations(const engine::Ref<engine::TextDisplay>& label) {
  return label ? label->gameObject().GetComponent<CambiaIdioma>() : nullptr;
}

}  // namespace

void ShareScript::ShareNormal() {
  TakeRemoteLink();
  StartCoroutine(Normal());
}

void ShareScript::WhatsappShare() {
  TakeRemoteLink();
  StartCoroutine(Whatsaap());
}

void ShareScript::Test() {
  TakeRemoteLink();
  StartCoroutine(Facebook());
}

void ShareScript::TakeRemoteLink() {
  // Looked up at every share, since ReceiveShareData may have put the shell's link back; without a
  // remote value the current link stays.
  if (const RemoteConfigMain* remote = RemoteConfigMain::instance(); remote && remote->urlUpdate)
    urlGame = *remote->urlUpdate;
}

engine::Routine ShareScript::Normal() {
  co_await engine::EndOfFrame{};
  WritePicture(imageToShare.get());
  PrepareText();
  SendShareEvent();
  OpenShareSheet(false);
}

engine::Routine ShareScript::Whatsaap() {
  co_await engine::EndOfFrame{};
  // Awaited to its end, because TakeSnapshot reads `rt` and needs the finished frame in it.
  co_await DrawSnapshotTarget();
  TakeSnapshot();
  WritePicture(tex.get());
  SendShareEvent();
  // Has to precede OpenShareSheet, which reads `texto1`; its place relative to the event does not
  // matter, as the event carries a fixed value.
  PrepareText();
  OpenShareSheet(true);
}

engine::Routine ShareScript::Facebook() {
  co_await engine::EndOfFrame{};
  co_await DrawSnapshotTarget();
  TakeSnapshot();
  WritePicture(tex.get());
  PrepareText();
  SendShareEvent();
  OpenShareSheet(false);
}

// NOTE: a camera drawing the menu into `rt` on every frame costs about 0.8 ms a frame in a run without
// a window (more with a read-back from the graphics card), so it draws only for the share that needs it.
engine::Routine ShareScript::DrawSnapshotTarget() {
  engine::Camera* camera = cam.get();
  // A camera that is already on is left on, and no extra frame is waited for.
  if (!camera || camera->enabled()) co_return;
  camera->SetEnabled(true);
  co_await engine::NextFrame{};  // the frame is drawn between the two
  co_await engine::EndOfFrame{};
  // Looked up afresh, as the camera may have been destroyed during the two waits.
  if (engine::Camera* still = cam.get()) still->SetEnabled(false);
}

void ShareScript::TakeSnapshot() {
  auto* capture = world().Service<platform::Capture>();
  if (!capture) {
    Log::Error("share: no capture service is provided, so no snapshot is taken (the host must provide one)");
    return;
  }
  platform::CaptureRequest request;
  request.width = ShareSettings::kSnapshotSide;
  request.height = ShareSettings::kSnapshotSide;
  request.source = rt.get();
  request.opaque = true;
  auto snapshot = capture->CaptureToTexture(request);
  if (!snapshot) {
    Log::Error("share: the snapshot failed: " + snapshot.error().message);
    return;
  }
  // Replaced only on success. After a failed capture `tex` still holds the previous snapshot, or
  // null before the first one, and WritePicture then deals with either.
  tex = *snapshot;
}

std::string ShareScript::PicturePath() const {
  auto* device = world().Service<platform::Device>();
  // The empty path stands for "no device service"; WritePicture tests for it.
  if (!device) return {};
  // The file name is constant, so each share overwrites the picture of the one before, and
  // OpenShareSheet finds the file by building the same path again.
  return (std::filesystem::path(device->TemporaryCachePath()) / ShareSettings::kFileName).string();
}

void ShareScript::WritePicture(const engine::Texture2D* picture) {
  auto* capture = world().Service<platform::Capture>();
  const std::string path = PicturePath();
  // Any one missing piece is enough to skip the write; the message names the first in the order
  // picture, capture service, device service.
  if (!picture || !capture || path.empty()) {
    Log::Error(std::string("share: the picture is not written (") +
               (!picture   ? "no picture to share"
                : !capture ? "no capture service"
                           : "no device service") +
               "); the share goes on with the last picture, if any");
    return;
  }
  if (auto saved = capture->SavePNG(*picture, path); !saved) {
    Log::Error("share: cannot write " + path + ": " + saved.error().message +
               "; check that the cache folder is writable");
  }
}

void ShareScript::PrepareText() {
  // Runs before the label is read, so that a text it changes is the one shared.
  if (CambiaIdioma* translations = LabelTranslations(textoIdioma)) translations->CambiaIdiomaExterno();
  const std::string label = textoIdioma ? textoIdioma->text : std::string();
  // The text ends in a line break because OpenShareSheet appends the link directly: a label "Play"
  // gives "Play", "Free download:" and the link on three lines.
  texto1 = label + "\nFree download:\n";
}

void ShareScript::SendShareEvent() {
  if (FirebaseEvents* events = FirebaseEvents::instance()) events->ShareGame("CompartirJuego");
}

void ShareScript::OpenShareSheet(bool toWhatsappWhenInstalled) {
  auto* sheet = world().Service<platform::ShareSheet>();
  if (!sheet) {
    Log::Error("share: no share sheet service is provided; nothing is shared (the host must provide one)");
    return;
  }
  platform::ShareRequest request;
  request.filePath = PicturePath();
  request.subject = ShareSettings::kSubject;
  request.text = texto1 + urlGame;
  // The installed check is made only for the WhatsApp route. When it fails, targetPackage keeps
  // its default and the request is the same as a plain share.
  if (toWhatsappWhenInstalled &&
      sheet->HasAppTarget(ShareSettings::kWhatsappPackage, ShareSettings::kWhatsappActivity)) {
    request.targetPackage = ShareSettings::kWhatsappPackage;
  }
  sheet->Share(request);
}

void ShareScript::ReceiveShareData(const ShareData& data) {
  urlGame = data.urlGame;
  imageToShare = data.imageToShare;
  textoIdioma = data.textoIdioma;
  CambiaIdioma* translations = LabelTranslations(textoIdioma);
  // Link, picture and label are already stored by now, so without translations a share still works
  // and uses the label's text as it stands.
  if (!translations) {
    Log::Error(
        "share: the share label has no CambiaIdioma, so the share text cannot follow the language; "
        "set the shell's textoIdiomaShare to a label with one");
    return;
  }
  // The bound fits both sides: the assertion at the top ties kShareLanguages to the number of
  // language slots.
  for (int slot = 0; slot < kShareLanguages; ++slot) translations->TextOf(slot) = data.textos[slot];
  translations->objetoTexto = &textoIdioma->gameObject();
  // Comes last, once the slots are filled and the target object is set to the share label.
  translations->CambiaTextos();
}

void ShareScript::Describe(engine::TypeInfo<ShareScript>& t) {
  t.field("texto1", &ShareScript::texto1)
      .field("textoIdioma", &ShareScript::textoIdioma)
      .field("urlGame", &ShareScript::urlGame)
      .field("imageToShare", &ShareScript::imageToShare)
      .field("cam", &ShareScript::cam)
      .field("tex", &ShareScript::tex)
      .field("rt", &ShareScript::rt)
      .operation("ShareNormal", &ShareScript::ShareNormal)
      .operation("WhatsappShare", &ShareScript::WhatsappShare)
      .operation("Test", &ShareScript::Test);
}

}  // namespace padshelf
