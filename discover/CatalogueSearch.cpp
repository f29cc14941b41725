// Search of the catalogue pop-up: following the live list, the query, the narrowing and the bar.
#include "discover/CatalogueSearch.h"

#include <algorithm>
#include <unordered_set>

#include "catalogue/AppGame.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "discover/SearchText.h"
#include "engine/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lists/ListBuilding.h"
#include "lists/ListSizing.h"

namespace padshelf {

using engine::Show;

namespace {

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// The price kind the free/paid filter hides after `filter` (FiltroJuegos' rule); null for none.
const char* HiddenPrice(const std::string& filter) {
  if (filter == "FREE") return "PAY";
  if (filter == "PAY") return "FREE";
  return nullptr;
}

}  // namespace

AppGamesBuilder* CatalogueSearch::LiveBuilder() const {
  const AppManager* m = commands.get();
  engine::GameObject* list = m ? m->plantillaMuestra.get() : nullptr;
  return list ? list->GetComponentInChildren<AppGamesBuilder>(false) : nullptr;
}

void CatalogueSearch::Update() {
  if (restoreBack_ && !Shown(keyboardPanel)) RestoreBack();
  FollowList();
  if (Shown(keyboardPanel)) TakeTypedText();
  if (dirty_) {
    dirty_ = false;
    Narrow();
  }
}

void CatalogueSearch::OnDisable() {
  restoreBack_ = false;
  if (Shown(keyboardPanel)) Show(keyboardPanel, false);
  world().ReleaseInput(engine::InputClaim::Text, *this);
  query_.clear();
  if (narrowed_ && indexed_ && !gameObject().isMarkedForDestroy()) Narrow();
  narrowed_ = false;
}

// ---- the live list ----

void CatalogueSearch::FollowList() {
  AppGamesBuilder* b = LiveBuilder();
  if (!b || b->start) {
    if (indexed_.get() != b || !entries_.empty()) {
      indexed_.Reset();
      entries_.clear();
      index_.Clear();
      narrowed_ = false;
      matches_ = total_ = 0;
      ShowBar();
    }
    return;
  }
  if (indexed_.get() != b) {
    // A new build: its names are folded once, when the keyboard opens or the first query comes, and
    // never per keystroke.
    indexed_ = b;
    entries_ = b->botonesEnPantalla;
    listed_ = entries_.size();
    index_.Clear();
    priceRuns_ = b->priceFilterRuns();
    narrowed_ = false;
    dirty_ = true;
    if (Shown(keyboardPanel)) EnsureIndex();
  }
  if (b->botonesEnPantalla.size() != listed_) {
    // Entries taken out of the list (one unmarked in the Favourites view) leave their places in the
    // index empty, so no name is folded again; the rest are narrowed and counted again.
    std::unordered_set<const AppGame*> kept;
    kept.reserve(b->botonesEnPantalla.size());
    for (const auto& ref : b->botonesEnPantalla) kept.insert(ref.get());
    for (auto& ref : entries_)
      if (ref && !kept.contains(ref.get())) ref.Reset();
    listed_ = b->botonesEnPantalla.size();
    dirty_ = true;
  }
  if (b->priceFilterRuns() != priceRuns_) {
    // The free/paid filter showed every entry again: narrow once more within what it keeps.
    priceRuns_ = b->priceFilterRuns();
    dirty_ = true;
  }
}

// ---- the query ----

void CatalogueSearch::TakeTypedText() {
  const engine::FrameInput& in = world().input();
  if (!in.typed.empty()) TypeText(in.typed);
  for (int i = 0; i < in.erased && !query_.empty(); ++i) Erase();
}

void CatalogueSearch::TypeText(std::string text) {
  const std::size_t cap = static_cast<std::size_t>(std::clamp(maxCharacters, 1, 1024));
  if (discover::CountCharacters(query_) >= cap) return;
  // Only a bounded prefix of the text can add anything; the rest is never read.
  const std::size_t room = cap * 4 + 64;
  std::string wanted = query_;
  wanted.append(text, 0, std::min(text.size(), room));
  std::string cleaned = discover::CleanQuery(wanted, cap);
  if (cleaned == query_) return;
  query_ = std::move(cleaned);
  dirty_ = true;
}

void CatalogueSearch::Erase() {
  if (query_.empty()) return;
  query_ = discover::WithoutLastCharacter(query_);
  dirty_ = true;
}

void CatalogueSearch::Clear() {
  if (query_.empty()) return;
  query_.clear();
  dirty_ = true;
}

// ---- the keyboard ----

void CatalogueSearch::OpenKeyboard() {
  Show(keyboardPanel, true);
  if (indexed_) EnsureIndex();
  world().ClaimInput(engine::InputClaim::Text, *this);
  ShowBar();
}

void CatalogueSearch::CloseKeyboard() {
  Show(keyboardPanel, false);
  world().ReleaseInput(engine::InputClaim::Text, *this);
  // The keyboard's back registration is spent; the pop-up's is given back by the next update, after
  // the back handler (which may be what closed the keyboard) has finished with the key.
  restoreBack_ = true;
  ShowBar();
}

void CatalogueSearch::RestoreBack() {
  restoreBack_ = false;
  // Shown again, the pop-up's back button registers itself with the back handler once more.
  if (engine::GameObject* back = backButton.get(); back && back->activeInHierarchy()) {
    back->SetActive(false);
    back->SetActive(true);
  }
}

// ---- narrowing ----

void CatalogueSearch::EnsureIndex() {
  if (index_.size() == entries_.size()) return;
  index_.Clear();
  index_.Reserve(entries_.size());
  for (const auto& ref : entries_) index_.Add(ref ? std::string_view(ref->game_name) : std::string_view());
}

void CatalogueSearch::Narrow() {
  AppGamesBuilder* b = indexed_.get();
  if (!b) {
    ShowBar();
    return;
  }
  const std::string folded = discover::FoldForSearch(query_);
  if (!folded.empty()) EnsureIndex();
  const char* hiddenPrice = HiddenPrice(b->lastPriceFilter());
  // With no query and nothing hidden by one, the entries are left exactly as the view has them.
  const bool touch = narrowed_ || !folded.empty();
  int matches = 0, total = 0;
  std::vector<engine::GameObject*>& show = show_;
  std::vector<engine::GameObject*>& hide = hide_;
  show.clear();
  hide.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    AppGame* e = entries_[i].get();
    if (!e) continue;
    const bool priced = !hiddenPrice || e->_pago != hiddenPrice;
    const bool wanted = priced && (folded.empty() || index_.Matches(i, folded));
    total += priced ? 1 : 0;
    matches += wanted ? 1 : 0;
    if (touch && e->gameObject().activeSelf() != wanted) (wanted ? show : hide).push_back(&e->gameObject());
  }
  // In two batches: hiding one entry at a time would walk every waiting icon download once per entry.
  world().SetActiveMany(hide, false);
  world().SetActiveMany(show, true);
  narrowed_ = !folded.empty();
  matches_ = matches;
  total_ = total;
  if (!show.empty() || !hide.empty()) {
    // The list is sized to what it shows and goes back to its top; the visibility pass then switches
    // the entries that moved into or out of the screen in this same frame.
    engine::GameObject* scroll = b->scrollRectPadre.get();
    SizeContent(b->gameObject(), scroll, b->anchoCelda, b->altoCelda, matches);
    if (auto* s = scroll ? scroll->GetComponent<engine::ScrollRect>() : nullptr) {
      s->StopMovement();
      s->SetVerticalNormalizedPosition(1);
    }
    if (b->puedeOptimizar) b->OptimizaScroll();
  }
  ShowBar();
}

