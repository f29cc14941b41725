// The back key: in exit mode it presses the exit button, in back mode the back button that
// registered itself last (see AsignaSalirAtras). The registrations are kept as a stack, so that
// closing the top pop-up gives the back key to the one beneath. Dead during the logo, policy and
// loading screens and until the interface allows it.
#pragma once

#include <vector>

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

  // A back button that became active: it goes on top of the stack (once) and back mode starts.
  void Register(engine::Ref<engine::Button> button);
  // The registered back buttons, the one the back key presses next last.
  const std::vector<engine::Ref<engine::Button>>& registrations() const { return registrations_; }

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
  // Takes the button the back key presses now off the stack: the top-most one still shown, or
  // the top one when none is (a registered button hidden without a press is still pressed). The
  // ones above it and the hidden ones beneath it are forgotten.
  engine::Ref<engine::Button> PopRegistration();
  // botonAtrasActivo and the mode follow the stack's top; exit mode when it is empty.
  void FollowStack();

  std::vector<engine::Ref<engine::Button>> registrations_;
};

}  // namespace padshelf
