// The discover views of the catalogue pop-up: Favourites (the marked entries of every kind), Recently
// opened (newest first) and New (entries new since the last visit). Each opens a fresh list through
// the pop-up's commands (AppManager) with this component as the list builder's record view, in the
// commands' current order, and shows its translated title over the pop-up's while that list is up and
// the search bar does not take the title's place. An entry unmarked inside the Favourites view leaves
// that list at once. An order chosen while a view's list is up sorts that view again (the order
// buttons call KeepViewForOrder and EndKeepView around their own calls). At creation it gives the
// entry template its marks (EntryMarks: star and NEW badge).
#pragma once

#include <string>

#include "catalogue/RecordView.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace padshelf {

class AppGame;
class AppGamesBuilder;
class AppManager;
class CambiaIdioma;

class CatalogueViews : public RecordView {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  engine::Ref<AppManager> commands;
  ObjectRef favouritesTitle;
  ObjectRef recentTitle;
  ObjectRef newTitle;
  // While this is shown (the search bar, in the title's place) no view title shows.
  ObjectRef searchBar;
  // Inside the entry template: the star button and the NEW badge.
  std::string entryStar = "Contenido/Star";
  std::string entryNewBadge = "Contenido/NewBadge";
  std::string entryNewBadgeLabel = "Contenido/NewBadge/Label";
  // The NEW badge's twenty texts (optional; without them the badge keeps the template's text).
  engine::Ref<CambiaIdioma> newBadgeTexts;

  // Creation and each showing: the entry template gets its marks, once.
  void Awake() override;
  void OnEnable() override;
  // Each frame: the pad's secondary action on an entry toggles its favourite mark; entries no longer
  // marked leave the Favourites list; the title of the view whose list is up.
  void Update() override;

  void ShowFavourites();
  void ShowRecentlyOpened();
  void ShowNew();
  // Called first and last by the order buttons: while a view's list is up, the list that the order's
  // own calls open lists that view again, in that order.
  void KeepViewForOrder();
  void EndKeepView();
  // The operation that opens the view whose list is up ("ShowFavourites", ...), or null.
  const char* UpViewOperation() const;

  std::vector<std::size_t> Select(const std::vector<Contenido>& records) const override;
  bool KeepsOwnOrder() const override;

  static void Describe(engine::TypeInfo<CatalogueViews>& t);

 private:
  enum class View { None, Favourites, RecentlyOpened, New };
  void Open(View view);
  void GiveEntriesMarks();
  void ShowTitle();
  const ObjectRef* TitleOf(View view) const;
  AppGamesBuilder* LiveBuilder() const;
  // Takes the entries no longer marked out of the live Favourites list; the pad's focus, when it was
  // on `pad`, goes to a neighbour.
  void DropUnmarkedFavourites(const AppGame* pad);

  View view_ = View::None;  // the view of the last list opened here
  ObjectRef list_;          // that list
  View titled_ = View::None;
  bool ordered_ = false;                 // an order was chosen inside the view: its own order gives way
  bool keeping_ = false;                 // between KeepViewForOrder and EndKeepView
  unsigned long long seenRevision_ = 0;  // of the marks, when the Favourites list was last checked
};

}  // namespace padshelf