void CatalogueSearch::ShowBar() {
  const bool open = Shown(keyboardPanel);
  Show(searchBar, open || !query_.empty());
  Show(hint, query_.empty());
  if (engine::Text* q = queryText.get(); q && q->text != query_) q->SetText(query_);
  if (engine::Text* c = countText.get()) {
    const std::string count =
        indexed_ ? std::to_string(matches_) + " / " + std::to_string(total_) : std::string();
    if (c->text != count) c->SetText(count);
  }
}

void CatalogueSearch::Describe(engine::TypeInfo<CatalogueSearch>& t) {
  t.field("commands", &CatalogueSearch::commands)
      .field("searchBar", &CatalogueSearch::searchBar)
      .field("queryText", &CatalogueSearch::queryText)
      .field("hint", &CatalogueSearch::hint)
      .field("countText", &CatalogueSearch::countText)
      .field("keyboardPanel", &CatalogueSearch::keyboardPanel)
      .field("backButton", &CatalogueSearch::backButton)
      .field("maxCharacters", &CatalogueSearch::maxCharacters)
      .operation("OpenKeyboard", &CatalogueSearch::OpenKeyboard)
      .operation("CloseKeyboard", &CatalogueSearch::CloseKeyboard)
      .operation("TypeText", &CatalogueSearch::TypeText)
      .operation("Erase", &CatalogueSearch::Erase)
      .operation("Clear", &CatalogueSearch::Clear);
}

}  // namespace padshelf
