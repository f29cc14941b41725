// Sharing on the real scene: the three share actions' payload (file, subject, text per language,
// link, target), the picture written to the cache folder, and the one analytics event per share.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Camera.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/Languages.h"
#include "sharing/FirebaseEvents.h"
#include "sharing/ShareScript.h"
#include "shell/IniciandoApp.h"
#include "support/SceneHarness.h"

namespace {

using padshelf::ShareScript;

// Launches with a chosen language and a remote link, runs a share action and inspects what reached
// the fakes: the request for the share sheet, the file on the device and the analytics events. The
// actions finish over later frames, so a request is not there when the call returns; the Share
// helper steps frames until it is. The fixture's shell and share pointers are set by Launch, which
// has to come first in a test.
const char* const kShareButton = "/Canvas/pantallaMenu/MenuShare/MenuShareButton";
const char* const kRemoteLink =
    "https://play.google.com/store/apps/details?id=org.padshelf.app&referrer=share";

class ShareSceneTest : public ::testing::Test {
 protected:
  void Launch(const std::string& language = "English") {
    // The language and the link are in place before the launch, so the scene starts up with both.
    h.prefs.SetString("IDIOMA", language);
    h.LaunchToMenu({{"urlUpdate", kRemoteLink}});
    shell = padshelf::IniciandoApp::instance();
    share = h.Get<ShareScript>("/Share");
    ASSERT_TRUE(shell && share);
  }
  // Runs one share action to its end and returns the request the share sheet got.
  platform::ShareRequest Share(void (ShareScript::*action)()) {
    // Earlier requests stay in the list, so the new one is recognised by growth and not by an
    // absolute count.
    const std::size_t before = requests().size();
    (share->*action)();
    // Stops at the first new request and gives up after three frames. A plain share needs one
    // frame and a snapshot two, so a share that never comes fails below instead of hanging the
    // test.
    for (int frame = 0; frame < 3 && requests().size() == before; ++frame) h.Frames(1);
    EXPECT_EQ(requests().size(), before + 1);
    // Avoids back() on an empty list, which is undefined, when the expectation above has failed.
    return requests().empty() ? platform::ShareRequest{} : requests().back();
  }
  std::vector<platform::ShareRequest>& requests() { return h.run().share.requests; }
  std::string PicturePath() const { return h.device.cachePath + "/shared img.png"; }
  // Gives null both when the file is missing and when its bytes do not decode, so a result proves
  // that a readable picture was written.
  std::shared_ptr<engine::Texture2D> Picture() {
    auto file = h.device.files.find(PicturePath());
    if (file == h.device.files.end()) return nullptr;
    auto decoded = engine::Texture2D::DecodeImage(file->second);
    return decoded ? *decoded : nullptr;
  }
  // Counts over the whole run and also checks the parameters of each share event it meets; events
  // with other names are skipped.
  int SharedEvents() {
    int count = 0;
    for (const auto& e : h.run().analytics.events) {
      if (e.name == "Game_Shared") {
        EXPECT_EQ(e.parameters, (std::vector<platform::AnalyticsParameter>{{"item_name", "CompartirJuego"}}));
        ++count;
      }
    }
    return count;
  }

  padshelf_test::SceneHarness h;
  // Both objects belong to the scene; the fixture only points at them.
  padshelf::IniciandoApp* shell = nullptr;
  ShareScript* share = nullptr;
};

TEST_F(ShareSceneTest, FrenchShareCarriesTheFrenchTextThenTheDownloadLineAndTheRemoteLink) {
  Launch("French");
  ASSERT_FALSE(shell->textFraShare.empty());
  ASSERT_TRUE(h.Press(kShareButton));
  h.Frames(2);  // the snapshot camera draws one frame first
  ASSERT_EQ(requests().size(), 1u);
  const platform::ShareRequest& r = requests()[0];
  // Only the first part follows the language. The download line stays English, and the link is the
  // served urlUpdate value.
  EXPECT_EQ(r.text, shell->textFraShare + "\nFree download:\n" + kRemoteLink);
  EXPECT_EQ(r.subject, "Subject goes here");
  EXPECT_EQ(r.filePath, PicturePath());
  EXPECT_EQ(r.targetPackage, std::nullopt) << "no WhatsApp here: the plain share sheet";
  // The script's own text ends before the link, which joins it in the request.
  EXPECT_EQ(share->texto1, shell->textFraShare + "\nFree download:\n");
  auto picture = Picture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 512);
  EXPECT_EQ(picture->height(), 512);
  EXPECT_EQ(SharedEvents(), 1);
}

