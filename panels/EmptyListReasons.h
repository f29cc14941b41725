// Why a list shows nothing, and what to do: the catalogue list's empty panel (its builder's panelError)
// gets the line that fits (a search with no match, an empty Favourites, Recently opened or New view, a
// start offline with no catalogue stored), and a video list built with no entry shows its own empty
// panel. Each line and panel is an object of the list template, found by name, so the templates hold
// none of these components.
#pragma once

#include <string>

#include "engine/Component.h"

namespace padshelf {

class AppManager;
class CatalogueSearch;
class CatalogueViews;
class VideoManager;

// On the catalogue pop-up.
class CatalogueEmptyReasons : public engine::Component {
 public:
  engine::Ref<AppManager> commands;
  engine::Ref<CatalogueViews> views;
  engine::Ref<CatalogueSearch> search;
  // Children of the list's empty panel, one per reason; none shown leaves the panel's own text alone.
  std::string searchLine = "WhySearch";
  std::string favouritesLine = "WhyFavourites";
  std::string recentLine = "WhyRecent";
  std::string newLine = "WhyNew";
  std::string offlineLine = "WhyOffline";

  // Each frame: the live list's empty panel shows the line of the current reason.
  void Update() override;

  static void Describe(engine::TypeInfo<CatalogueEmptyReasons>& t);

 private:
  const std::string* Reason() const;

  const engine::GameObject* panel_ = nullptr;
  const std::string* shown_ = nullptr;
  bool panelShownHere_ = false;  // for a search with no match
};

// On the video pop-up.
class VideoEmptyPanel : public engine::Component {
 public:
  engine::Ref<VideoManager> commands;
  std::string panel = "PanelVacio";  // a child of the list object, hidden in the template

  // Each frame: the live list's panel is shown once its build made no entry and the loading panel has
  // gone.
  void Update() override;

  static void Describe(engine::TypeInfo<VideoEmptyPanel>& t);
};

}  // namespace padshelf
