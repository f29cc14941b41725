// Shows which category, order and view the catalogue pop-up's list is in, on the pop-up's rows of
// chips (each a ChoiceMarks): the chip whose button calls the command of the current choice is the
// chosen one. Inside a view no category is chosen; inside Recently opened no order is, until one is
// chosen there. Reads the commands (AppManager) and the views (CatalogueViews); changes neither. At
// creation it gives the list template's price filters their marks: a ChoiceMarks on their row (the
// "TODOS" filter chosen) that each filter's unlock action tells, so every list carries its own.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
struct Sprite;
}

namespace padshelf {

class AppManager;
class CatalogueViews;
class ChoiceMarks;

class CatalogueChoice : public engine::Component {
 public:
  engine::Ref<AppManager> commands;
  engine::Ref<CatalogueViews> views;
  engine::Ref<ChoiceMarks> categories;
  engine::Ref<ChoiceMarks> orders;
  engine::Ref<ChoiceMarks> viewRow;
  std::shared_ptr<engine::Sprite> chosenSprite;  // the chosen price filter's look

  // Creation and each showing: the template's price filters get their marks, once.
  void Awake() override;
  void OnEnable() override;
  // Each frame: each row's chosen chip follows the commands and the view.
  void Update() override;

  static void Describe(engine::TypeInfo<CatalogueChoice>& t);

 private:
  void MarkPriceFilters();
};

// The operation of the commands that gives each choice ("CategoriaAction", "OrdenPorNombreZA",
// "Desordena").
std::string CategoryCommand(int category);
std::string OrderCommand(int order);

}  // namespace padshelf
