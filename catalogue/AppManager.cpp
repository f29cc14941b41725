// The catalogue commands and the list object's creation and destruction.
#include "catalogue/AppManager.h"

#include <string>

#include "catalogue/AppGamesBuilder.h"
#include "catalogue/CatalogueRules.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "lists/ListPopup.h"

namespace padshelf {

// ---- commands ----

void AppManager::ApplyOrder(TIPO_ORDEN orden) {
  // Commands only record the choice; a list already open is not touched, and the next
  // InstanciaPlantilla passes the values on.
  ordenTipo = orden;
  // An order command drops any category chosen before it. CategoriaAction followed by
  // OrdenPorNombreAZ therefore gives all games by name, not the action games.
  filtroCate = TIPO_CATE::Todos;
  // An order without a title of its own passes an empty text to SetTitle.
  SetTitle(LookUpOrderTitle(orden).value_or(""));
}

// Leaves ordenTipo alone, so a category can be combined with an order by choosing the order first:
// OrdenPorNombreAZ and then CategoriaAction gives the action games from A to Z.
void AppManager::ApplyCategory(TIPO_CATE categoria) {
  filtroCate = categoria;
  SetTitle(LookUpCategoryTitle(categoria));
}

// Both kinds of command set the title through here, so whichever ran last decides the text shown.
void AppManager::SetTitle(std::string_view titulo) { SetListTitle(tituloPop, titulo, "catalogue"); }

// Each command fixes one value, so it can be registered as an operation that takes no argument.
void AppManager::OrdenPorNombreAZ() { ApplyOrder(TIPO_ORDEN::NOMBRE_AZ); }
void AppManager::OrdenPorNombreZA() { ApplyOrder(TIPO_ORDEN::NOMBRE_ZA); }
void AppManager::OrdenPorPegiMenosMas() { ApplyOrder(TIPO_ORDEN::PEGI_MENOS_MAS); }
void AppManager::OrdenPorPegiMasMenos() { ApplyOrder(TIPO_ORDEN::PEGI_MAS_MENOS); }
void AppManager::OrdenPorValoracionMasMenos() { ApplyOrder(TIPO_ORDEN::VALORACION_MAS_MENOS); }
void AppManager::OrdenPorValoracionMenosMas() { ApplyOrder(TIPO_ORDEN::VALORACION_MENOS_MAS); }
// Sets the field directly because ApplyOrder would also reset the category and replace the title.
// After CategoriaPuzzle, this gives shuffled puzzle games.
void AppManager::Desordena() { ordenTipo = TIPO_ORDEN::NINGUNO; }

void AppManager::CategoriaTodos() { ApplyCategory(TIPO_CATE::Todos); }
void AppManager::CategoriaTodosVR() { ApplyCategory(TIPO_CATE::TodosVR); }
void AppManager::CategoriaTodosEmulators() { ApplyCategory(TIPO_CATE::TodosEmulators); }
void AppManager::CategoriaAction() { ApplyCategory(TIPO_CATE::Action); }
void AppManager::CategoriaAdventure() { ApplyCategory(TIPO_CATE::Adventure); }
void AppManager::CategoriaArcade() { ApplyCategory(TIPO_CATE::Arcade); }
void AppManager::CategoriaCasual() { ApplyCategory(TIPO_CATE::Casual); }
void AppManager::CategoriaRacing() { ApplyCategory(TIPO_CATE::Racing); }
void AppManager::CategoriaRolePlaying() { ApplyCategory(TIPO_CATE::RolePlaying); }
void AppManager::CategoriaSports() { ApplyCategory(TIPO_CATE::Sports); }
void AppManager::CategoriaStrategy() { ApplyCategory(TIPO_CATE::Strategy); }
void AppManager::CategoriaOthers() { ApplyCategory(TIPO_CATE::Others); }
void AppManager::CategoriaCard() { ApplyCategory(TIPO_CATE::Card); }
void AppManager::CategoriaPuzzle() { ApplyCategory(TIPO_CATE::Puzzle); }
void AppManager::CategoriaSimulation() { ApplyCategory(TIPO_CATE::Simulation); }

// ---- the list object ----

void AppManager::InstanciaPlantilla() {
  // The callback hands the view to the new builder before its Awake, which already reads
  // filtroCate and ordenTipo to pick the keys of the filter buttons. Setting them on the finished
  // copy would be too late for those keys.
  engine::GameObject* copia =
      OpenList<AppGamesBuilder>(*this, plantillaList, posPlantilla, pararMusica, musicaMenu, "plantillaList",
                                "catalogue", [this](AppGamesBuilder& builder) {
                                  // The values are copied into the builder, so later commands on
                                  // this object change the next list and not this one.
                                  builder.ordenTipo = ordenTipo;
                                  builder.filtroCate = filtroCate;
                                  // The builder reads its records through this reference; left
                                  // unset, it logs an error and its list stays empty.
                                  builder.plantillaContenido = plantillaContenido;
                                });
  // If no copy was made, the earlier reference is kept rather than overwritten with null.
  if (copia) plantillaMuestra = copia;
}

// Acts on the list that plantillaMuestra refers to, which is the copy from the last successful
// InstanciaPlantilla.
void AppManager::Reinicia() { CloseList(world(), plantillaMuestra, musicaMenu); }

// Every command is registered under its own name, so a new category or order command needs a line
// here as well as its one-line method. ApplyOrder, ApplyCategory and SetTitle are private helpers
// and are not registered.
void AppManager::Describe(engine::TypeInfo<AppManager>& t) {
  t.field("plantillaList", &AppManager::plantillaList)
      .field("posPlantilla", &AppManager::posPlantilla)
      .field("plantillaMuestra", &AppManager::plantillaMuestra)
      .field("tituloPop", &AppManager::tituloPop)
      .field("pararMusica", &AppManager::pararMusica)
      .field("musicaMenu", &AppManager::musicaMenu)
      .field("plantillaContenido", &AppManager::plantillaContenido)
      .field("filtroCate", &AppManager::filtroCate)
      .field("ordenTipo", &AppManager::ordenTipo)
      .operation("OrdenPorNombreAZ", &AppManager::OrdenPorNombreAZ)
      .operation("OrdenPorNombreZA", &AppManager::OrdenPorNombreZA)
      .operation("OrdenPorPegiMenosMas", &AppManager::OrdenPorPegiMenosMas)
      .operation("OrdenPorPegiMasMenos", &AppManager::OrdenPorPegiMasMenos)
      .operation("OrdenPorValoracionMasMenos", &AppManager::OrdenPorValoracionMasMenos)
      .operation("OrdenPorValoracionMenosMas", &AppManager::OrdenPorValoracionMenosMas)
      .operation("Desordena", &AppManager::Desordena)
      .operation("CategoriaTodos", &AppManager::CategoriaTodos)
      .operation("CategoriaTodosVR", &AppManager::CategoriaTodosVR)
      .operation("CategoriaTodosEmulators", &AppManager::CategoriaTodosEmulators)
      .operation("CategoriaAction", &AppManager::CategoriaAction)
      .operation("CategoriaAdventure", &AppManager::CategoriaAdventure)
      .operation("CategoriaArcade", &AppManager::CategoriaArcade)
      .operation("CategoriaCasual", &AppManager::CategoriaCasual)
      .operation("CategoriaRacing", &AppManager::CategoriaRacing)
      .operation("CategoriaRolePlaying", &AppManager::CategoriaRolePlaying)
      .operation("CategoriaSports", &AppManager::CategoriaSports)
      .operation("CategoriaStrategy", &AppManager::CategoriaStrategy)
      .operation("CategoriaOthers", &AppManager::CategoriaOthers)
      .operation("CategoriaCard", &AppManager::CategoriaCard)
      .operation("CategoriaPuzzle", &AppManager::CategoriaPuzzle)
      .operation("CategoriaSimulation", &AppManager::CategoriaSimulation)
      .operation("InstanciaPlantilla", &AppManager::InstanciaPlantilla)
      .operation("Reinicia", &AppManager::Reinicia);
}

}  // namespace padshelf
