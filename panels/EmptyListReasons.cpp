// The lines of the lists' empty panels; see EmptyListReasons.h.
#include "panels/EmptyListReasons.h"

#include <string_view>

#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "content/ContenidoPlantilla.h"
#include "discover/CatalogueSearch.h"
#include "discover/CatalogueViews.h"
#include "engine/GameObject.h"
#include "shell/Shell.h"
#include "videos/VideoBuilder.h"
#include "videos/VideoManager.h"

namespace padshelf {
namespace {

// An unset object counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// A missing holder or missing records component counts as no records, the same as an empty record
// list.
bool NoRecords(const AppGamesBuilder& builder) {
  const engine::GameObject* holder = builder.plantillaContenido.get();
  const auto* records = holder ? holder->GetComponent<ContenidoPlantilla>() : nullptr;
  return !records || records->botonesContenido.empty();
}

}  // namespace

// Returns the address of one of the five line members, or null when no reason applies. The order
// of the tests is the priority: a query typed inside Favourites gives the search line, not the
// favourites one.
const std::string* CatalogueEmptyReasons::Reason() const {
  const AppManager* m = commands.get();
  engine::GameObject* list = m ? m->plantillaMuestra.get() : nullptr;
  const AppGamesBuilder* builder = list ? list->GetComponentInChildren<AppGamesBuilder>(false) : nullptr;
  if (!builder) return nullptr;
  if (const CatalogueSearch* s = search.get(); s && !s->query().empty()) return &searchLine;
  if (const char* view = views ? views->UpViewOperation() : nullptr) {
    const std::string_view v = view;
    // Any view other than the first two gets the new line, so a further view needs its own case
    // here.
    return v == "ShowFavourites" ? &favouritesLine : v == "ShowRecentlyOpened" ? &recentLine : &newLine;
  }
  const std::optional<Shell> shell = Shell::Current();
  // Without a shell the connection is unknown, and no offline reason is given.
  if (NoRecords(*builder) && shell && !shell->conectadoAInternet()) return &offlineLine;
  return nullptr;
}

void CatalogueEmptyReasons::Update() {
  const AppManager* m = commands.get();
  engine::GameObject* list = m ? m->plantillaMuestra.get() : nullptr;
  const AppGamesBuilder* builder = list ? list->GetComponentInChildren<AppGamesBuilder>(false) : nullptr;
  engine::GameObject* panel = builder ? builder->panelError.get() : nullptr;
  if (!panel) {
    // Forgetting the panel makes the next one count as new, so its lines are set even if the
    // reason has not changed.
    panel_ = nullptr;
    return;
  }
  // The search hides the entries without a re-count of the list, so its empty panel is shown here,
  // and hidden again once the query matches or is cleared.
  const CatalogueSearch* s = search.get();
  // A list with no entries at all also has zero matches; the total keeps it from passing for a
  // failed search.
  const bool noMatch = s && !s->query().empty() && s->matches() == 0 && s->total() > 0;
  // The flag belongs to one panel. Carried over to another list's panel, it would hide a panel
  // that was not shown from here.
  if (panel != panel_) panelShownHere_ = false;
  if (noMatch && !panel->activeSelf()) {
    panel->SetActive(true);
    panelShownHere_ = true;
  } else if (!noMatch && panelShownHere_) {
    panel->SetActive(false);
    panelShownHere_ = false;
  }
  const std::string* reason = Reason();
  // Comparing addresses is enough, since a reason always points at a member of this component.
  if (panel == panel_ && reason == shown_) return;
  // A null reason equals none of the addresses, so all five lines are hidden.
  for (const std::string* line : {&searchLine, &favouritesLine, &recentLine, &newLine, &offlineLine})
    if (engine::GameObject* child = panel->FindChild(*line)) child->SetActive(line == reason);
  panel_ = panel;
  shown_ = reason;
}

void CatalogueEmptyReasons::Describe(engine::TypeInfo<CatalogueEmptyReasons>& t) {
  t.field("commands", &CatalogueEmptyReasons::commands)
      .field("views", &CatalogueEmptyReasons::views)
      .field("search", &CatalogueEmptyReasons::search)
      .field("searchLine", &CatalogueEmptyReasons::searchLine)
      .field("favouritesLine", &CatalogueEmptyReasons::favouritesLine)
      .field("recentLine", &CatalogueEmptyReasons::recentLine)
      .field("newLine", &CatalogueEmptyReasons::newLine)
      .field("offlineLine", &CatalogueEmptyReasons::offlineLine);
}

// Drives the panel both ways: it also hides it again once the list has entries or its loading
// panel returns.
void VideoEmptyPanel::Update() {
  const VideoManager* m = commands.get();
  engine::GameObject* list = m ? m->plantillaMuestra.get() : nullptr;
  engine::GameObject* shown = list ? list->FindChild(panel) : nullptr;
  if (!shown) return;
  const VideoBuilder* b = list->GetComponentInChildren<VideoBuilder>(false);
  // An empty entry list means nothing while `start` is still set or loading is on screen, so both
  // are ruled out first. A builder without a loading panel passes the last test.
  const bool empty = b && !b->start && b->contenidoList.empty() && !Shown(b->panelLoading);
  if (shown->activeSelf() != empty) shown->SetActive(empty);
}

void VideoEmptyPanel::Describe(engine::TypeInfo<VideoEmptyPanel>& t) {
  t.field("commands", &VideoEmptyPanel::commands).field("panel", &VideoEmptyPanel::panel);
}

}  // namespace padshelf
