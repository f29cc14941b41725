// The chosen chips of the catalogue pop-up; see CatalogueChoice.h.
#include "panels/CatalogueChoice.h"

#include <array>
#include <string_view>

#include "ads/BotonReward.h"
#include "catalogue/AppGamesBuilder.h"
#include "catalogue/AppManager.h"
#include "discover/CatalogueViews.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "panels/ChoiceMarks.h"

namespace padshelf {
namespace {

// In the order of TIPO_CATE and TIPO_ORDEN.
constexpr std::array<std::string_view, 15> kCategoryCommands = {
    "CategoriaTodos",       "CategoriaAction",         "CategoriaAdventure", "CategoriaArcade",
    "CategoriaCard",        "CategoriaCasual",         "CategoriaPuzzle",    "CategoriaRacing",
    "CategoriaRolePlaying", "CategoriaSimulation",     "CategoriaSports",    "CategoriaStrategy",
    "CategoriaTodosVR",     "CategoriaTodosEmulators", "CategoriaOthers"};
// Looked up by position: order 0 gives "Desordena" and order 2 "OrdenPorNombreZA". A new order
// needs its entry at the same place here, or the row marks the wrong chip without any error.
constexpr std::array<std::string_view, 7> kOrderCommands = {"Desordena",
                                                            "OrdenPorNombreAZ",
                                                            "OrdenPorNombreZA",
                                                            "OrdenPorPegiMasMenos",
                                                            "OrdenPorPegiMenosMas",
                                                            "OrdenPorValoracionMasMenos",
                                                            "OrdenPorValoracionMenosMas"};

// The name of the row's chip whose button calls `component`.`operation`, or "".
std::string ChipCalling(const ChoiceMarks& row, std::string_view component, std::string_view operation) {
  // An empty operation means that the row has no choice now, so no button is asked.
  if (operation.empty()) return {};
  for (engine::GameObject* chip : row.gameObject().children())
    if (auto* button = chip->GetComponent<engine::Button>();
        button && button->onClick.Calls(component, operation))
      return chip->name();
  // With no matching chip the result is the same as for no choice: the row loses its mark rather
  // than keeping an outdated one.
  return {};
}

// Puts the mark on the chip that calls the operation. The comparison is with the row's own
// `chosen`, not with a copy kept here, so a name written there by other code is replaced at the
// next call, while an unchanged choice costs no new pass over the sprites.
void ChooseIn(const engine::Ref<ChoiceMarks>& row, std::string_view component, std::string_view operation) {
  ChoiceMarks* r = row.get();
  if (!r) return;
  std::string chip = ChipCalling(*r, component, operation);
  if (chip != r->chosen) r->Choose(std::move(chip));
}

}  // namespace

// An index outside the table gives an empty string, which ends as no chip chosen: 1 gives
// "CategoriaAction", while -1 and 15 give "".
std::string CategoryCommand(int category) {
  return category >= 0 && category < static_cast<int>(kCategoryCommands.size())
             ? std::string(kCategoryCommands[static_cast<std::size_t>(category)])
             : std::string();
}

std::string OrderCommand(int order) {
  return order >= 0 && order < static_cast<int>(kOrderCommands.size())
             ? std::string(kOrderCommands[static_cast<std::size_t>(order)])
             : std::string();
}

void CatalogueChoice::Awake() { MarkPriceFilters(); }
// Repeats the attempt made at creation, for the case where the commands, the template or its
// filters could not be reached then.
void CatalogueChoice::OnEnable() { MarkPriceFilters(); }

// Works on the template, not on a live list: it finds the filters' common row through the builder,
// adds the marks there and appends a Choose call to each filter's unlock action.
void CatalogueChoice::MarkPriceFilters() {
  const AppManager* m = commands.get();
  AppGamesBuilder* builder =
      m && m->plantillaList ? m->plantillaList->GetComponentInChildren<AppGamesBuilder>(false) : nullptr;
  // The parent of the last filter that is set wins, so the filters are expected to share one
  // parent.
  engine::GameObject* row = nullptr;
  if (builder)
    for (const auto& filter : builder->botonesFiltro)
      if (filter) row = filter->gameObject().parent();
  // The marks on the row double as the sign that this work is done. Without this test each showing
  // would append one more Choose call to every filter.
  if (!row || row->GetComponent<ChoiceMarks>()) return;
  auto* marks = row->AddComponent<ChoiceMarks>();
  marks->chosenSprite = chosenSprite;
  const std::string all = "TODOS";  // a fresh list shows every entry
  for (const auto& filter : builder->botonesFiltro) {
    auto* reward = filter ? filter->GetComponent<BotonReward>() : nullptr;
    if (!reward) continue;
    const std::string& chip = filter->gameObject().name();
    // The starting mark goes to the filter whose action already asks for every entry, whatever its
    // object is called.
    if (reward->AccionBotonDesbloqueado.Calls("AppGamesBuilder", "FiltroJuegos", &all)) marks->chosen = chip;
    engine::Argument name;
    name.kind = engine::ArgKind::String;
    // Choose compares object names, so the argument is the chip's name and not the filter value it
    // applies.
    name.s = chip;
    // The target lies inside the template, so each copy's action tells its own row.
    reward->AccionBotonDesbloqueado.calls.push_back(
        {engine::Ref<engine::GameObject>(row), "ChoiceMarks", "Choose", std::move(name)});
  }
}

// Recomputes all three rows from the current state, so a change made by any route shows without a
// notification.
void CatalogueChoice::Update() {
  const AppManager* m = commands.get();
  if (!m) return;
  const CatalogueViews* v = views.get();
  const char* view = v ? v->UpViewOperation() : nullptr;
  ChooseIn(viewRow, "CatalogueViews", view ? view : "");
  ChooseIn(categories, "AppManager", view ? std::string() : CategoryCommand(static_cast<int>(m->filtroCate)));
  // A view must be up before its order is asked about; `view` is non-null only when `v` is, which
  // guards the call.
  const bool ownOrder = view && v->KeepsOwnOrder();
  ChooseIn(orders, "AppManager", ownOrder ? std::string() : OrderCommand(static_cast<int>(m->ordenTipo)));
}

void CatalogueChoice::Describe(engine::TypeInfo<CatalogueChoice>& t) {
  t.field("commands", &CatalogueChoice::commands)
      .field("views", &CatalogueChoice::views)
      .field("categories", &CatalogueChoice::categories)
      .field("orders", &CatalogueChoice::orders)
      .field("viewRow", &CatalogueChoice::viewRow)
      .field("chosenSprite", &CatalogueChoice::chosenSprite);
}

}  // namespace padshelf
