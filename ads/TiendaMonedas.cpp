// Coin rewards: credits to the shell's balance (saturating at the 32-bit limits), the reward sound
// and the coins-gained pop-up.
#include "ads/TiendaMonedas.h"

#include <string>

#include "engine/Log.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Preferences.h"
#include "shell/Saturating.h"

namespace padshelf {

namespace {
constexpr float kStoreDelay = 0.6f;  // seconds from VideoRewardShop to the stored balance
}

void TiendaMonedas::Awake() { ClaimInstance(); }

// Callers must test the result and stop when it is empty, before any balance, sound or pop-up is
// touched.
std::optional<Shell> TiendaMonedas::ShellFor(const char* operation) {
  std::optional<Shell> shell = Shell::Current();
  if (!shell) {
    engine::Log::Error(std::string("ads: TiendaMonedas.") + operation +
                       " ran with no shell (IniciandoApp) in the scene; no coins are credited");
  }
  return shell;
}

// Falls back to the balance in memory when there is no preferences store or nothing is saved under
// the key, so a first credit does not start from zero.
int TiendaMonedas::StoredBalance(const Shell& shell) const {
  auto* prefs = world().Service<platform::Preferences>();
  return prefs ? prefs->GetInt(shell.keyMonedas(), shell.numeroMonedas()) : shell.numeroMonedas();
}

// Writes whatever the shell holds now, so SetNumeroMonedas has to come first. Without a store the
// credit survives only in memory.
void TiendaMonedas::StoreBalance(const Shell& shell) const {
  if (auto* prefs = world().Service<platform::Preferences>()) {
    prefs->SetInt(shell.keyMonedas(), shell.numeroMonedas());
  } else {
    engine::Log::Error("ads: no preferences store is provided, so the coin balance " +
                       std::to_string(shell.numeroMonedas()) + " is not stored (the host must provide one)");
  }
}

void TiendaMonedas::PlayRewardSound(const Shell& shell) {
  if (engine::AudioSource* source = shell.soundSource()) source->PlayOneShot(shell.sonidoRecompensa());
}

// Icon and label are each optional; a missing one is skipped without affecting the other.
void TiendaMonedas::ShowCoinsGained(const Shell& shell) {
  if (engine::Image* icon = shell.objetoIconoPopRecompensa()) icon->sprite = shell.iconoCompraReward();
  if (engine::Text* label = shell.text_MonedasConseguidas())
    label->SetText(std::string("+").append(std::to_string(shell.valorMonedasRewardShop())));
}

void TiendaMonedas::SwapShopForCoinsGained(const Shell& shell) {
  shell.PopupCierra(shell.popupShop());
  shell.PopupAbre(shell.popupRecompensaMonedas());
}

void TiendaMonedas::RecompensaVideoShop() {
  if (auto shell = ShellFor("RecompensaVideoShop")) RealizaCompra(shell->valorMonedasRewardShop());
}

void TiendaMonedas::RealizaCompra(int monedas) {
  auto shell = ShellFor("RealizaCompra");
  if (!shell) return;
  // Builds on the balance in memory, unlike VideoRewardShop and CreditStored, which start from the
  // stored one. The sum stops at the integer limit: 2147483640 plus 20 gives 2147483647 instead of
  // wrapping to a negative balance.
  shell->SetNumeroMonedas(SaturatingAdd(shell->numeroMonedas(), monedas));
  StoreBalance(*shell);
  PlayRewardSound(*shell);
  ShowCoinsGained(*shell);
  SwapShopForCoinsGained(*shell);
}

void TiendaMonedas::VideoRewardShop() {
  auto shell = ShellFor("VideoRewardShop");
  if (!shell) return;
  // The stored balance replaces the one in memory before the credit is added. With 90 in memory,
  // 100 stored and a shop amount of 20, the result is 120.
  shell->SetNumeroMonedas(StoredBalance(*shell));
  PlayRewardSound(*shell);
  shell->SetNumeroMonedas(SaturatingAdd(shell->numeroMonedas(), shell->valorMonedasRewardShop()));
  // Stored at once, before the pop-up says "+N": a quit or a crash inside the delay would lose a
  // credit the user was shown. The delayed store still runs and writes the balance of its moment.
  StoreBalance(*shell);
  ShowCoinsGained(*shell);
  // Invoke only schedules the call, so the pop-ups below are swapped without waiting for it.
  Invoke(&TiendaMonedas::MonedasShopVideo, kStoreDelay);
  SwapShopForCoinsGained(*shell);
}

void TiendaMonedas::MonedasShopVideo() {
  // Looks the shell up again and reads its balance now, not the one at scheduling time: if 120 was
  // credited and 30 spent during the delay, 90 is written.
  if (auto shell = ShellFor("MonedasShopVideo")) StoreBalance(*shell);
}

// `value` is a pointer to the Shell getter for the amount, so the three joker rewards share one
// path and the amount is read only once a shell is known to exist. `operation` is used only for
// the log line.
void TiendaMonedas::CreditStored(int (Shell::*value)() const, const char* operation) {
  auto shell = ShellFor(operation);
  if (!shell) return;
  // With 100 stored and a joker value of 25, the shell is set to 125. This must precede
  // StoreBalance, which saves the shell's figure.
  shell->SetNumeroMonedas(SaturatingAdd(StoredBalance(*shell), ((*shell).*value)()));
  PlayRewardSound(*shell);
  StoreBalance(*shell);
}

void TiendaMonedas::RewardVideoVer() { CreditStored(&Shell::valorComodinVer, "RewardVideoVer"); }

void TiendaMonedas::RewardVideoQuitar() { CreditStored(&Shell::valorComodinQuitarUno, "RewardVideoQuitar"); }

void TiendaMonedas::RewardVideoTiempo() { CreditStored(&Shell::valorComodinTiempo, "RewardVideoTiempo"); }

void TiendaMonedas::Describe(engine::TypeInfo<TiendaMonedas>& t) {
  // runsBeforeQuit follows MonedasShopVideo in this chain, the one operation that is run by a
  // timer; keep the two together when adding entries.
  t.operation("RecompensaVideoShop", &TiendaMonedas::RecompensaVideoShop)
      .operation("RealizaCompra", &TiendaMonedas::RealizaCompra)
      .operation("VideoRewardShop", &TiendaMonedas::VideoRewardShop)
      .operation("MonedasShopVideo", &TiendaMonedas::MonedasShopVideo)
      .runsBeforeQuit()
      .operation("RewardVideoVer", &TiendaMonedas::RewardVideoVer)
      .operation("RewardVideoQuitar", &TiendaMonedas::RewardVideoQuitar)
      .operation("RewardVideoTiempo", &TiendaMonedas::RewardVideoTiempo)
      .singleton(&TiendaMonedas::InstanceIn);
}

}  // namespace padshelf
