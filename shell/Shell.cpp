// The shell's facade for the other subsystems: each call reads or forwards to IniciandoApp.
#include "shell/Shell.h"

#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/IniciandoApp.h"

namespace padshelf {

// Gives other subsystems access to the live IniciandoApp through a small value that wraps one
// pointer. A caller starts with Current(), which looks the instance up on each call, and must test
// the optional before using it. After that the methods read or change the app's own fields or
// forward to its methods, so nothing is cached here and a change in the app shows at the next
// call.
std::optional<Shell> Shell::Current() {
  if (IniciandoApp* app = IniciandoApp::instance()) return Shell(*app);
  return std::nullopt;
}

bool Shell::inicioTerminado() const { return app_->inicioTerminado; }
bool Shell::conectadoAInternet() const { return app_->conectadoAInternet; }
// The reference points into the app itself; copy the text if it must outlive the app.
const std::string& Shell::keyIdioma() const { return app_->keyIdioma; }
int Shell::minimoValorar() const { return app_->minimoValorar; }
engine::AudioSource* Shell::soundSource() const { return app_->soundSource.get(); }

Shell::ObjectRef Shell::popupSinConexionGame() const { return app_->popupSinConexionGame; }
Shell::ObjectRef Shell::popupIdiomas() const { return app_->popupIdiomas; }
Shell::ObjectRef Shell::popupReward() const { return app_->popupReward; }
void Shell::PopupAbre(ObjectRef popup) const { app_->PopupAbre(std::move(popup)); }
void Shell::PopupCierra(ObjectRef popup) const { app_->PopupCierra(std::move(popup)); }

int Shell::numeroMonedas() const { return app_->numeroMonedas; }
// Sets the balance in memory without storing it; the key of the stored balance is the one
// keyMonedas() returns.
void Shell::SetNumeroMonedas(int balance) const { app_->numeroMonedas = balance; }
const std::string& Shell::keyMonedas() const { return app_->keyMonedas; }
int Shell::valorMonedasRewardShop() const { return app_->valorMonedasRewardShop; }
int Shell::valorComodinVer() const { return app_->valorComodinVer; }
int Shell::valorComodinQuitarUno() const { return app_->valorComodinQuitarUno; }
int Shell::valorComodinTiempo() const { return app_->valorComodinTiempo; }
const std::shared_ptr<engine::AudioClip>& Shell::sonidoRecompensa() const { return app_->sonidoRecompensa; }
engine::Image* Shell::objetoIconoPopRecompensa() const { return app_->objetoIconoPopRecompensa.get(); }
engine::Text* Shell::text_MonedasConseguidas() const { return app_->text_MonedasConseguidas.get(); }
const std::shared_ptr<engine::Sprite>& Shell::iconoCompraReward() const { return app_->iconoCompraReward; }
Shell::ObjectRef Shell::popupShop() const { return app_->popupShop; }
Shell::ObjectRef Shell::popupRecompensaMonedas() const { return app_->popupRecompensaMonedas; }

void Shell::SuenaSonidoBoton() const { app_->SuenaSonidoBoton(); }
void Shell::PararMusica() const { app_->PararMusica(); }
void Shell::MusicaMenuSuena() const { app_->MusicaMenuSuena(); }
void Shell::MusicaPartidaSuena() const { app_->MusicaPartidaSuena(); }

}  // namespace padshelf
