// Sharing the app: a plain share of the prepared picture, and a share of a snapshot aimed at
// WhatsApp or through the plain share sheet, each with the share text of the user's language and
// the app's download link.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "shell/ShareDataReceiver.h"
#include "shell/UtilitySettings.h"

namespace engine {
class Camera;
class TextDisplay;
}  // namespace engine

namespace padshelf {

struct ShareSettings {
  // Default download link, replaced by the shell's link and by the remote "urlUpdate".
  static constexpr const char* kStoreLink = UtilitySettings::kStoreLink;
  static constexpr char kFileName[] = "shared img.png";
  static constexpr char kSubject[] = "Subject goes here";
  static constexpr char kWhatsappPackage[] = "com.whatsapp";
  static constexpr char kWhatsappActivity[] = "com.whatsapp.Main";
  static constexpr int kSnapshotSide = 512;
};

class ShareScript : public ShareDataReceiver {
 public:
  std::string texto1;  // the text of the last share, without the link
  engine::Ref<engine::TextDisplay> textoIdioma;
  std::string urlGame = ShareSettings::kStoreLink;
  std::shared_ptr<engine::Texture2D> imageToShare;
  engine::Ref<engine::Camera> cam;  // draws into `rt`; off except for the frame a snapshot needs
  std::shared_ptr<engine::Texture2D> tex;
  std::shared_ptr<engine::RenderTexture> rt;

  // Plain share of `imageToShare`.
  void ShareNormal();
  // Snapshot share aimed at WhatsApp when it is installed.
  void WhatsappShare();
  // Snapshot share through the plain share sheet.
  void Test();

  void ReceiveShareData(const ShareData& data) override;

  static void Describe(engine::TypeInfo<ShareScript>& t);

 private:
  engine::Routine Normal();
  engine::Routine Whatsaap();
  engine::Routine Facebook();
  // Turns `cam` on for one drawn frame, so `rt` holds a current picture, then off again.
  engine::Routine DrawSnapshotTarget();

  void TakeRemoteLink();
  void TakeSnapshot();
  void WritePicture(const engine::Texture2D* picture);
  void PrepareText();
  void SendShareEvent();
  void OpenShareSheet(bool toWhatsappWhenInstalled);
  std::string PicturePath() const;
};

}  // namespace padshelf
