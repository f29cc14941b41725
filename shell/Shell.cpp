// The shell's facade for the other subsystems: each call reads or forwards to IniciandoApp.
#include "shell/Shell.h"

#include "engine/ui/AudioSource.h"
#include "shell/IniciandoApp.h"

namespace padshelf {

std::optional<Shell> Shell::Current() {
  if (IniciandoApp* app = IniciandoApp::instance()) return Shell(*app);
  return std::nullopt;
}

bool Shell::inicioTerminado() const { return app_->inicioTerminado; }
bool Shell::conectadoAInternet() const { return app_->conectadoAInternet; }
const std::string& Shell::keyIdioma() const { return app_->keyIdioma; }
int Shell::minimoValorar() const { return app_->minimoValorar; }
engine::AudioSource* Shell::soundSource() const { return app_->soundSource.get(); }

Shell::ObjectRef Shell::popupSinConexionGame() const { return app_->popupSinConexionGame; }
Shell::ObjectRef Shell::popupIdiomas() const { return app_->popupIdiomas; }
Shell::ObjectRef Shell::popupReward() const { return app_->popupReward; }
void Shell::PopupAbre(ObjectRef popup) const { app_->PopupAbre(std::move(popup)); }
void Shell::PopupCierra(ObjectRef popup) const { app_->PopupCierra(std::move(popup)); }

void Shell::SuenaSonidoBoton() const { app_->SuenaSonidoBoton(); }
void Shell::PararMusica() const { app_->PararMusica(); }
void Shell::MusicaMenuSuena() const { app_->MusicaMenuSuena(); }
void Shell::MusicaPartidaSuena() const { app_->MusicaPartidaSuena(); }

}  // namespace padshelf
