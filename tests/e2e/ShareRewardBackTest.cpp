// The real padshelf binary, headless: the menu's share button writes a decodable "shared img.png" to
// the cache folder and puts the share text on the clipboard (SDL's dummy video driver); the shop's
// video watched to the end pays the remote amount into "MONEDAS"; the back key closes the coins
// pop-up, then asks to leave from the main menu, and the app quits. A second run shows that an
// analytics file that cannot be written is reported once and the app goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "support/LocalHttpServer.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const char* const kLink = "https://play.google.com/store/apps/details?id=org.padshelf.app&referrer=e2e-share";

using padshelf_test::CountOccurrences;

class ShareRewardBackTest : public ::testing::Test {
 protected:
  ShareRewardBackTest() {
    server_.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          std::string(R"({"entries": {"monedasRewardShop": 250, "urlUpdate": ")") + kLink + R"("}})",
          "application/json");
    });
    server_.Start();
  }

  padshelf_test::RunResult Run(const std::string& script) {
    const fs::path file = dir_ / "run.script";
    std::ofstream(file) << script;
    return padshelf_test::RunBinary(
        PADSHELF_BINARY,
        {"--headless", "--online", "--language", "English", "--data-dir", (dir_ / "data").string(),
         "--config-url", server_.Url("/config.json"), "--script", file.string()},
        {"XDG_CACHE_HOME=" + (dir_ / "cache").string()});
  }

  padshelf_test::TempDir temp_{"padshelf-e2e-share"};
  const fs::path dir_ = temp_.path();
  padshelf_test::LocalHttpServer server_;
};

const char* const kToMenu = R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
frames 2
)";

TEST_F(ShareRewardBackTest, ShareThenWatchTheShopVideoThenLeaveWithTheBackKey) {
  auto run = Run(std::string(kToMenu) + R"(
press /Canvas/pantallaMenu/MenuShare/MenuShareButton
frames 2
expect shown /ShareToast/Panel
expect shown /ShareToast/Panel/ClipboardLine
expect hidden /ShareToast/Panel/NoClipboardLine
expect text /ShareToast/Panel/PathLine ")" +
                 (dir_ / "cache" / "padshelf" / "shared img.png").string() + R"("
expect log "the text is on the clipboard, ready to paste"
# The shop's video to its end: the remote amount, in memory and in the store at once.
expect pref MONEDAS 300
press /Canvas/pantallaMenu/MenuTop/MenuShop
frames 2
expect text /Canvas/popupShop/ShopPanel/ShopVideo/ShopVideoAmount "+250"
press /Canvas/popupShop/ShopPanel/ShopVideo
press /Canvas/popupReward/popupRewardPanel/RewardWatch
until shown /AdOverlay/Rewarded 2
wait 5.2
expect hidden /AdOverlay/Rewarded
expect shown /Canvas/popupRecompensaMonedas
expect hidden /Canvas/popupShop
expect text /Canvas/popupRecompensaMonedas/popupRecompensaMonedasPanel/CoinsAmount "+250"
expect field IniciandoApp.numeroMonedas 550
expect pref MONEDAS 550
wait 0.7
expect pref MONEDAS 550
# Back: the coins pop-up's button, then from the main menu the leave question, and leave.
key back
frames 1
expect hidden /Canvas/popupRecompensaMonedas
expect log "ES BOTON ATRAS"
key back
frames 1
expect log "saliendo"
expect shown /Canvas/popupCortesiaSalir
press /Canvas/popupCortesiaSalir/popupCortesiaSalirPanel/LeaveConfirm
)");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(CountOccurrences(run.output, "ha salido del juego"), 1) << run.output;

  // The picture: a 512 x 512 PNG in the cache folder.
  const fs::path picture = dir_ / "cache" / "padshelf" / "shared img.png";
  ASSERT_TRUE(fs::exists(picture)) << run.output;
  std::ifstream in(picture, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto decoded = engine::Texture2D::DecodeImage(bytes);
  ASSERT_TRUE(decoded) << decoded.error().message;
  EXPECT_EQ((*decoded)->width(), 512);
  EXPECT_EQ((*decoded)->height(), 512);
  // A snapshot of the drawn menu, not an empty target: many colours.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 512; y += 4) {
    for (int x = 0; x < 512; x += 4) {
      const engine::Color c = (*decoded)->GetPixel(x, y);
      colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 |
                     static_cast<std::uint32_t>(c.g * 255) << 8 | static_cast<std::uint32_t>(c.b * 255));
    }
  }
  EXPECT_GT(colours.size(), 50u);
  // The text on the clipboard, and where the picture is.
  EXPECT_EQ(CountOccurrences(run.output, "share: the picture is at " + picture.string() +
                                             "; the text is on the clipboard, ready to paste"),
            1)
      << run.output;

  // One share event in the analytics file.
  std::ifstream events(dir_ / "data" / "analytics.jsonl");
  const std::string lines{std::istreambuf_iterator<char>(events), {}};
  EXPECT_EQ(CountOccurrences(lines, R"("event":"Game_Shared","params":{"item_name":"CompartirJuego"})"), 1)
      << lines;
}

TEST_F(ShareRewardBackTest, AnAnalyticsFileThatCannotBeWrittenIsReportedOnceAndTheAppGoesOn) {
  fs::create_directories(dir_ / "data" / "analytics.jsonl");  // a folder where the file belongs
  auto run = Run(std::string(kToMenu) + R"(
press /Canvas/pantallaMenu/MenuShare/MenuShareButton
frames 2
press /Canvas/pantallaMenu/MenuShare/MenuShareButton
frames 2
expect shown /ShareToast/Panel
)");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(CountOccurrences(run.output, "analytics: cannot open"), 1) << run.output;
  EXPECT_EQ(CountOccurrences(run.output, "the app goes on without recording analytics"), 1) << run.output;
  EXPECT_EQ(CountOccurrences(run.output, "share: the picture is at"), 2) << run.output;
}

}  // namespace
