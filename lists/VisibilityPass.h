// The visibility pass of the scrolling lists (catalogue, videos, more games): each frame every entry
// whose pivot lies outside the screen's vertical band has its drawing, its clicks and its inner
// objects switched off, and every entry inside has them switched on. Entries stay where they are.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace padshelf {

// What the pass needs of an entry: its inside-the-band flag, the two switches and its rectangle.
template <class E>
concept VisibleEntry = requires(E& e) {
  { e.enPantalla } -> std::convertible_to<bool>;
  e.ActivaElementos();
  e.DesactivaElementos();
  e.rect().computed();
};

// What the last pass over a list saw. A pass over the same entries when nothing in the world has
// moved, been shown, hidden, enabled or disabled since would switch nothing, so it is skipped. Changes
// marked inner (World::NoteInnerChanges) are left out of the count.
struct VisibilityPassMemo {
  unsigned long long stamp = 0;
  const void* entries = nullptr;
  std::size_t count = 0;
  unsigned long long shown = 0;  // the world's shownStamp() after the pass
};

// Switches every entry of `entries` (absent ones skipped) by where its pivot lies along `axis` (0: x,
// 1: y) in world pixels: outside [inferior, superior] its DesactivaElementos runs and `enPantalla`
// becomes false, inside (a bound included) ActivaElementos and true. The layout must be current. With
// `movedOnly` (nothing was shown, hidden, enabled or disabled since the last pass switched every
// entry) only the entries that entered or left the band are switched.
template <VisibleEntry E>
void SwitchByBand(const std::vector<engine::Ref<E>>& entries, int axis, float inferior, float superior,
                  bool movedOnly = false) {
  const float span = superior - inferior;
  for (const engine::Ref<E>& ref : entries) {
    E* entry = ref.get();
    if (!entry) continue;
    const engine::RectTransform& rect = entry->rect();
    const engine::Rect r = rect.computed();
    const float at = axis == 0 ? r.x + rect.pivot().x * r.width : r.y + rect.pivot().y * r.height;
    // Entries that hold downloaded pictures hear how far they are, in lengths of the band.
    if constexpr (requires { entry->NoteBandDistance(0.0f); }) {
      const float outside = at > superior ? at - superior : at < inferior ? inferior - at : 0.0f;
      entry->NoteBandDistance(span > 0 ? outside / span : 0.0f);
    }
    const bool inside = !(at > superior || at < inferior);
    if (movedOnly && inside == static_cast<bool>(entry->enPantalla)) continue;
    if (!inside) {
      entry->DesactivaElementos();
      entry->enPantalla = false;
    } else {
      entry->ActivaElementos();
      entry->enPantalla = true;
    }
  }
}

// One pass over `entries`, shown or hidden, in order; y is the world height of an entry's pivot.
// The band is refreshed first: `limiteSup` becomes the screen height in pixels and `limiteInf` 0; a
// pivot on a bound is inside. Every entry is switched every time, except that with a memo a pass that
// would change nothing is skipped, and a pass after moves alone switches only what entered or left
// the band.
template <VisibleEntry E>
void RunVisibilityPass(engine::World& world, const std::vector<engine::Ref<E>>& entries, float& limiteSup,
                       float& limiteInf, VisibilityPassMemo* memo = nullptr) {
  const float top = static_cast<float>(world.screenHeight());
  const unsigned long long stamp = world.changeStamp() - world.innerChanges();
  if (memo && memo->stamp == stamp && memo->entries == entries.data() && memo->count == entries.size() &&
      limiteSup == top && limiteInf == 0)
    return;
  const bool movedOnly = memo && memo->shown == world.shownStamp() && memo->entries == entries.data() &&
                         memo->count == entries.size() && limiteSup == top && limiteInf == 0;
  limiteSup = top;
  limiteInf = 0;
  // One layout update for the whole pass; the switches below move no entry, so each entry's
  // computed rectangle stays current and is read as it is.
  world.UpdateLayout();
  SwitchByBand(entries, 1, limiteInf, limiteSup, movedOnly);
  if (memo)
    *memo = {world.changeStamp() - world.innerChanges(), entries.data(), entries.size(), world.shownStamp()};
}

// A list's visibility pass with the memo of its last run, so that a pass that would switch nothing is
// skipped. Each scrolling list's builder holds one and runs it from its OptimizaScroll.
class VisibilityPass {
 public:
  template <VisibleEntry E>
  void Run(engine::World& world, const std::vector<engine::Ref<E>>& entries, float& limiteSup,
           float& limiteInf) {
    RunVisibilityPass(world, entries, limiteSup, limiteInf, &memo_);
  }

 private:
  VisibilityPassMemo memo_;
};

// The switch an entry's ActivaElementos / DesactivaElementos performs: its own image and button
// (either may be absent) enabled or disabled, and every object of `objetosOcultar` shown or hidden.
inline void SwitchEntryElements(engine::Image* image, engine::Button* button,
                                const std::vector<engine::Ref<engine::GameObject>>& objetosOcultar, bool on) {
  if (image) image->SetEnabled(on);
  if (button) button->SetEnabled(on);
  for (const auto& object : objetosOcultar) engine::Show(object, on);
}

}  // namespace padshelf
