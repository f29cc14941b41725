// The Favourites, Recently opened and New views, and the marks given to the entry template.
#include "discover/CatalogueViews.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "catalogue/AppGame.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "discover/CatalogueMarks.h"
#include "discover/EntryMarks.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lists/ListBuilding.h"
#include "lists/ListSizing.h"
#include "localisation/CambiaIdioma.h"

namespace padshelf {
namespace {

// The object at a slash-separated path of child names below `root`.
engine::GameObject* FindBelow(engine::GameObject& root, std::string_view path) {
  engine::GameObject* at = &root;
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

AppGamesBuilder* TemplateBuilder(const AppManager* commands) {
  if (!commands || !commands->plantillaList) return nullptr;
  return commands->plantillaList->GetComponentInChildren<AppGamesBuilder>(false);
}

}  // namespace

void CatalogueViews::Awake() { GiveEntriesMarks(); }
void CatalogueViews::OnEnable() { GiveEntriesMarks(); }

void CatalogueViews::GiveEntriesMarks() {
  AppGamesBuilder* builder = TemplateBuilder(commands.get());
  engine::GameObject* entryTemplate = builder ? builder->buttonPlantilla.get() : nullptr;
  if (!entryTemplate) {
    engine::Log::Error("discover: `commands` of " + gameObject().Path() +
                       " leads to no list template with an entry template, so entries carry no star or NEW "
                       "badge; set it in the scene");
    return;
  }
  if (auto* given = entryTemplate->GetComponent<EntryMarks>()) {
    given->newBadgeTexts = newBadgeTexts;  // this scene's texts, after a scene load
    return;
  }
  auto* marks = entryTemplate->AddComponent<EntryMarks>();
  marks->entry = entryTemplate->GetComponent<AppGame>();
  engine::GameObject* star = FindBelow(*entryTemplate, entryStar);
  marks->newBadge = FindBelow(*entryTemplate, entryNewBadge);
  if (engine::GameObject* label = FindBelow(*entryTemplate, entryNewBadgeLabel))
    marks->newBadgeLabel = label->GetComponent<engine::Text>();
  marks->newBadgeTexts = newBadgeTexts;
  if (star) {
    marks->star = star->GetComponent<engine::Image>();
    if (auto* button = star->GetComponent<engine::Button>())
      button->onClick.calls.push_back(
          {engine::Ref<engine::GameObject>(entryTemplate), "EntryMarks", "ToggleFavourite", {}});
  }
  if (!star || !marks->newBadge)
    engine::Log::Error("discover: the entry template " + entryTemplate->name() + " has no " +
                       (star ? entryNewBadge : entryStar) + "; fix the template or the path in the scene");
}

void CatalogueViews::ShowFavourites() { Open(View::Favourites); }
void CatalogueViews::ShowRecentlyOpened() { Open(View::RecentlyOpened); }
void CatalogueViews::ShowNew() { Open(View::New); }

void CatalogueViews::Open(View view) {
  AppManager* m = commands.get();
  if (!m) {
    engine::Log::Error("discover: " + gameObject().Path() + " has no `commands`, so its views cannot open");
    return;
  }
  GiveEntriesMarks();
  m->Reinicia();
  view_ = view;
  ordered_ = false;
  AppGamesBuilder* builder = TemplateBuilder(m);
  if (builder) builder->recordView = this;
  m->InstanciaPlantilla();
  // The template's later copies are the pop-up's own views again.
  if (builder) builder->recordView = {};
  list_ = m->plantillaMuestra;
  if (const CatalogueMarks* marks = CatalogueMarks::instance()) seenRevision_ = marks->revision();
  ShowTitle();
}

void CatalogueViews::KeepViewForOrder() {
  AppGamesBuilder* live = LiveBuilder();
  if (!live || live->recordView.get() != this) return;
  AppGamesBuilder* builder = TemplateBuilder(commands.get());
  if (!builder) return;
  builder->recordView = this;
  keeping_ = true;
  ordered_ = true;
}

void CatalogueViews::EndKeepView() {
  if (!keeping_) return;
  keeping_ = false;
  if (AppGamesBuilder* builder = TemplateBuilder(commands.get())) builder->recordView = {};
  if (commands) list_ = commands->plantillaMuestra;
  if (const CatalogueMarks* marks = CatalogueMarks::instance()) seenRevision_ = marks->revision();
  ShowTitle();
}

const char* CatalogueViews::UpViewOperation() const {
  const AppGamesBuilder* live = LiveBuilder();
  if (!live || live->recordView.get() != this) return nullptr;
  switch (view_) {
    case View::Favourites:
      return "ShowFavourites";
    case View::RecentlyOpened:
      return "ShowRecentlyOpened";
    case View::New:
      return "ShowNew";
    case View::None:
      break;
  }
  return nullptr;
}

const CatalogueViews::ObjectRef* CatalogueViews::TitleOf(View view) const {
  switch (view) {
    case View::Favourites:
      return &favouritesTitle;
    case View::RecentlyOpened:
      return &recentTitle;
    case View::New:
      return &newTitle;
    case View::None:
      break;
  }
  return nullptr;
}

void CatalogueViews::Update() {
  // An order's calls run within one press; a hold still set here lost its end (a failed opening).
  if (keeping_) EndKeepView();
  // The pad's secondary action on a focused entry (or its star) marks or unmarks it.
  const engine::FrameInput& input = world().input();
  const AppGame* padEntry = nullptr;  // the entry toggled with the pad, which has its focus
  if (input.secondaryDown)
    for (engine::GameObject* o = input.secondaryTarget.get(); o; o = o->parent())
      if (auto* marks = o->GetComponent<EntryMarks>()) {
        marks->ToggleFavourite();
        padEntry = marks->entry.get();
        break;
      }
  DropUnmarkedFavourites(padEntry);
  ShowTitle();
}

AppGamesBuilder* CatalogueViews::LiveBuilder() const {
  const AppManager* m = commands.get();
  const bool up = list_ && m && m->plantillaMuestra.get() == list_.get();
  return up ? list_->GetComponentInChildren<AppGamesBuilder>(false) : nullptr;
}

void CatalogueViews::DropUnmarkedFavourites(const AppGame* pad) {
  const CatalogueMarks* marks = CatalogueMarks::instance();
  if (view_ != View::Favourites || !marks || marks->revision() == seenRevision_) return;
  seenRevision_ = marks->revision();
  AppGamesBuilder* b = LiveBuilder();
  if (!b || b->start || b->recordView.get() != this) return;  // a list still to build reads the marks
  // The entries are taken out with no new build: the others keep their places, icons and
  // order, and the search and the jump by letter see the list without them.
  std::vector<engine::GameObject*> gone;
  bool padLeft = false;
  for (const auto& ref : b->botonesEnPantalla) {
    AppGame* e = ref.get();
    if (!e || marks->IsFavourite(e->_id)) continue;
    gone.push_back(&e->gameObject());
    padLeft = padLeft || e == pad;
  }
  if (gone.empty()) return;
  const auto leaves = [&](const engine::GameObject* o) {
    return std::find(gone.begin(), gone.end(), o) != gone.end();
  };
  if (padLeft && pad->gameObject().parent()) {
    // The pad's focus goes to the next shown entry in list order, or else the one before.
    const std::vector<engine::GameObject*>& siblings = pad->gameObject().parent()->children();
    const auto at = std::find(siblings.begin(), siblings.end(), &pad->gameObject());
    const auto stays = [&](const engine::GameObject* o) {
      return o->activeSelf() && !leaves(o) && o->GetComponent<AppGame>();
    };
    auto next = std::find_if(at, siblings.end(), stays);
    if (next == siblings.end()) {
      auto before = std::find_if(std::make_reverse_iterator(at), siblings.rend(), stays);
      if (before != siblings.rend()) world().RequestFocus(**before);
    } else {
      world().RequestFocus(**next);
    }
  }
  std::erase_if(b->botonesEnPantalla,
                [&](const engine::Ref<AppGame>& ref) { return ref && leaves(&ref->gameObject()); });
  std::erase_if(b->contenidoList, [&](const Contenido& r) { return !marks->IsFavourite(r.id); });
  // NOTE: the entries leave hidden and are destroyed with the list: destroying a child now would
  // have the engine rebuild its update order over the whole list (8 ms of a frame at 10,000).
  // Nothing shows them again, since every pass that does walks the builder's entries.
  world().SetActiveMany(gone, false);
  const bool left = std::any_of(b->botonesEnPantalla.begin(), b->botonesEnPantalla.end(),
                                [](const engine::Ref<AppGame>& ref) { return bool(ref); });
  if (!left) {
    // The list's own re-count with no entry: its empty panel.
    b->CambiaScroll();
    return;
  }
  // Entries remain (perhaps all hidden by the search or the free/paid filter for now): the content is
  // sized to the shown ones, and the empty panel stays for a list with nothing left.
  std::size_t shown = 0;
  for (const auto& ref : b->botonesEnPantalla) shown += ref && ref->gameObject().activeSelf() ? 1 : 0;
  b->numeroJuegosActivos = ClampCount(shown);
  SizeContent(b->gameObject(), b->scrollRectPadre.get(), b->anchoCelda, b->altoCelda, b->numeroJuegosActivos);
  if (b->puedeOptimizar) b->OptimizaScroll();
}

void CatalogueViews::ShowTitle() {
  const AppManager* m = commands.get();
  const bool up = list_ && m && m->plantillaMuestra.get() == list_.get();
  // The search bar takes the title's place; the title comes back when the search closes.
  const View titled = up && !Shown(searchBar) ? view_ : View::None;
  if (titled == titled_) return;
  for (View v : {View::Favourites, View::RecentlyOpened, View::New})
    if (const ObjectRef* title = TitleOf(v)) engine::Show(*title, v == titled);
  titled_ = titled;
}

std::vector<std::size_t> CatalogueViews::Select(const std::vector<Contenido>& records) const {
  std::vector<std::size_t> chosen;
  const CatalogueMarks* marks = CatalogueMarks::instance();
  if (!marks) return chosen;
  switch (view_) {
    case View::Favourites:
      for (std::size_t i = 0; i < records.size(); ++i)
        if (marks->IsFavourite(records[i].id)) chosen.push_back(i);
      break;
    case View::New:
      for (std::size_t i = 0; i < records.size(); ++i)
        if (marks->IsNew(records[i].id)) chosen.push_back(i);
      break;
    case View::RecentlyOpened: {
      std::unordered_map<std::string_view, std::size_t> first;
      for (std::size_t i = 0; i < records.size(); ++i) first.emplace(records[i].id, i);
      for (const std::string& id : marks->RecentlyOpened())
        if (auto it = first.find(id); it != first.end()) chosen.push_back(it->second);
      break;
    }
    case View::None:
      break;
  }
  return chosen;
}

bool CatalogueViews::KeepsOwnOrder() const { return view_ == View::RecentlyOpened && !ordered_; }

void CatalogueViews::Describe(engine::TypeInfo<CatalogueViews>& t) {
  t.field("commands", &CatalogueViews::commands)
      .field("favouritesTitle", &CatalogueViews::favouritesTitle)
      .field("recentTitle", &CatalogueViews::recentTitle)
      .field("newTitle", &CatalogueViews::newTitle)
      .field("searchBar", &CatalogueViews::searchBar)
      .field("entryStar", &CatalogueViews::entryStar)
      .field("entryNewBadge", &CatalogueViews::entryNewBadge)
      .field("entryNewBadgeLabel", &CatalogueViews::entryNewBadgeLabel)
      .field("newBadgeTexts", &CatalogueViews::newBadgeTexts)
      .operation("ShowFavourites", &CatalogueViews::ShowFavourites)
      .operation("ShowRecentlyOpened", &CatalogueViews::ShowRecentlyOpened)
      .operation("ShowNew", &CatalogueViews::ShowNew)
      .operation("KeepViewForOrder", &CatalogueViews::KeepViewForOrder)
      .operation("EndKeepView", &CatalogueViews::EndKeepView);
}

}  // namespace padshelf
