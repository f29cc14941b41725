// The real padshelf binary in a window (Xvfb): resizing the window wider than tall switches the open
// catalogue to the landscape layout at once, and back, with the list's cells following.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace {

TEST(LandscapeWindowTest, ResizingTheWindowSwitchesTheOpenCatalogueBetweenTheLayouts) {
  padshelf_test::VirtualDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  padshelf_test::TempDir temp{"padshelf-e2e-landscape"};
  const auto script = temp.path() / "resize.script";
  // The first GridLayoutGroup shown is the catalogue's categories: four columns in portrait, two in
  // the landscape rail; the builder's cell is the portrait entry or the landscape card.
  std::ofstream(script) << R"(until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
expect field GridLayoutGroup.constraintCount 4
expect field AppGamesBuilder.anchoCelda 500
resize 1280 800
wait 0.5
expect field GridLayoutGroup.constraintCount 2
expect field AppGamesBuilder.anchoCelda 417
press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaAction
wait 0.5
resize 540 960
wait 0.5
expect field GridLayoutGroup.constraintCount 4
expect field AppGamesBuilder.anchoCelda 500
)";
  const auto run = padshelf_test::RunBinary(PADSHELF_BINARY,
                                            {"--online", "--language", "English", "--data-dir",
                                             (temp.path() / "data").string(), "--script", script.string()},
                                            {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
