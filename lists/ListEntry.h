// The shape the list entries share (the catalogue's AppGame, the video entry and the more-games
// entry): the loading indicator shown while filling, the icon download with its restart after a cut,
// its place in the line of downloads and the picture given back while the entry is far from the
// visible band, the visibility switch of the entry's own image, button and inner objects, and the
// start of a press.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "lists/PictureQueue.h"

namespace engine {
class Button;
class Image;
class RawImage;
class Text;
class Texture2D;
}  // namespace engine

namespace platform {
class ImageDownload;
}  // namespace platform

namespace padshelf {

class ListEntry : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  // Creation: finds the optional image and button of the entry's own object.
  void Awake() override;
  // Shown again (after a filter or a hidden pop-up, which end its routines): an icon download that
  // was cut short starts again, at once when the entry is near the band, else once it comes near.
  void OnEnable() override;

  // The visibility pass's switches: the entry's own image and button (when present) and every object
  // of its inner objects, on or off.
  void ActivaElementos();
  void DesactivaElementos();

  // The visibility pass's word on how far the entry's pivot lies from the visible band, in screen
  // heights (0 inside). An entry beyond the queue's far reach, or farther than a picture that waits
  // for room, gives its downloaded picture back; one that gave it back takes it again (from the
  // shared picture or the disk cache) once it is near and no nearer picture waits.
  void NoteBandDistance(float screens);
  float bandDistance() const { return distance_; }

 protected:
  // The entry's own fields the shared code works on.
  struct Parts {
    const std::vector<ObjectRef>* objetosOcultar = nullptr;
    const ObjectRef* objetoLoading = nullptr;
    const engine::Ref<engine::RawImage>* icon = nullptr;
    const std::string* iconLink = nullptr;  // the link a cut download starts again from
  };
  virtual Parts parts() const = 0;
  // Subsystem prefix of the log lines ("catalogue").
  virtual std::string_view subsystem() const = 0;

  // Shows or hides the loading indicator.
  void ShowLoading(bool shown) const;
  // Sets the text of a label, when there is one.
  static void WriteLabel(const engine::Ref<engine::Text>& label, const std::string& text);
  // Shows a picture in the icon.
  void ShowIcon(std::shared_ptr<engine::Texture2D> texture) const;
  // The icon download: it first waits for its turn in the world's picture queue; on success the icon
  // shows and the loading indicator goes; on failure the error goes to the log and the indicator stays.
  // No retry. The download is released when it ends.
  engine::Routine DownloadIcon(std::string link);
  // The start of a press: the button sound, then, offline, the no-connection pop-up. True when the
  // press goes on (online). `nombre` names the entry in the log line of a scene without a shell.
  bool BeginPress(const std::string& nombre);
  // Opens a link through the device (which refuses unsafe schemes).
  void OpenLink(const std::string& link);

 private:
  void Switch(bool on);
  // True when `object` lies strictly inside the entry's object and is none of its switched objects.
  bool IsInnerObject(const engine::GameObject* object, const Parts& p) const;
  PictureQueue& Pictures();
  void GiveBackPicture();
  void TakeBackPicture();
  // Starts the icon download again from the entry's link.
  void Restart();
  // Whether an entry `screens` from the band may hold a picture: none nearer waits for room.
  bool RoomFor(float screens);

  engine::Ref<engine::Image> ownImage_;
  engine::Ref<engine::Button> ownButton_;
  bool downloading_ = false;  // an icon download routine is under way
  bool interrupted_ = false;  // the last one ended before its answer (its object was hidden)
  std::shared_ptr<PictureQueue> pictures_;
  std::shared_ptr<PictureQueue::Turn> turn_;     // the place in line of the download that waits
  platform::ImageDownload* download_ = nullptr;  // the download under way, while its routine waits
  bool abandoned_ = false;                       // that download was let go: the entry went far
  bool dismissed_ = false;                       // the wait for a turn was ended: the entry went far
  float distance_ = 0;
  float rank_ = 0;                             // the distance the download under way was last ranked by
  bool holdsPicture_ = false;                  // the icon shows a downloaded picture
  bool gaveBack_ = false;                      // it gave that picture back and takes it again when near
  std::shared_ptr<engine::Texture2D> before_;  // what the icon showed before its first picture
};

}  // namespace padshelf
