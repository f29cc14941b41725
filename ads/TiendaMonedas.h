// Coin rewards: the actions that reward-gated buttons run after a watched video. Each credits coins to
// the shell's balance, plays the reward sound and, for the shop's video, shows the coins-gained pop-up.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Singleton.h"
#include "shell/Shell.h"

namespace padshelf {

class TiendaMonedas : public engine::Component, public engine::Singleton<TiendaMonedas> {
 public:
  // Credits the shop's amount through RealizaCompra.
  void RecompensaVideoShop();
  // Adds `monedas` to the balance in memory, stores it, and shows the coins-gained pop-up.
  void RealizaCompra(int monedas);
  // Adds the shop's amount to the stored balance and shows the pop-up; the store follows 0.6 s later.
  void VideoRewardShop();
  // Stores the balance in memory.
  void MonedasShopVideo();
  // Add a joker value to the stored balance and store it at once; no pop-up.
  void RewardVideoVer();
  void RewardVideoQuitar();
  void RewardVideoTiempo();

  // Creation: singleton rule; the object survives scene loads.
  void Awake() override;

  static void Describe(engine::TypeInfo<TiendaMonedas>& t);

 private:
  // The shell, or none with a log line naming the operation that needed it.
  static std::optional<Shell> ShellFor(const char* operation);
  int StoredBalance(const Shell& shell) const;
  void StoreBalance(const Shell& shell) const;
  static void PlayRewardSound(const Shell& shell);
  static void ShowCoinsGained(const Shell& shell);
  static void SwapShopForCoinsGained(const Shell& shell);
  // Credits a joker value (read from the shell) to the stored balance.
  void CreditStored(int (Shell::*value)() const, const char* operation);
};

}  // namespace padshelf
