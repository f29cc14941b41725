// The chosen chip of a row; see ChoiceMarks.h.
#include "panels/ChoiceMarks.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace padshelf {

void ChoiceMarks::Choose(std::string name) {
  chosen = std::move(name);
  Apply();
}

// A showing may follow changes made while the row was hidden, so the sprites are set again even
// when the name is the same.
void ChoiceMarks::OnEnable() {
  applied_ = false;
  Apply();
}

void ChoiceMarks::Update() {
  if (!applied_ || shown_ != chosen) Apply();
}

void ChoiceMarks::Apply() {
  // Must happen before the first sprite is replaced, or the chosen look would be stored as a
  // chip's own. Chips added to the row later are not picked up.
  if (!measured_) {
    // Each chip's own sprite, read once, is what it goes back to.
    for (engine::GameObject* chip : gameObject().children()) {
      auto* button = chip->GetComponent<engine::Button>();
      auto* image = button ? button->targetGraphic.get() : nullptr;
      if (image) ownSprites_.emplace_back(engine::Ref<engine::Image>(image), image->sprite);
    }
    measured_ = true;
  }
  for (auto& [image, own] : ownSprites_) {
    engine::Image* i = image.get();
    if (!i) continue;
    // The empty name is tested apart so that an unnamed chip is not taken for the chosen one.
    const bool isChosen = !chosen.empty() && i->gameObject().name() == chosen;
    i->sprite = isChosen && chosenSprite ? chosenSprite : own;
  }
  shown_ = chosen;
  applied_ = true;
}

void ChoiceMarks::Describe(engine::TypeInfo<ChoiceMarks>& t) {
  t.field("chosenSprite", &ChoiceMarks::chosenSprite)
      .field("chosen", &ChoiceMarks::chosen)
      .operation("Choose", &ChoiceMarks::Choose);
}

}  // namespace padshelf
