// Why a list shows nothing, and what to do: the catalogue list's empty panel (its builder's panelError)
// gets the line that fits (a search with no match, an empty Favourites, Recently opened or New view, a
// start offline with no catalogue stored), and a video list built with no entry shows its own empty
// panel. Each line is a translated label of the list template, found by name.
#pragma once

#include <string>

#include "engine/Component.h"

namespace padshelf {

class AppManager;
class CatalogueSearch;
class CatalogueViews;
class VideoBuilder;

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

// Inside the video list template.
class VideoEmptyPanel : public engine::Component {
 public:
  engine::Ref<VideoBuilder> builder;
  engine::Ref<engine::GameObject> panel;  // hidden until the list is built with no entry

  void Awake() override;
  // Each frame: shown once the build made no entry and the loading panel has gone.
  void Update() override;

  static void Describe(engine::TypeInfo<VideoEmptyPanel>& t);
};

}  // namespace padshelf
