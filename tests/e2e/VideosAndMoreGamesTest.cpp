// The real binary on the bundled sample document: the video list opened from the menu, a video played
// through the player bridge (its watch page reaches the link opener with its start time), and the
// more-games pop-up with the maker's strip; both pop-ups are captured.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LinkRecordingRun.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// One scripted session walks from the policy screen to the menu and then through the two pop-ups
// in turn, with most expectations written as script commands. The object paths below are spliced
// into that script, so they have to follow the scene's hierarchy. The C++ checks run afterwards,
// on what the session left behind: its exit status, the opened links and the two pictures.
constexpr const char* kVideoList =
    "/Canvas/popupListaVideos/popupListaVideosContent/ZonaLista/PosLista/ListaVideos";
constexpr const char* kStrip = "/Canvas/popupMoreGames/popupMoreGamesContent/Tira";

class VideosAndMoreGamesTest : public padshelf_test::LinkRecordingRun {
 protected:
  VideosAndMoreGamesTest() : LinkRecordingRun("videos") {}
};

TEST_F(VideosAndMoreGamesTest, PlayAVideoThenBrowseTheMakersGames) {
  // A std::string, because a raw literal plus a const char* does not compile.
  const std::string list = kVideoList;
  const std::string strip = kStrip;
  const fs::path videosShot = dir_ / "videos.png";
  const fs::path moreShot = dir_ / "more.png";
  // Commands end at the newlines inside the raw pieces, so a piece that continues a path must
  // start right at its slash. Indexes count from zero: EntradaVideo[2] is the third entry.
  auto run = Run(R"(
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
# The video tutorials are free: pressed in the menu's first frame, they open at once.
press /Canvas/pantallaMenu/MenuVideos
wait 2
expect hidden /Canvas/popupReward
expect shown /Canvas/popupListaVideos
expect count JPT_AbrirYoutube 7
expect order JPT_AbrirYoutube._nombreVideo "Best phone clips" "Clean your pad safely" "Fix stick drift"
expect text )" + list +
                 R"(/Filtros/Contador "13"
expect text )" + list +
                 R"(/Vista/Videos/EntradaVideo[2]/Contenido/Tipo "GAMEPAD_VIDEO"
screenshot )" + videosShot.string() +
                 R"(
press )" + list + R"(/Vista/Videos/EntradaVideo[2]
wait 0.5
expect log "OK PLAYBACK"
press /Canvas/popupListaVideos/popupListaVideosHeader/popupListaVideosBack
frames 2
press /Canvas/pantallaMenu/MenuMoreGames
wait 2
expect shown /Canvas/popupMoreGames
expect count MoreGames 5
expect text )" + strip +
                 R"(/Contador "5"
expect text )" + strip +
                 R"(/Vista/Juegos/EntradaMoreGames[0]/Tarjeta/Nombre "Neon Rift Runner"
expect hidden )" +
                 strip + R"(/Vista/Juegos/EntradaMoreGames[0]/Tarjeta/Cargando
# The fifth card lies past the right edge of the screen: switched off; its game has no icon link.
expect shown )" + strip +
                 R"(/Vista/Juegos/EntradaMoreGames[3]/Tarjeta
expect hidden )" +
                 strip + R"(/Vista/Juegos/EntradaMoreGames[4]/Tarjeta
expect log "http: the image link is empty"
screenshot )" + moreShot.string() +
                 R"(
)");
  // Fatal, since a script that stopped early may have left no pictures, and file_size throws on a
  // missing file.
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(Opened(), HasSubstr("https://www.youtube.com/watch?v=pS3mDrift02&t=0s"));
  // Shows that a picture of some bulk was written, not what it depicts.
  EXPECT_GT(fs::file_size(videosShot), 10000u);
  EXPECT_GT(fs::file_size(moreShot), 10000u);
}

}  // namespace
