// Pieces the list builders share (catalogue, videos, more games): the entry count rule and its label,
// copying the entry template, the stable reorder and the shuffle of the entries, and the reward-gated
// filter buttons' stored keys.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/Random.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace padshelf {

// A size as an int count, saturated.
inline int ClampCount(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

// The count step: with the remote configuration present `cuenta` becomes `conRemoto`; without it and
// offline it becomes `sinRed`, but only while the list's build is pending; otherwise it stays.
void ApplyCount(int conRemoto, int sinRed, bool pendiente, int& cuenta);
// The count label, when there is one, shows `cuenta`.
void ShowCount(const engine::Ref<engine::Text>& label, int cuenta);

// A copy of the entry template under the builder's own object, at the builder's position, without
// rotation, and its entry component (on the copy or below it). Without one the first miss is logged.
template <class E>
E* CopyEntry(engine::Component& builder, engine::GameObject& plantilla, bool& avisado,
             std::string_view subsystem, std::string_view tipo) {
  engine::GameObject* copy =
      builder.world().Instantiate(plantilla, &builder.gameObject(), builder.rect().position());
  E* entry = copy->GetComponent<E>();
  if (!entry) entry = copy->GetComponentInChildren<E>(true);
  if (!entry && !avisado) {
    avisado = true;
    engine::Log::Error(std::string(subsystem) + ": the entry template " + plantilla.name() + " carries no " +
                       std::string(tipo) + ", so its copies show nothing; fix the list template");
  }
  return entry;
}

// Moves each entry, in the order given (indices into `entradas`), to the sibling position equal to
// its place in that order.
template <class E>
void PlaceInOrder(const std::vector<E*>& entradas, const std::vector<std::size_t>& orden) {
  for (std::size_t i = 0; i < orden.size(); ++i) {
    engine::GameObject& o = entradas[orden[i]]->gameObject();
    const int index = ClampCount(i);
    // Moving an object to the place it already has changes nothing; skip the search for it.
    if (o.parent() && o.parent()->GetChild(index) == &o) continue;
    o.SetSiblingIndex(index);
  }
}

// The shuffle: each entry in turn goes to a sibling position drawn from 0 to n - 1. A random
// arrangement, not a uniform permutation.
template <class E>
void ShuffleEntries(engine::Component& builder, const std::vector<engine::Ref<E>>& entradas, int n,
                    std::string_view subsystem) {
  auto* random = builder.world().Service<platform::Random>();
  if (!random) {
    engine::Log::Error(std::string(subsystem) + ": no random source is provided, so list " +
                       builder.gameObject().Path() +
                       " keeps its build order instead of a shuffle (the host must provide one)");
    return;
  }
  for (const auto& ref : entradas)
    if (E* e = ref.get()) e->gameObject().SetSiblingIndex(random->Range(0, n));
}

// Hides every filter button.
void HideFilterButtons(const std::vector<engine::Ref<engine::Button>>& botones);
// Gives each filter button's reward-gated component the key "<button's object name>_<keySuma>", then
// shows every filter button again.
void GiveFilterButtonKeys(const std::vector<engine::Ref<engine::Button>>& botones, const std::string& keySuma,
                          std::string_view subsystem);

}  // namespace padshelf
