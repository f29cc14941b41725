// A general visibility optimiser for one scrolling list, vertical or horizontal: half a second after
// its start it collects the list's entries, and from then on every frame it switches on the drawable
// parts of the entries inside the screen and switches off those of the entries outside it.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace padshelf {

class ScrollActivateElement;

class ScrollActivateManager : public engine::Component {
 public:
  enum class TIPO_ORIENTACION { VERTICAL = 0, HORIZONTAL = 1 };

  // Seconds between the start and the initial check.
  static constexpr float kCheckDelay = 0.5f;

  TIPO_ORIENTACION orientacion = TIPO_ORIENTACION::VERTICAL;
  engine::Ref<engine::GameObject> contenedorBotones;
  std::vector<engine::Ref<ScrollActivateElement>> botonesEnPantalla;
  float limiteSupScroll = 0;
  float limiteInfScroll = 0;
  float limiteLeftScroll = 0;   // the right-hand edge: the screen width
  float limiteRightScroll = 0;  // the left-hand edge: 0
  bool puedeOptimizar = false;
  int numeroBotones = 0;

  // Start: the initial check is scheduled.
  void Start() override;
  // Each frame, once the initial check has run: one pass in the list's direction.
  void Update() override;

  void IniciaComprobacion();
  void CompruebaJuegosLocales();
  void OptimizaScrollVertical();
  void OptimizaScrollHorizontal();

  static void Describe(engine::TypeInfo<ScrollActivateManager>& t);

 private:
  // One pass along one axis (0: x, 1: y) with the band [inferior, superior].
  void RunPass(int axis, float inferior, float superior);
};

void DescribeEnum(engine::EnumInfo<ScrollActivateManager::TIPO_ORIENTACION>& e);

}  // namespace padshelf
