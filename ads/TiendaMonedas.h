// Coin rewards: the actions that reward-gated buttons run after a watched video. Each credits coins to
// the shell's balance, plays the reward sound and, for the shop's video, shows the coins-gained pop-up.
#pragma once

#include "engine/Component.h"
#include "engine/World.h"

namespace padshelf {

class IniciandoApp;

class TiendaMonedas : public engine::Component {
 public:
  struct Statics {
    engine::Ref<TiendaMonedas> instance;
  };
  static TiendaMonedas* instance() {
    auto* w = engine::World::currentOrNull();
    return w ? w->Statics<Statics>().instance.get() : nullptr;
  }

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
  // The shell, or null with a log line naming the operation that needed it.
  IniciandoApp* Shell(const char* operation) const;
  int StoredBalance(const IniciandoApp& shell) const;
  void StoreBalance(const IniciandoApp& shell) const;
  void PlayRewardSound(const IniciandoApp& shell) const;
  void ShowCoinsGained(const IniciandoApp& shell) const;
  void CreditStored(int value, const char* operation);
};

}  // namespace padshelf
