// The scroll visibility manager: initial check, then one pass per frame.
#include "list_visibility/ScrollActivateManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "list_visibility/ScrollActivateElement.h"
#include "lists/VisibilityPass.h"

namespace padshelf {

// Half a second after the start, this code gathers a list's entries, and then on every frame it
// passes them to SwitchByBand with a band running from zero to the screen's height or width.
// IniciaComprobacion schedules CompruebaJuegosLocales, which fills botonesEnPantalla, prepares
// each entry and finally sets puedeOptimizar. Until then Update does nothing. Afterwards Update
// picks one pass by orientacion, and both passes end in RunPass, which updates the layout before
// the switching reads it.
void DescribeEnum(engine::EnumInfo<ScrollActivateManager::TIPO_ORIENTACION>& e) {
  e.name("ScrollActivateManager.TIPO_ORIENTACION")
      .value("VERTICAL", ScrollActivateManager::TIPO_ORIENTACION::VERTICAL)
      .value("HORIZONTAL", ScrollActivateManager::TIPO_ORIENTACION::HORIZONTAL);
}

void ScrollActivateManager::Start() { IniciaComprobacion(); }

void ScrollActivateManager::Update() {
  if (!puedeOptimizar) return;
  if (orientacion == TIPO_ORIENTACION::HORIZONTAL)
    OptimizaScrollHorizontal();
  else if (orientacion == TIPO_ORIENTACION::VERTICAL)
    OptimizaScrollVertical();
}

void ScrollActivateManager::IniciaComprobacion() {
  Invoke(&ScrollActivateManager::CompruebaJuegosLocales, kCheckDelay);
}

void ScrollActivateManager::CompruebaJuegosLocales() {
  // A list that already holds references is kept as it is, so running the check again adds no
  // duplicates, but it collects no later entries either.
  if (botonesEnPantalla.empty() && contenedorBotones) {
    for (ScrollActivateElement* e : contenedorBotones->GetComponentsInChildren<ScrollActivateElement>(false))
      botonesEnPantalla.emplace_back(e);
  }
  for (const auto& ref : botonesEnPantalla) {
    ScrollActivateElement* e = ref.get();
    // Empty references are skipped here, yet they still count in numeroBotones.
    if (!e) continue;
    // The manager and the direction are written first, so both are in place when CompruebaPivots
    // runs.
    e->managerScroll = this;
    e->orientacion = orientacion;
    e->CompruebaPivots();
  }
  numeroBotones = static_cast<int>(std::min<std::size_t>(botonesEnPantalla.size(), INT32_MAX));
  // Set last, because this flag opens Update to the passes.
  puedeOptimizar = true;
}

void ScrollActivateManager::OptimizaScrollVertical() {
  // Read again on every pass, so the band follows a change of screen size; a height of 1080 gives
  // the band 0 to 1080.
  limiteSupScroll = static_cast<float>(world().screenHeight());
  limiteInfScroll = 0;
  RunPass(1, limiteInfScroll, limiteSupScroll);
}

void ScrollActivateManager::OptimizaScrollHorizontal() {
  limiteLeftScroll = static_cast<float>(world().screenWidth());
  limiteRightScroll = 0;
  RunPass(0, limiteRightScroll, limiteLeftScroll);
}

void ScrollActivateManager::RunPass(int axis, float inferior, float superior) {
  // One layout update for the whole pass; the switches move no entry.
  world().UpdateLayout();
  SwitchByBand(botonesEnPantalla, axis, inferior, superior);
}

void ScrollActivateManager::Describe(engine::TypeInfo<ScrollActivateManager>& t) {
  t.field("orientacion", &ScrollActivateManager::orientacion)
      .field("contenedorBotones", &ScrollActivateManager::contenedorBotones)
      .field("botonesEnPantalla", &ScrollActivateManager::botonesEnPantalla)
      .field("limiteSupScroll", &ScrollActivateManager::limiteSupScroll)
      .field("limiteInfScroll", &ScrollActivateManager::limiteInfScroll)
      .field("limiteLeftScroll", &ScrollActivateManager::limiteLeftScroll)
      .field("limiteRightScroll", &ScrollActivateManager::limiteRightScroll)
      .field("puedeOptimizar", &ScrollActivateManager::puedeOptimizar)
      .field("numeroBotones", &ScrollActivateManager::numeroBotones)
      .operation("IniciaComprobacion", &ScrollActivateManager::IniciaComprobacion)
      .operation("CompruebaJuegosLocales", &ScrollActivateManager::CompruebaJuegosLocales)
      .operation("OptimizaScrollVertical", &ScrollActivateManager::OptimizaScrollVertical)
      .operation("OptimizaScrollHorizontal", &ScrollActivateManager::OptimizaScrollHorizontal);
}

}  // namespace padshelf
