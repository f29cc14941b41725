// The back key's two modes, the stack of back registrations, the screens that block it and the
// virtual back button.
#include "shell/ExitAndBack.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "platform/Device.h"
#include "shell/IniciandoApp.h"

namespace padshelf {

namespace {

// Turns a released back key into a press of one of two buttons, chosen by the mode in atrasTipo.
// Exit mode is the resting state; AsignaSalirAtras switches to back mode and supplies the button.
// A release counts only while puedeUsar is set, deshabilitarExit is clear and the shell has
// finished its start-up check. The start screens clear puedeUsar but do not set it again, so
// SalirPuede has to be called after they close.
const std::string kDots(49, '.');

// Runs the button's click handlers, shown or not.
void PressHandlers(engine::Button* button, const char* role) {
  if (!button) {
    engine::Log::Error(std::string("shell: the back key has no ") + role + " to press; set it in the scene");
    return;
  }
  button->onClick.Invoke();
}

// An unset screen counts as not shown and so blocks nothing.
bool Shown(const engine::Ref<engine::GameObject>& screen) { return screen && screen->activeInHierarchy(); }

bool StartUpFinished() {
  const IniciandoApp* shell = IniciandoApp::instance();
  // Without a shell the start counts as unfinished, and the key stays dead.
  return shell && shell->inicioTerminado;
}

}  // namespace

void ExitAndBack::Awake() { ClaimInstance(); }

void ExitAndBack::Start() {
  // A value of true set in the scene does not outlast the start.
  puedeUsar = false;
  Inicia();
}

void ExitAndBack::Inicia() {
  registrations_.clear();
  atrasTipo = TIPO_ATRAS::EXIT;
  botonAtrasActivo = botonSalir;
}

void ExitAndBack::Register(engine::Ref<engine::Button> button) {
  if (!button) {  // nothing to press: the key reports it when used
    botonAtrasActivo = button;
    atrasTipo = TIPO_ATRAS::BACK;
    return;
  }
  std::erase_if(registrations_, [&](const engine::Ref<engine::Button>& r) { return !r || r == button; });
  registrations_.push_back(button);
  FollowStack();
}

engine::Ref<engine::Button> ExitAndBack::PopRegistration() {
  std::erase_if(registrations_, [](const engine::Ref<engine::Button>& r) { return !r; });
  if (registrations_.empty()) return botonAtrasActivo;
  auto shownNow = [](const engine::Ref<engine::Button>& r) { return r->gameObject().activeInHierarchy(); };
  auto shown = std::find_if(registrations_.rbegin(), registrations_.rend(), shownNow);
  // None shown: the top one, as a single registration would be.
  const auto top = shown == registrations_.rend() ? registrations_.end() - 1 : std::prev(shown.base());
  engine::Ref<engine::Button> button = *top;
  registrations_.erase(top, registrations_.end());
  // Those beneath that are hidden now were closed some other way while covered.
  std::erase_if(registrations_, [&](const engine::Ref<engine::Button>& r) { return !shownNow(r); });
  return button;
}

void ExitAndBack::FollowStack() {
  if (registrations_.empty()) {
    atrasTipo = TIPO_ATRAS::EXIT;
    botonAtrasActivo = botonSalir;
    return;
  }
  atrasTipo = TIPO_ATRAS::BACK;
  botonAtrasActivo = registrations_.back();
}

void ExitAndBack::BlockOnStartScreens() {
  if (Shown(pantallaPoliticaIntro) || Shown(pantallaIntroLogo) || Shown(pantallaCargando)) puedeUsar = false;
}

void ExitAndBack::Update() {
  // Checked first as well, so a key released on a blocking screen never acts, whatever ran before.
  BlockOnStartScreens();
  // The front end reports one release per frame however often the key was pressed.
  const bool released = world().input().backUp;
  if (released && puedeUsar && !deshabilitarExit && StartUpFinished()) {
    if (atrasTipo == TIPO_ATRAS::EXIT) {
      engine::Log::Info("saliendo" + kDots);
      PressHandlers(botonSalir.get(), "exit button (botonSalir)");
    } else {
      engine::Log::Info("ES BOTON ATRAS" + kDots);
      // The stack moves on before the press, so a pop-up that the press opens keeps its registration.
      const engine::Ref<engine::Button> pressed = PopRegistration();
      FollowStack();
      PressHandlers(pressed.get(), "back button (botonAtrasActivo)");
    }
  }
  BlockOnStartScreens();
}

void ExitAndBack::BotonSalirVirtual(engine::Ref<engine::Button> botonVirtual) {
  if (deshabilitarExit || !puedeUsar) return;
  if (atrasTipo == TIPO_ATRAS::BACK) {
    engine::Log::Info("ES BOTON ATRAS" + kDots);
    // The registration is used up; the one beneath, if any, takes the back key.
    const auto own = std::find(registrations_.begin(), registrations_.end(), botonVirtual);
    if (own != registrations_.end())
      registrations_.erase(own);
    else
      PopRegistration();
    FollowStack();
    if (atrasTipo == TIPO_ATRAS::EXIT) botonAtrasActivo = botonVirtual;
    return;
  }
  engine::Log::Info("saliendo" + kDots);
  PressHandlers(botonSalir.get(), "exit button (botonSalir)");
}

void ExitAndBack::SalirPuede() { puedeUsar = true; }

void ExitAndBack::SalirNoPuede() { puedeUsar = false; }

void ExitAndBack::SalirDespuesDeSalvar() { Invoke(&ExitAndBack::ExitApp, 1); }

void ExitAndBack::ExitApp() {
  if (auto* device = world().Service<platform::Device>()) {
    device->Quit();
  } else {
    engine::Log::Error(
        "shell: no device service is provided, so the app cannot quit (the host must provide one)");
  }
  // Written in both cases, so this log line alone does not show that the app could quit.
  engine::Log::Info("salir");
}

void ExitAndBack::Describe(engine::TypeInfo<ExitAndBack>& t) {
  t.field("atrasTipo", &ExitAndBack::atrasTipo)
      .field("botonSalir", &ExitAndBack::botonSalir)
      .required()
      .field("botonSalirPanel", &ExitAndBack::botonSalirPanel)
      .field("botonAtrasActivo", &ExitAndBack::botonAtrasActivo)
      .field("pantallaIntroLogo", &ExitAndBack::pantallaIntroLogo)
      .required()
      .field("pantallaCargando", &ExitAndBack::pantallaCargando)
      .required()
      .field("pantallaPoliticaIntro", &ExitAndBack::pantallaPoliticaIntro)
      .required()
      .field("deshabilitarExit", &ExitAndBack::deshabilitarExit)
      .field("puedeUsar", &ExitAndBack::puedeUsar)
      .operation("Inicia", &ExitAndBack::Inicia)
      .operation("BotonSalirVirtual", &ExitAndBack::BotonSalirVirtual)
      .operation("SalirPuede", &ExitAndBack::SalirPuede)
      .operation("SalirNoPuede", &ExitAndBack::SalirNoPuede)
      .operation("SalirDespuesDeSalvar", &ExitAndBack::SalirDespuesDeSalvar)
      .operation("ExitApp", &ExitAndBack::ExitApp)
      .singleton(&ExitAndBack::InstanceIn);
}

}  // namespace padshelf
