// The script opening shared by the end-to-end tests of coins: a first start to the coins pop-up after
// the shop's video was watched to its end (with "monedasRewardShop" 250: 300 coins, then 550).
#pragma once

namespace padshelf_test {

inline constexpr const char* kFirstStartToShopCoins = R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
frames 2
press /Canvas/pantallaMenu/MenuTop/MenuShop
frames 2
press /Canvas/popupShop/ShopPanel/ShopVideo
frames 2
press /Canvas/popupReward/popupRewardPanel/RewardWatch
until shown /AdOverlay/Rewarded 2
until shown /Canvas/popupRecompensaMonedas 10
expect text /Canvas/popupRecompensaMonedas/popupRecompensaMonedasPanel/CoinsAmount "+250"
)";

}  // namespace padshelf_test
