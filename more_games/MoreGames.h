// One entry of the more-games list: a button with a promoted game's icon and name that opens the
// game's store page when pressed. Filled from the cross-promotion list (its icon downloaded) or from
// the offline fallback list (its picture given).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "lists/ListEntry.h"
#include "more_games/CrossPromoItem.h"

namespace engine {
class RawImage;
class Text;
struct Sprite;
}  // namespace engine

namespace padshelf {

class MoreGames : public ListEntry {
 public:
  // Setting: the link an entry holds before it is filled.
  static constexpr const char* kPlaceholderLink = "https://play.google.com/store/apps";
  // Seconds between a press and the opening of the link.
  static constexpr float kLinkDelay = 0.6f;

  std::vector<ObjectRef> objetosOcultar;
  ObjectRef objetoLoading;
  std::string direccionUrl = kPlaceholderLink;
  engine::Ref<engine::RawImage> IconImage;
  engine::Ref<engine::Text> nameText;
  std::string iconUrl;
  bool enPantalla = false;

  // Fills the entry from a promoted game and starts its icon download.
  void Init(const CrossPromoItem::Item& game);
  // Fills the entry from a fallback game with its own picture; nothing is downloaded.
  void Init(const std::string& name, const std::string& url, const std::shared_ptr<engine::Sprite>& s);
  // The press: button sound, then the no-connection pop-up offline or the link 0.6 s later online.
  void AbrirUrl();
  void AbriendoEnlace();
  void CambiaImagenes();
  engine::Routine SetUpImage(std::string link);

  const std::string& gameName() const { return game_name; }

  static void Describe(engine::TypeInfo<MoreGames>& t);

 protected:
  Parts parts() const override { return {&objetosOcultar, &objetoLoading, &IconImage, &iconUrl}; }
  std::string_view subsystem() const override { return "more games"; }

 private:
  std::string game_name;
};

}  // namespace padshelf
