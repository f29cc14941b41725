// The shared entry shape: loading indicator, icon download, visibility switch and press start.
#include "lists/ListEntry.h"

#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "lists/VisibilityPass.h"
#include "platform/Device.h"
#include "platform/Http.h"
#include "shell/Shell.h"

namespace padshelf {

using engine::Log;

void ListEntry::Awake() {
  ownImage_ = GetComponent<engine::Image>();
  ownButton_ = GetComponent<engine::Button>();
}

void ListEntry::OnEnable() {
  // An entry far from the band would only wait in the line: it starts again once it is near.
  if (interrupted_ && !downloading_ && distance_ <= Pictures().settings.nearScreens) Restart();
}

void ListEntry::Restart() {
  interrupted_ = false;
  const Parts p = parts();
  StartCoroutine(DownloadIcon(p.iconLink ? *p.iconLink : std::string()));
}

PictureQueue& ListEntry::Pictures() {
  if (!pictures_) pictures_ = PictureQueue::Of(world());
  return *pictures_;
}

void ListEntry::NoteBandDistance(float screens) {
  distance_ = screens;
  const PictureQueueSettings& reach = Pictures().settings;
  if (turn_ && !turn_->granted && !turn_->left && turn_->distance != screens) {
    const bool wasNear = turn_->distance <= reach.nearScreens;
    turn_->distance = screens;
    pictures_->Moved(!wasNear && screens <= reach.nearScreens);
  }
  if (screens > reach.farScreens) {
    if (holdsPicture_) GiveBackPicture();
    if (turn_ && !turn_->granted && !turn_->left) {  // no need to wait in the line: it starts again when near
      dismissed_ = true;
      turn_->source.Complete({});
    }
    if (download_) {  // its picture would be given back on arrival: the room and the request go to others
      abandoned_ = true;
      gaveBack_ = true;
      download_->Release();
    }
    return;
  }
  if (holdsPicture_ && !RoomFor(screens)) GiveBackPicture();
  if (download_ && screens != rank_) {
    rank_ = screens;  // the nearer, the sooner it takes room among the pictures under way
    download_->Rerank(screens);
  } else if (gaveBack_ && !downloading_ && screens <= reach.nearScreens && RoomFor(screens)) {
    TakeBackPicture();
  } else if (interrupted_ && !downloading_ && screens <= reach.nearScreens && isActiveAndEnabled()) {
    Restart();
  }
}

bool ListEntry::RoomFor(float screens) { return screens <= Pictures().roomWantedAt(); }

void ListEntry::GiveBackPicture() {
  const Parts p = parts();
  if (engine::RawImage* icon = p.icon ? p.icon->get() : nullptr) icon->texture = before_;
  holdsPicture_ = false;
  gaveBack_ = true;
}

void ListEntry::TakeBackPicture() {
  gaveBack_ = false;
  if (!gameObject().activeInHierarchy()) {
    interrupted_ = true;  // OnEnable starts it
    return;
  }
  Restart();
}

void ListEntry::ActivaElementos() { Switch(true); }
void ListEntry::DesactivaElementos() { Switch(false); }

void ListEntry::Switch(bool on) {
  const Parts p = parts();
  static const std::vector<ObjectRef> kNone;
  SwitchEntryElements(ownImage_.get(), ownButton_.get(), p.objetosOcultar ? *p.objetosOcultar : kNone, on);
}

void ListEntry::ShowLoading(bool shown) const {
  const Parts p = parts();
  if (!p.objetoLoading) return;
  engine::World& w = world();
  const unsigned long long before = w.changeStamp();
  engine::Show(*p.objetoLoading, shown);
  // Only the indicator's own flag changed (no layout group rearranged, nothing its lifecycle calls
  // did): when it lies inside the entry and is none of the visibility switches, it moves no entry and
  // switches nothing the lists' visibility pass looks at.
  if (w.changeStamp() == before + 1 && IsInnerObject(p.objetoLoading->get(), p)) w.NoteInnerChanges(1);
}

bool ListEntry::IsInnerObject(const engine::GameObject* object, const Parts& p) const {
  if (!object) return false;
  if (p.objetosOcultar)
    for (const ObjectRef& switched : *p.objetosOcultar)
      if (switched.get() == object) return false;
  for (const engine::GameObject* up = object->parent(); up; up = up->parent())
    if (up == &gameObject()) return true;
  return false;
}

void ListEntry::WriteLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

void ListEntry::ShowIcon(std::shared_ptr<engine::Texture2D> texture) const {
  const Parts p = parts();
  if (engine::RawImage* icon = p.icon ? p.icon->get() : nullptr) icon->texture = std::move(texture);
}

bool ListEntry::BeginPress(const std::string& nombre) {
  const std::optional<Shell> shell = Shell::Current();
  if (!shell) {
    Log::Error(std::string(subsystem()) + ": entry \"" + nombre +
               "\" was pressed with no shell (IniciandoApp) in the scene; nothing opens");
    return false;
  }
  shell->SuenaSonidoBoton();
  if (!shell->conectadoAInternet()) {
    shell->PopupAbre(shell->popupSinConexionGame());
    return false;
  }
  return true;
}

void ListEntry::OpenLink(const std::string& link) {
  auto* device = world().Service<platform::Device>();
  if (!device) {
    Log::Error(std::string(subsystem()) + ": no device service is provided, so the link " + link +
               " cannot be opened (the host must provide one)");
    return;
  }
  device->OpenURL(link);
}

namespace {

// Notes on the entry whether its download routine ended with an answer or was cut short.
struct DownloadMark {
  engine::Ref<ListEntry> entry;
  bool& downloading;
  bool& interrupted;
  platform::ImageDownload*& current;
  bool answered = false;
  DownloadMark(ListEntry* e, bool& d, bool& i, platform::ImageDownload*& c)
      : entry(e), downloading(d), interrupted(i), current(c) {
    downloading = true;
  }
  ~DownloadMark() {
    if (!entry) return;  // the entry is gone with its flags
    downloading = false;
    interrupted = !answered;
    current = nullptr;
  }
  DownloadMark(const DownloadMark&) = delete;
  DownloadMark& operator=(const DownloadMark&) = delete;
};

}  // namespace

engine::Routine ListEntry::DownloadIcon(std::string link) {
  const std::string prefix(subsystem());
  auto* http = world().Service<platform::Http>();
  if (!http) {
    Log::Error(prefix + ": no image download service is provided, so the icon " + link +
               " is not downloaded (the host must provide one)");
    co_return;
  }
  Pictures().Watch(*http);
  DownloadMark mark(this, downloading_, interrupted_, download_);
  // A bounded number of downloads at once, the entries nearest the visible band first. The place is
  // given up when the routine ends, however it ends.
  PictureQueue::Ticket ticket = Pictures().Ask(distance_);
  turn_ = ticket.turn();
  co_await ticket.granted();
  turn_.reset();
  if (std::exchange(dismissed_, false)) {
    // Far from the band: it starts again once near. The entry may have come near meanwhile, so the
    // next visibility pass looks at it again.
    world().NoteChange();
    co_return;
  }
  // Released when the routine ends, however it ends.
  rank_ = distance_;
  platform::ImageDownload download = http->DownloadImage(link, rank_);
  download_ = &download;
  abandoned_ = false;
  co_await download.task();
  download_ = nullptr;
  ticket.Leave();
  mark.answered = true;
  if (std::exchange(abandoned_, false)) {
    // Let go far from the band, it is taken again when near. The entry may have come near since:
    // the next visibility pass looks at it again rather than skipping an unchanged world.
    world().NoteChange();
    co_return;
  }
  const bool gotPicture = download.IsCompleted() && download.result() && *download.result();
  if (!gotPicture) {
    Log::Error(download.IsCompleted() ? prefix + ": the icon " + link + " arrived without a picture"
                                      : download.error());
    co_return;
  }
  ShowLoading(false);
  const Parts p = parts();
  engine::RawImage* icon = p.icon ? p.icon->get() : nullptr;
  if (!icon) co_return;
  if (!holdsPicture_ && !gaveBack_) before_ = icon->texture;
  gaveBack_ = false;
  holdsPicture_ = true;
  icon->texture = *download.result();
  // Applied, and given back at once when the entry went far while it waited, or when a picture
  // nearer the band waits for the room this one takes.
  if (distance_ > Pictures().settings.farScreens || !RoomFor(distance_)) GiveBackPicture();
}

}  // namespace padshelf