TEST_F(ShareSceneTest, EveryLanguageSharesItsOwnTextAndAnEmptyOneFallsBackToEnglish) {
  Launch();
  auto* texts = h.Get<padshelf::CambiaIdioma>("/Share/ShareText");
  ASSERT_TRUE(texts);
  const std::string english = shell->textEngShare;
  // One slot number indexes both the language names and the texts, so the two must keep the same
  // order.
  for (int slot = 0; slot < padshelf::localisation::kLanguageCount; ++slot) {
    const std::string language(padshelf::localisation::kLanguageNames[slot]);
    SCOPED_TRACE(language);
    // Changed without a new launch: a share has to use the language stored at that moment.
    h.prefs.SetString("IDIOMA", language);
    const std::string text = Share(&ShareScript::ShareNormal).text;
    EXPECT_EQ(text, texts->TextOf(slot) + "\nFree download:\n" + kRemoteLink);
    // Catches a language that silently fell back to English; the English slot would only be
    // compared with itself.
    if (slot != padshelf::localisation::kEnglishSlot) {
      EXPECT_NE(texts->TextOf(slot), english);
    }
  }
  // A share text left empty: the English one.
  shell->textFraShare.clear();
  // Runs after the field is cleared and before the share, so that the share works with the emptied
  // text.
  shell->CambiaDatosShareGame();
  h.prefs.SetString("IDIOMA", "French");
  EXPECT_EQ(Share(&ShareScript::ShareNormal).text, english + "\nFree download:\n" + kRemoteLink);
}

TEST_F(ShareSceneTest, SnapshotSharesAimAtWhatsappOnlyWhenInstalledAndOnlyFromItsOwnAction) {
  Launch();
  ASSERT_TRUE(share->cam);
  EXPECT_FALSE(share->cam->enabled()) << "the snapshot camera draws only for a snapshot";
  share->Test();
  h.Frames(1);
  EXPECT_TRUE(share->cam->enabled()) << "on for the frame the snapshot needs";
  h.Frames(1);
  EXPECT_FALSE(share->cam->enabled());
  ASSERT_EQ(requests().size(), 1u);

  // Installed means this exact pair of package and activity. It stays registered from here on, so
  // the two shares without a target below show that the action decides and not the installation.
  h.run().share.installed.insert({"com.whatsapp", "com.whatsapp.Main"});
  EXPECT_EQ(Share(&ShareScript::WhatsappShare).targetPackage, std::optional<std::string>("com.whatsapp"));
  EXPECT_EQ(h.run().share.targetChecks.back(),
            (std::pair<std::string, std::string>{"com.whatsapp", "com.whatsapp.Main"}));
  EXPECT_EQ(Share(&ShareScript::Test).targetPackage, std::nullopt);
  EXPECT_EQ(Share(&ShareScript::ShareNormal).targetPackage, std::nullopt);
  // One Test before the installation, then WhatsappShare, Test and ShareNormal: four shares.
  EXPECT_EQ(SharedEvents(), 4) << "one event per share";
  ASSERT_TRUE(share->tex);
  EXPECT_EQ(share->tex->width(), 512);
}

TEST_F(ShareSceneTest, EachShareReplacesThePictureAndAFailedWriteStillShares) {
  Launch();
  Share(&ShareScript::ShareNormal);
  // A copy of the bytes, since the next share writes to the same path.
  const auto prepared = h.device.files.at(PicturePath());
  Share(&ShareScript::Test);
  EXPECT_NE(h.device.files.at(PicturePath()), prepared) << "the snapshot replaced the prepared picture";
  Share(&ShareScript::ShareNormal);
  // Byte for byte the first picture again, so nothing of the snapshot is left in the file.
  EXPECT_EQ(h.device.files.at(PicturePath()), prepared);

  h.device.writeError = "disk full";
  engine::Log::Clear();
  // The helper itself checks that a request still goes out despite the failed write.
  Share(&ShareScript::ShareNormal);
  EXPECT_TRUE(engine::Log::Contains("share: cannot write " + PicturePath() + ": disk full"));
}

TEST_F(ShareSceneTest, ShareWaitsForTheEndOfTheFrameAndWorksWithoutAnalytics) {
  Launch();
  share->ShareNormal();
  EXPECT_TRUE(requests().empty()) << "the routine waits for the end of the frame";
  h.Frames(1);
  EXPECT_EQ(requests().size(), 1u);

  // Removed at once and not at the end of a frame, so the share below already runs with no
  // instance.
  h.world().DestroyImmediate(padshelf::FirebaseEvents::instance());
  ASSERT_EQ(padshelf::FirebaseEvents::instance(), nullptr);
  const std::size_t events = h.run().analytics.events.size();
  Share(&ShareScript::Test);
  EXPECT_EQ(h.run().analytics.events.size(), events);
}

}  // namespace
