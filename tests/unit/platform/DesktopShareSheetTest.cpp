// The desktop share sheet: the text reaches the clipboard when video is up, and the user is told
// where the picture and the text are.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "platform/DesktopShareSheet.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::DesktopShareSheet;
using platform::ShareRequest;

namespace {

class DesktopShareSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    dir = temp.path();
    picture = (dir / "shared img.png").string();
    std::ofstream(picture) << "png";
  }

  padshelf_test::TempDir temp{"padshelf-share"};
  fs::path dir;
  std::string picture;
  DesktopShareSheet sheet;
  const std::string text = "Juega con mando\nFree download:\nhttps://example.com/app";
};

TEST_F(DesktopShareSheetTest, WithoutVideoTheTextIsLoggedBesideThePicture) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  sheet.Share({picture, "Subject goes here", text, std::nullopt});
  EXPECT_EQ(sheet.lastNotice(),
            "share: the picture is at " + picture + "; no clipboard here, the text is: " + text);
  EXPECT_TRUE(engine::Log::Contains(sheet.lastNotice()));
  EXPECT_FALSE(sheet.HasAppTarget("com.whatsapp", "com.whatsapp.Main"));
}

TEST_F(DesktopShareSheetTest, WithVideoTheTextGoesToTheClipboard) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  sheet.Share({picture, "Subject goes here", text, std::string("com.whatsapp")});
  char* clipboard = SDL_GetClipboardText();
  EXPECT_EQ(std::string(clipboard), text);
  SDL_free(clipboard);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_NE(sheet.lastNotice().find("the picture is at " + picture + "; the text is on the clipboard"),
            std::string::npos)
      << sheet.lastNotice();
  EXPECT_NE(sheet.lastNotice().find("com.whatsapp"), std::string::npos);
}

TEST_F(DesktopShareSheetTest, AMissingPictureIsReported) {
  sheet.Share({(dir / "gone.png").string(), "s", "t", std::nullopt});
  EXPECT_TRUE(engine::Log::Contains("share: the picture \"" + (dir / "gone.png").string() +
                                    "\" to share does not exist"));
  EXPECT_EQ(sheet.lastNotice(), "share: no clipboard here, the text is: t");
}

}  // namespace
