// The back key: in exit mode it presses the exit button, in back mode the back button that
// registered itself last (see AsignaSalirAtras). Dead during the logo, policy and loading screens
// and until the interface allows it.
#pragma once

#include "engine/Component.h"
#include "engine/Reflection.h"
#include "engine/Singleton.h"

namespace engine {
class Button;
}

namespace padshelf {

class ExitAndBack : public engine::Component, public engine::Singleton<ExitAndBack> {
 public:
  enum class TIPO_ATRAS { EXIT = 0, BACK = 1 };
  friend void DescribeEnum(engine::EnumInfo<TIPO_ATRAS>& e) {
    e.name("TIPO_ATRAS").value("EXIT", TIPO_ATRAS::EXIT).value("BACK", TIPO_ATRAS::BACK);
  }

  TIPO_ATRAS atrasTipo = TIPO_ATRAS::EXIT;
  engine::Ref<engine::Button> botonSalir;
  engine::Ref<engine::Button> botonSalirPanel;  // read by no operation
  engine::Ref<engine::Button> botonAtrasActivo;
  engine::Ref<engine::GameObject> pantallaIntroLogo;
  engine::Ref<engine::GameObject> pantallaCargando;
  engine::Ref<engine::GameObject> pantallaPoliticaIntro;
  bool deshabilitarExit = false;
  bool puedeUsar = false;

  // Back to exit mode with the exit button.
  void Inicia();
  // The on-screen counterpart of the back key.
  void BotonSalirVirtual(engine::Ref<engine::Button> botonVirtual);
  void SalirPuede();
  void SalirNoPuede();
  // Quits one second later.
  void SalirDespuesDeSalvar();
  void ExitApp();

  // Creation: singleton rule; the object survives scene loads.
  void Awake() override;
  // Start: key dead, exit mode.
  void Start() override;
  // Each frame: a released back key presses the exit or the registered back button.
  void Update() override;

  static void Describe(engine::TypeInfo<ExitAndBack>& t);

 private:
  // Clears puedeUsar while the logo, policy or loading screen is shown.
  void BlockOnStartScreens();
};

}  // namespace padshelf
