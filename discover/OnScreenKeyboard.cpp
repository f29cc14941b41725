// The on-screen keyboard: keys made once from the template, relabelled per layout.
#include "discover/OnScreenKeyboard.h"

#include <algorithm>
#include <string_view>

#include "discover/CatalogueSearch.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localisation/Languages.h"

namespace padshelf {

namespace {

// Turns the layout strings into labelled keys and sends each press to the search. Awake makes one
// key per character of the longest layout; ShowLayout then reuses those keys, relabelling the ones
// in use and hiding the rest. A key's listener holds only its position, and Press looks that up in
// the characters of the current layout, so changing layout needs no new listeners.
constexpr std::size_t kMaxKeys = 128;  // a layout longer than this is cut (a scene error)

std::vector<std::string> SplitCharacters(std::string_view utf8) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < utf8.size() && out.size() < kMaxKeys) {
    // The first byte is taken whatever it is and continuation bytes (10xxxxxx) join it, so the
    // loop moves on even over malformed text. "Ω" is two bytes and becomes one key.
    std::size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    std::string c(utf8.substr(i, n));
    // Spaces in a layout string make no key and don't count towards the cap; Space() types that
    // character.
    if (c != " ") out.push_back(std::move(c));
    i += n;
  }
  return out;
}

bool ListsName(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    // The comparison is exact, with no trimming: in "a, b" the second name is " b".
    if (list.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

void OnScreenKeyboard::Awake() {
  engine::GameObject* parent = keys.get();
  engine::GameObject* model = keyTemplate.get();
  if (!parent || !model) {
    engine::Log::Error(
        "discover: the on-screen keyboard " + gameObject().Path() +
        " lacks its keys grid or key template, so it has no character keys; set both in the scene");
    return;
  }
  std::size_t most = 0;
  // Sizes come from the split characters, not the string lengths, as spaces and multi-byte
  // characters would give too many keys.
  for (const std::string& layout : layouts) most = std::max(most, SplitCharacters(layout).size());
  model->SetActive(false);
  for (std::size_t i = 0; i < most; ++i) {
    engine::GameObject* copy = world().Instantiate(*model, parent);
    copy->SetName("Key");
    auto* button = copy->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener([this, i] { Press(i); });
    keys_.push_back({copy, copy->GetComponentInChildren<engine::Text>(true)});
  }
  ShowLayout();
}

void OnScreenKeyboard::OnEnable() {
  const std::string language =
      localisation::StoredLanguage(world(), localisation::LanguageKey(std::string()));
  int chosen = 0;
  // There is no break, so the last layout that lists the language wins; with no match the first
  // layout is used.
  for (std::size_t i = 0; i < layoutLanguages.size() && i < layouts.size(); ++i)
    if (ListsName(layoutLanguages[i], language)) chosen = static_cast<int>(i);
  // The second test covers an Awake that returned early and never showed a layout.
  if (chosen != layoutIndex || characters_.empty()) {
    layoutIndex = chosen;
    ShowLayout();
  }
}

void OnScreenKeyboard::NextLayout() {
  if (layouts.empty()) return;
  // Clamping comes first because the index may be set from outside: with 4 layouts, 9 becomes 3
  // and then wraps to 0.
  layoutIndex = (std::clamp(layoutIndex, 0, static_cast<int>(layouts.size()) - 1) + 1) %
                static_cast<int>(layouts.size());
  ShowLayout();
}

void OnScreenKeyboard::Space() {
  if (CatalogueSearch* s = search.get()) s->TypeText(" ");
}

void OnScreenKeyboard::ShowLayout() {
  if (layouts.empty()) return;
  const int count = static_cast<int>(layouts.size());
  layoutIndex = std::clamp(layoutIndex, 0, count - 1);
  characters_ = SplitCharacters(layouts[static_cast<std::size_t>(layoutIndex)]);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    engine::GameObject* o = keys_[i].object.get();
    if (!o) continue;
    const bool used = i < characters_.size();
    if (used)
      if (engine::Text* t = keys_[i].label.get()) t->SetText(characters_[i]);
    if (o->activeSelf() != used) o->SetActive(used);
  }
  // The label announces where the key leads: on the last of 4 layouts it shows name 0.
  const auto next = static_cast<std::size_t>((layoutIndex + 1) % count);
  if (engine::Text* l = layoutLabel.get(); l && next < layoutNames.size()) l->SetText(layoutNames[next]);
}

void OnScreenKeyboard::Press(std::size_t key) {
  if (key >= characters_.size()) return;
  if (CatalogueSearch* s = search.get()) s->TypeText(characters_[key]);
}

void OnScreenKeyboard::Describe(engine::TypeInfo<OnScreenKeyboard>& t) {
  t.field("search", &OnScreenKeyboard::search)
      .field("keys", &OnScreenKeyboard::keys)
      .field("keyTemplate", &OnScreenKeyboard::keyTemplate)
      .field("layoutLabel", &OnScreenKeyboard::layoutLabel)
      .field("layouts", &OnScreenKeyboard::layouts)
      .field("layoutNames", &OnScreenKeyboard::layoutNames)
      .field("layoutLanguages", &OnScreenKeyboard::layoutLanguages)
      .field("layoutIndex", &OnScreenKeyboard::layoutIndex)
      .operation("NextLayout", &OnScreenKeyboard::NextLayout)
      .operation("Space", &OnScreenKeyboard::Space);
}

}  // namespace padshelf
