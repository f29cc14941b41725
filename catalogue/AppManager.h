// The catalogue commands on a list pop-up: category and order commands that record the next view and
// set the pop-up's title, InstanciaPlantilla that creates a fresh list from the list template and
// fits it into the pop-up, and Reinicia that destroys it again.
#pragma once

#include <string_view>

#include "catalogue/CatalogueEnums.h"
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace padshelf {

class AppManager : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  ObjectRef plantillaList;
  ObjectRef posPlantilla;
  ObjectRef plantillaMuestra;           // the live list of the last InstanciaPlantilla
  engine::Ref<engine::Text> tituloPop;  // carries a CambiaIdioma
  bool pararMusica = false;
  bool musicaMenu = false;
  ObjectRef plantillaContenido;
  TIPO_CATE filtroCate = TIPO_CATE::Todos;
  TIPO_ORDEN ordenTipo = TIPO_ORDEN::NINGUNO;

  // Orders: each returns to the category of all games.
  void OrdenPorNombreAZ();
  void OrdenPorNombreZA();
  void OrdenPorPegiMenosMas();
  void OrdenPorPegiMasMenos();
  void OrdenPorValoracionMasMenos();
  void OrdenPorValoracionMenosMas();
  // Shuffle: the category and the title stay.
  void Desordena();
  // Categories: each keeps the current order.
  void CategoriaTodos();
  void CategoriaTodosVR();
  void CategoriaTodosEmulators();
  void CategoriaAction();
  void CategoriaAdventure();
  void CategoriaArcade();
  void CategoriaCasual();
  void CategoriaRacing();
  void CategoriaRolePlaying();
  void CategoriaSports();
  void CategoriaStrategy();
  void CategoriaOthers();
  void CategoriaCard();
  void CategoriaPuzzle();
  void CategoriaSimulation();

  // Music and button sound, then a copy of the list template (its builder given the view and the
  // record holder first) placed into posPlantilla.
  void InstanciaPlantilla();
  // Destroys the live list at once; back to the menu music unless musicaMenu.
  void Reinicia();

  static void Describe(engine::TypeInfo<AppManager>& t);

 private:
  void ApplyOrder(TIPO_ORDEN orden);
  void ApplyCategory(TIPO_CATE categoria);
  void SetTitle(std::string_view titulo);
};

}  // namespace padshelf
