// The marks on one catalogue entry: its star (pressed with touch or mouse, or the pad's secondary
// action on the focused entry) marks and unmarks the entry as a favourite, and its NEW badge shows
// while the entry is new. It hears from the entry when its store page opens, which makes the entry
// recently opened and no longer new. CatalogueViews gives the entry template one.
#pragma once

#include "catalogue/EntryListener.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace padshelf {

class AppGame;
class CambiaIdioma;

class EntryMarks : public EntryListener {
 public:
  engine::Ref<AppGame> entry;
  engine::Ref<engine::Image> star;  // the star button's picture; its object is shown with the marks
  engine::Ref<engine::GameObject> newBadge;
  engine::Ref<engine::Text> newBadgeLabel;
  // The badge's twenty texts, on one label outside the list (optional): the badge takes the stored
  // language's text when it shows, so no entry carries a text switcher of its own.
  engine::Ref<CambiaIdioma> newBadgeTexts;
  engine::Color favouriteColor{1.0f, 0.698f, 0.243f, 1};    // star of a favourite
  engine::Color otherColor{0.663f, 0.706f, 0.816f, 0.55f};  // star of any other entry

  // Start: the marks as they stand (the entry is filled by then).
  void Start() override;
  // The star: marks or unmarks the entry as a favourite.
  void ToggleFavourite();
  // Shows the star and the badge as the marks stand.
  void Refresh();
  void StorePageOpened() override;

  static void Describe(engine::TypeInfo<EntryMarks>& t);
};

}  // namespace padshelf
