// The desktop share sheet: the text reaches the clipboard when video is up, and the user is told
// where the picture and the text are.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/DesktopShareSheet.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using platform::DesktopShareSheet;
using platform::ShareRequest;

namespace {

// Shares a text and a picture through a DesktopShareSheet and reads the outcome back from the last
// notice, the engine log and SDL's clipboard. SetUp writes a new picture file and clears the log,
// so a log check sees only the lines of its own test. Whether the text goes to the clipboard or
// into the notice depends on SDL video being up. Tests that want the clipboard therefore start
// video and quit it again before they end.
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
  // Video left running by another test in this process would send the text down the clipboard
  // path, so this stops the test before it checks the wrong branch.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  sheet.Share({picture, "Subject goes here", text, std::nullopt});
  EXPECT_EQ(sheet.lastNotice(),
            "share: the picture is at " + picture + "; no clipboard here, the text is: " + text);
  EXPECT_TRUE(engine::Log::Contains(sheet.lastNotice()));
  EXPECT_FALSE(sheet.HasAppTarget("com.whatsapp", "com.whatsapp.Main"));
}

TEST_F(DesktopShareSheetTest, WithVideoTheTextGoesToTheClipboard) {
  // The hint has to be set before the subsystem starts, because SDL picks its video driver at that
  // point. The dummy driver needs no display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  sheet.Share({picture, "Subject goes here", text, std::string("com.whatsapp")});
  // SDL hands out a copy that the caller must release with SDL_free. It is read while video is
  // still up, since the clipboard belongs to that subsystem.
  char* clipboard = SDL_GetClipboardText();
  EXPECT_EQ(std::string(clipboard), text);
  SDL_free(clipboard);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_NE(sheet.lastNotice().find("the picture is at " + picture + "; the text is on the clipboard"),
            std::string::npos)
      << sheet.lastNotice();
  EXPECT_NE(sheet.lastNotice().find("com.whatsapp"), std::string::npos);
}

TEST_F(DesktopShareSheetTest, AnyTextReachesTheClipboardUnchanged) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  std::vector<platform::ShareNotice> notices;
  // Collects the notices in order. The six texts and the one with a NUL must give seven at the
  // end, so a repeated or dropped notice fails the count.
  sheet.SetNoticeListener([&](const platform::ShareNotice& notice) { notices.push_back(notice); });
  std::vector<std::string> texts = {
      "Ελληνικά, 中文, 日本語, 한국어, ไทย, Українська, Türkçe İ 🎮",
      "quotes \" ' ` and \\ backslashes; %s %n $(rm -rf /) <b>tags</b>",
      "line\nbreaks\r\nand\ttabs\x01\x1b[31m",
      "not UTF-8: \xff\xfe\xc3",
      "",
  };
  // The address comes after 100000 filler characters, so a text cut short anywhere would lose it
  // and fail the comparison.
  texts.push_back(std::string(100000, 'x'));
  texts.back() += "\nFree download:\nhttps://example.com/app?a=1&b=2";
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    sheet.Share({picture, "Subject goes here", text, std::nullopt});
    char* clipboard = SDL_GetClipboardText();
    EXPECT_EQ(std::string(clipboard), text);
    SDL_free(clipboard);
    EXPECT_NE(sheet.lastNotice().find("the text is on the clipboard"), std::string::npos);
  }
  // A NUL cannot pass SDL's C strings: the text is not claimed to be on the clipboard.
  const std::string withNul("before\0after", 12);
  // The length 12 counts 6 letters, the NUL and 5 letters; without it the string would end at
  // "before". Video is still up here, so the "no clipboard" wording is caused by the text itself.
  sheet.Share({picture, "Subject goes here", withNul, std::nullopt});
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_NE(sheet.lastNotice().find("no clipboard here, the text is: " + withNul), std::string::npos);
  ASSERT_EQ(notices.size(), texts.size() + 1);
  EXPECT_TRUE(notices.front().onClipboard);
  EXPECT_FALSE(notices.back().onClipboard);
  EXPECT_EQ(notices.back().picturePath, picture);
  EXPECT_EQ(notices.back().line, sheet.lastNotice());
}

TEST_F(DesktopShareSheetTest, AMissingPictureIsReported) {
  sheet.Share({(dir / "gone.png").string(), "s", "t", std::nullopt});
  EXPECT_TRUE(engine::Log::Contains("share: the picture \"" + (dir / "gone.png").string() +
                                    "\" to share does not exist"));
  // The notice drops its picture part when the file is missing, but the text is still passed on.
  EXPECT_EQ(sheet.lastNotice(), "share: no clipboard here, the text is: t");
}

}  // namespace
