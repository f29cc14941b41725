// The look of the chosen chip in a row of buttons (the catalogue's categories, orders, views and price
// filters): the chosen one takes another sprite, the others keep their own. A look only: the buttons'
// calls stay as they are. CatalogueChoice chooses for the pop-up's rows; the price filters' unlock
// actions call Choose.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace padshelf {

class ChoiceMarks : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> chosenSprite;
  std::string chosen;  // the object name of the chosen chip among the row's children; empty: none

  void Choose(std::string name);

  // Creation and each showing: the row shows the current choice.
  void OnEnable() override;
  // Each frame: a choice written since (by the scene or the automation) shows.
  void Update() override;

  static void Describe(engine::TypeInfo<ChoiceMarks>& t);

 private:
  void Apply();

  std::vector<std::pair<engine::Ref<engine::Image>, std::shared_ptr<engine::Sprite>>> ownSprites_;
  bool measured_ = false;
  std::string shown_;
  bool applied_ = false;
};

}  // namespace padshelf
