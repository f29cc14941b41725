// Jump by letter: the top entry of the view, the next or previous initial, the scroll and the badge.
#include "discover/LetterJump.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/AppGame.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "catalogue/RecordView.h"
#include "discover/SearchText.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace padshelf {

namespace {

constexpr int kMaxJumpsPerFrame = 64;

// A shown object whose picture takes the pointer over the whole canvas: a screen or pop-up in front.
bool CoversCanvas(const engine::GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  const auto* image = o.GetComponent<engine::Image>();
  if (!image || !image->enabled() || !image->raycastTarget) return false;
  const engine::Rect r = o.rect().worldRect();
  const engine::Rect canvas = o.world().canvasRect();
  constexpr float slack = 0.5f;
  return r.x <= canvas.x + slack && r.y <= canvas.y + slack && r.xMax() >= canvas.xMax() - slack &&
         r.yMax() >= canvas.yMax() - slack;
}

// Whether something drawn after `popup` covers it: a later sibling, or a later root or one of its
// children (the ad service's overlay).
bool CoveredInFront(const engine::GameObject& popup) {
  const engine::GameObject* root = &popup;
  while (root->parent()) root = root->parent();
  if (const engine::GameObject* parent = popup.parent()) {
    bool after = false;
    for (const engine::GameObject* c : parent->children()) {
      if (after && CoversCanvas(*c)) return true;
      after = after || c == &popup;
    }
  }
  bool after = false;
  for (const engine::GameObject* r : popup.world().roots()) {
    if (after) {
      if (CoversCanvas(*r)) return true;
      for (const engine::GameObject* c : r->children())
        if (CoversCanvas(*c)) return true;
    }
    after = after || r == root;
  }
  return false;
}

}  // namespace

AppGamesBuilder* LetterJump::SortedBuilder() const {
  if (blockedBy && blockedBy->activeInHierarchy()) return nullptr;
  const AppManager* m = commands.get();
  if (m && CoveredInFront(m->gameObject())) return nullptr;  // a pop-up in front takes the shoulders
  engine::GameObject* list = m ? m->plantillaMuestra.get() : nullptr;
  AppGamesBuilder* b = list ? list->GetComponentInChildren<AppGamesBuilder>(false) : nullptr;
  if (!b || b->start) return nullptr;
  // A view in an order of its own (recently opened) is not in name order, whatever the chosen sort.
  if (b->recordView && b->recordView->KeepsOwnOrder()) return nullptr;
  return b->ordenTipo == TIPO_ORDEN::NOMBRE_AZ || b->ordenTipo == TIPO_ORDEN::NOMBRE_ZA ? b : nullptr;
}

void LetterJump::Update() {
  AppGamesBuilder* b = SortedBuilder();
  if (b != builder_.get()) {
    builder_ = b;
    initials_.clear();
  }
  if (b && !claimed_) world().ClaimInput(engine::InputClaim::Shoulders, *this);
  if (!b && claimed_) world().ReleaseInput(engine::InputClaim::Shoulders, *this);
  claimed_ = b != nullptr;
  if (!b) return;
  const int steps = std::clamp(world().input().shoulderSteps, -kMaxJumpsPerFrame, kMaxJumpsPerFrame);
  for (int i = 0; i < std::abs(steps); ++i) Jump(steps > 0 ? 1 : -1);
}

void LetterJump::OnDisable() {
  world().ReleaseInput(engine::InputClaim::Shoulders, *this);
  claimed_ = false;
  builder_.Reset();
  initials_.clear();
}

const std::string& LetterJump::InitialOf(const AppGame& entry) {
  auto [it, added] = initials_.try_emplace(&entry);
  if (added) it->second = discover::InitialOf(entry.game_name);
  return it->second;
}

void LetterJump::Jump(int direction) {
  AppGamesBuilder* b = builder_.get();
  engine::GameObject* scrollObject = b ? b->scrollRectPadre.get() : nullptr;
  auto* scroll = scrollObject ? scrollObject->GetComponent<engine::ScrollRect>() : nullptr;
  if (!scroll || !scroll->content) return;
  world().UpdateLayout();
  // The shown entries in list order (the order the sort gave the siblings).
  const std::vector<AppGame*> entries = b->gameObject().GetComponentsInChildren<AppGame>(false);
  if (entries.empty()) return;
  const engine::Rect view = scroll->viewRect();
  // The entry at the top of the view: the first one whose top is not above the view's top.
  std::size_t at = entries.size() - 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i]->rect().worldRect().yMax() <= view.yMax() + 0.5f) {
      at = i;
      break;
    }
  }
  auto same = [&](std::size_t i, std::size_t j) {
    return discover::SameLetter(InitialOf(*entries[i]), InitialOf(*entries[j]));
  };
  std::size_t target = at;
  if (direction > 0) {
    while (target + 1 < entries.size() && same(target + 1, at)) ++target;
    if (target + 1 >= entries.size()) return;  // already in the last group
    ++target;
  } else {
    std::size_t start = at;
    while (start > 0 && same(start - 1, at)) --start;
    target = start;
    if (start == at && start > 0) {
      // At the start of a group already: the start of the group before it.
      target = start - 1;
      while (target > 0 && same(target - 1, start - 1)) --target;
    }
  }
  // Scroll so that the target's top meets the view's top, as far as the content allows.
  const engine::Rect r = entries[target]->rect().worldRect();
  const engine::Rect content = scroll->content->rect().worldRect();
  float move = view.yMax() - r.yMax();
  move = std::min(move, std::max(0.0f, view.y - content.y));
  move = std::max(move, -std::max(0.0f, content.yMax() - view.yMax()));
  scroll->StopMovement();
  if (move != 0) scroll->ScrollBy({0, move});
  world().RequestFocus(entries[target]->gameObject());
  if (engine::Text* t = letterText.get()) t->SetText(InitialOf(*entries[target]));
  engine::Show(letterBadge, true);
  CancelInvoke();
  Invoke(&LetterJump::HideLetter, letterSeconds);
}

void LetterJump::HideLetter() { engine::Show(letterBadge, false); }

void LetterJump::Describe(engine::TypeInfo<LetterJump>& t) {
  t.field("commands", &LetterJump::commands)
      .field("letterBadge", &LetterJump::letterBadge)
      .field("letterText", &LetterJump::letterText)
      .field("letterSeconds", &LetterJump::letterSeconds)
      .field("blockedBy", &LetterJump::blockedBy)
      .operation("Jump", &LetterJump::Jump)
      .operation("HideLetter", &LetterJump::HideLetter);
}

}  // namespace padshelf
