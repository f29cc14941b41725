// Coin rewards: credits to the shell's balance (saturating at the 32-bit limits), the reward sound
// and the coins-gained pop-up.
#include "ads/TiendaMonedas.h"

#include <string>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Preferences.h"
#include "shell/IniciandoApp.h"
#include "shell/Saturating.h"

namespace padshelf {

namespace {
constexpr float kStoreDelay = 0.6f;  // seconds from VideoRewardShop to the stored balance
}

void TiendaMonedas::Awake() { engine::ClaimSingleton(*this, world().Statics<Statics>().instance); }

IniciandoApp* TiendaMonedas::Shell(const char* operation) const {
  IniciandoApp* shell = IniciandoApp::instance();
  if (!shell) {
    engine::Log::Error(std::string("ads: TiendaMonedas.") + operation +
                       " ran with no shell (IniciandoApp) in the scene; no coins are credited");
  }
  return shell;
}

int TiendaMonedas::StoredBalance(const IniciandoApp& shell) const {
  auto* prefs = world().Service<platform::Preferences>();
  return prefs ? prefs->GetInt(shell.keyMonedas, shell.numeroMonedas) : shell.numeroMonedas;
}

void TiendaMonedas::StoreBalance(const IniciandoApp& shell) const {
  if (auto* prefs = world().Service<platform::Preferences>()) {
    prefs->SetInt(shell.keyMonedas, shell.numeroMonedas);
  } else {
    engine::Log::Error("ads: no preferences store is provided, so the coin balance " +
                       std::to_string(shell.numeroMonedas) + " is not stored (the host must provide one)");
  }
}

void TiendaMonedas::PlayRewardSound(const IniciandoApp& shell) const {
  if (shell.soundSource) shell.soundSource->PlayOneShot(shell.sonidoRecompensa);
}

void TiendaMonedas::ShowCoinsGained(const IniciandoApp& shell) const {
  if (auto* icon = shell.objetoIconoPopRecompensa.get()) icon->sprite = shell.iconoCompraReward;
  if (auto* label = shell.text_MonedasConseguidas.get())
    label->SetText("+" + std::to_string(shell.valorMonedasRewardShop));
}

void TiendaMonedas::RecompensaVideoShop() {
  if (IniciandoApp* shell = Shell("RecompensaVideoShop")) RealizaCompra(shell->valorMonedasRewardShop);
}

void TiendaMonedas::RealizaCompra(int monedas) {
  IniciandoApp* shell = Shell("RealizaCompra");
  if (!shell) return;
  shell->numeroMonedas = SaturatingAdd(shell->numeroMonedas, monedas);
  StoreBalance(*shell);
  PlayRewardSound(*shell);
  ShowCoinsGained(*shell);
  shell->PopupCierra(shell->popupShop);
  shell->PopupAbre(shell->popupRecompensaMonedas);
}

void TiendaMonedas::VideoRewardShop() {
  IniciandoApp* shell = Shell("VideoRewardShop");
  if (!shell) return;
  shell->numeroMonedas = StoredBalance(*shell);
  PlayRewardSound(*shell);
  shell->numeroMonedas = SaturatingAdd(shell->numeroMonedas, shell->valorMonedasRewardShop);
  ShowCoinsGained(*shell);
  Invoke(&TiendaMonedas::MonedasShopVideo, kStoreDelay);
  shell->PopupCierra(shell->popupShop);
  shell->PopupAbre(shell->popupRecompensaMonedas);
}

void TiendaMonedas::MonedasShopVideo() {
  if (IniciandoApp* shell = Shell("MonedasShopVideo")) StoreBalance(*shell);
}

void TiendaMonedas::CreditStored(int value, const char* operation) {
  IniciandoApp* shell = Shell(operation);
  if (!shell) return;
  shell->numeroMonedas = SaturatingAdd(StoredBalance(*shell), value);
  PlayRewardSound(*shell);
  StoreBalance(*shell);
}

void TiendaMonedas::RewardVideoVer() {
  if (IniciandoApp* shell = Shell("RewardVideoVer")) CreditStored(shell->valorComodinVer, "RewardVideoVer");
}

void TiendaMonedas::RewardVideoQuitar() {
  if (IniciandoApp* shell = Shell("RewardVideoQuitar"))
    CreditStored(shell->valorComodinQuitarUno, "RewardVideoQuitar");
}

void TiendaMonedas::RewardVideoTiempo() {
  if (IniciandoApp* shell = Shell("RewardVideoTiempo"))
    CreditStored(shell->valorComodinTiempo, "RewardVideoTiempo");
}

void TiendaMonedas::Describe(engine::TypeInfo<TiendaMonedas>& t) {
  t.operation("RecompensaVideoShop", &TiendaMonedas::RecompensaVideoShop)
      .operation("RealizaCompra", &TiendaMonedas::RealizaCompra)
      .operation("VideoRewardShop", &TiendaMonedas::VideoRewardShop)
      .operation("MonedasShopVideo", &TiendaMonedas::MonedasShopVideo)
      .operation("RewardVideoVer", &TiendaMonedas::RewardVideoVer)
      .operation("RewardVideoQuitar", &TiendaMonedas::RewardVideoQuitar)
      .operation("RewardVideoTiempo", &TiendaMonedas::RewardVideoTiempo)
      .singleton([](engine::World& w) -> engine::Component* { return w.Statics<Statics>().instance.get(); });
}

}  // namespace padshelf
