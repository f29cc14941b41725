// One entry watched by a ScrollActivateManager: the extra parts switched with it, and its pivot,
// moved every frame to the side of the entry that faces the middle of the screen.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "list_visibility/ScrollActivateManager.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace padshelf {

class ScrollActivateElement : public engine::Component {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  ScrollActivateManager::TIPO_ORIENTACION orientacion = ScrollActivateManager::TIPO_ORIENTACION::VERTICAL;
  bool empieza = false;
  bool enPantalla = false;
  std::vector<ObjectRef> objetosOcultar;
  float anchoBoton = 0;
  float altoBoton = 0;
  float pivotX = 0;
  float pivotY = 0;
  bool pivotEnMinHorizontal = false;
  bool pivotEnMaxHorizontal = false;
  bool pivotEnMinVertical = false;
  bool pivotEnMaxVertical = false;
  engine::Vector3 chivatoPosicion{};
  bool verPosition = false;
  float altoPantalla = 0;
  float anchoPantalla = 0;
  float minPantallaAncho = 0;
  float maxPantallaAncho = 0;
  float medioPantallaAncho = 0;
  float minPantallaAlto = 0;
  float maxPantallaAlto = 0;
  float medioPantallaAlto = 0;
  engine::Ref<ScrollActivateManager> managerScroll;

  // Creation: finds the optional image and button of the entry's own object.
  void Awake() override;
  // Start: the rectangle's width and height are recorded.
  void Start() override;
  // Each frame: the debug position, then the pivot update once the initial placement has run.
  void Update() override;

  void CompruebaPivots();
  void CambioPivotVertical();
  void CambioPivotHorizontal();
  void ActivaElementos();
  void DesactivaElementos();

  static void Describe(engine::TypeInfo<ScrollActivateElement>& t);

 private:
  void ReadPivotAndScreen();
  void PlacePivot(float x, float y);

  engine::Ref<engine::Image> ownImage_;
  engine::Ref<engine::Button> ownButton_;
};

}  // namespace padshelf
