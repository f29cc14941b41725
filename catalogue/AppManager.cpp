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

void AppManager::Orden(TIPO_ORDEN orden, std::string_view titulo) {
  ordenTipo = orden;
  filtroCate = TIPO_CATE::Todos;
  Titulo(titulo);
}

void AppManager::Categoria(TIPO_CATE categoria) {
  filtroCate = categoria;
  Titulo(TituloCategoria(categoria));
}

void AppManager::Titulo(std::string_view titulo) { PonTituloLista(tituloPop, titulo, "catalogue"); }

void AppManager::OrdenPorNombreAZ() { Orden(TIPO_ORDEN::NOMBRE_AZ, kTituloNombreAZ); }
void AppManager::OrdenPorNombreZA() { Orden(TIPO_ORDEN::NOMBRE_ZA, kTituloNombreZA); }
void AppManager::OrdenPorPegiMenosMas() { Orden(TIPO_ORDEN::PEGI_MENOS_MAS, kTituloPegiMenosMas); }
void AppManager::OrdenPorPegiMasMenos() { Orden(TIPO_ORDEN::PEGI_MAS_MENOS, kTituloPegiMasMenos); }
void AppManager::OrdenPorValoracionMasMenos() {
  Orden(TIPO_ORDEN::VALORACION_MAS_MENOS, kTituloValoracionMasMenos);
}
void AppManager::OrdenPorValoracionMenosMas() {
  Orden(TIPO_ORDEN::VALORACION_MENOS_MAS, kTituloValoracionMenosMas);
}
void AppManager::Desordena() { ordenTipo = TIPO_ORDEN::NINGUNO; }

void AppManager::CategoriaTodos() { Categoria(TIPO_CATE::Todos); }
void AppManager::CategoriaTodosVR() { Categoria(TIPO_CATE::TodosVR); }
void AppManager::CategoriaTodosEmulators() { Categoria(TIPO_CATE::TodosEmulators); }
void AppManager::CategoriaAction() { Categoria(TIPO_CATE::Action); }
void AppManager::CategoriaAdventure() { Categoria(TIPO_CATE::Adventure); }
void AppManager::CategoriaArcade() { Categoria(TIPO_CATE::Arcade); }
void AppManager::CategoriaCasual() { Categoria(TIPO_CATE::Casual); }
void AppManager::CategoriaRacing() { Categoria(TIPO_CATE::Racing); }
void AppManager::CategoriaRolePlaying() { Categoria(TIPO_CATE::RolePlaying); }
void AppManager::CategoriaSports() { Categoria(TIPO_CATE::Sports); }
void AppManager::CategoriaStrategy() { Categoria(TIPO_CATE::Strategy); }
void AppManager::CategoriaOthers() { Categoria(TIPO_CATE::Others); }
void AppManager::CategoriaCard() { Categoria(TIPO_CATE::Card); }
void AppManager::CategoriaPuzzle() { Categoria(TIPO_CATE::Puzzle); }
void AppManager::CategoriaSimulation() { Categoria(TIPO_CATE::Simulation); }

// ---- the list object ----

void AppManager::InstanciaPlantilla() {
  engine::GameObject* copia =
      AbreLista<AppGamesBuilder>(*this, plantillaList, posPlantilla, pararMusica, musicaMenu, "plantillaList",
                                 "catalogue", [this](AppGamesBuilder& builder) {
                                   builder.ordenTipo = ordenTipo;
                                   builder.filtroCate = filtroCate;
                                   builder.plantillaContenido = plantillaContenido;
                                 });
  if (copia) plantillaMuestra = copia;
}

void AppManager::Reinicia() { CierraLista(world(), plantillaMuestra, musicaMenu); }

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
