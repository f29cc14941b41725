// The video pop-up and the more-games pop-up on the real scene: the two video lists, their count and
// filter keys, plays through the player bridge and its store-page answer, the cross-promotion strip
// with its horizontal visibility and pivots, and the offline list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/BotonReward.h"
#include "config/RemoteConfigMain.h"
#include "engine/FieldText.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StateDump.h"
#include "engine/ui/Text.h"
#include "list_visibility/ScrollActivateElement.h"
#include "more_games/MoreGames.h"
#include "shell/IniciandoApp.h"
#include "support/SceneHarness.h"
#include "videos/JPT_AbrirYoutube.h"
#include "videos/VideoManager.h"
#include "videos/YoutubePluginManager.h"

namespace {

using padshelf::JPT_AbrirYoutube;
using padshelf::MoreGames;

// Scene paths are resolved by object name when a test asks for them. ListaVideos is a copy made
// under PosLista when a list opens, so kList leads to nothing before OpenVideos has run.
constexpr const char* kPopup = "/Canvas/popupListaVideos";
constexpr const char* kKinds = "/Canvas/popupListaVideos/popupListaVideosContent/Tipos/";
constexpr const char* kList =
    "/Canvas/popupListaVideos/popupListaVideosContent/ZonaLista/PosLista/ListaVideos";
constexpr const char* kStrip = "/Canvas/popupMoreGames/popupMoreGamesContent/Tira";
constexpr const char* kOffline = "/Canvas/popupMoreGames/popupMoreGamesContent/PanelOffline";
// The tests look for this text from both sides: it must arrive in the player calls that take a
// key, and it must be absent from the log and the state dump.
constexpr const char* kKey = "PadshelfDesktopPlayerKey000000000000000";
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=com.google.android.youtube";

// Three gamepad records (one of them with its kind in lower case, one without an identifier) and one
// emulator record.
const std::map<std::string, std::string> kVideos = {
    {"listaVideosGamepad",
     "VG1,Zeta pads,https://w.example/z,zId_1,icons/z.png,About Zeta,GAMEPAD_VIDEO\n"
     "VG2,Alpha pads,https://w.example/a,,icons/a.png,About Alpha,GAMEPAD_VIDEO\n"
     "VG3,Lower kind,https://w.example/l,lId,icons/l.png,About lower,gamepad_video"},
    {"listaVideosEmulators", "VE1,Emu one,https://w.example/e,eId,icons/e.png,About Emu,EMULATOR_VIDEO"},
    {"videosSonId", "1"},
};

class VideosAndMoreGamesSceneTest : public ::testing::Test {
 protected:
  // Needs a finished LaunchToMenu. The pop-up gets one frame before its kind button is pressed,
  // and the list two frames to be built. A failed ASSERT in here leaves only this helper, so the
  // calling test carries on and fails at its own checks.
  void OpenVideos(const std::string& kind) {
    padshelf::IniciandoApp::instance()->PopupAbre(h.Object(kPopup));
    h.Frames(1);
    ASSERT_TRUE(h.Press(kKinds + kind));
    h.Frames(2);
  }
  // Components on inactive objects are left out, and the rest come in hierarchy order, which is
  // how the sorting is checked. A missing list and a list without entries both give an empty
  // vector.
  std::vector<JPT_AbrirYoutube*> Videos() {
    engine::GameObject* list = h.Object(kList);
    return list ? list->GetComponentsInChildren<JPT_AbrirYoutube>(false) : std::vector<JPT_AbrirYoutube*>{};
  }
  // The path must lead to an object that has a Text component.
  std::string Text(const std::string& path) { return h.Get<engine::Text>(path)->text; }
  // A request shows up here only after RunUiThread has run what the bridge posted; until then it
  // is a pending runnable.
  std::vector<platform::doubles::FakeJava::Call> PluginCalls(const std::string& member) {
    return h.run().java.CallsOf(member);
  }
  // Counts lines, not occurrences: a line that contains the part twice adds one.
  int LogCount(const std::string& part) {
    int n = 0;
    for (const auto& line : engine::Log::Lines())
      if (line.text.find(part) != std::string::npos) ++n;
    return n;
  }

  padshelf_test::SceneHarness h;
};

// VG1 (Zeta) precedes VG2 (Alpha) in the data, so Alpha coming first shows the sort. VG3 is kept
// out of the list by its lower-case kind but still counts in the label: three gamepad records and
// one emulator record make 4.
TEST_F(VideosAndMoreGamesSceneTest, EachListHoldsItsExactKindSortedWithItsOwnFilterKeys) {
  h.LaunchToMenu(kVideos);
  OpenVideos("VideosGamepad");
  std::vector<std::string> titles, kinds;
  for (auto* v : Videos()) titles.push_back(v->_nombreVideo), kinds.push_back(v->tipoText->text);
  EXPECT_EQ(titles, (std::vector<std::string>{"Alpha pads", "Zeta pads"}));  // "gamepad_video" is not listed
  EXPECT_EQ(kinds, (std::vector<std::string>{"GAMEPAD_VIDEO", "GAMEPAD_VIDEO"}));
  // The count label counts every video record of both kinds.
  EXPECT_EQ(Text(std::string(kList) + "/Filtros/Contador"), "4");
  EXPECT_EQ(Text(std::string(kPopup) + "/popupListaVideosHeader/popupListaVideosTitle"),
            "GAMEPADS VIDEO TUTORIALS");
  // A filter's key is the button's name plus a suffix for the kind of list, "FiltroOrden" +
  // "_videoGamepad" here, so the two kinds do not share a key.
  EXPECT_EQ(h.Get<padshelf::BotonReward>(std::string(kList) + "/Filtros/FiltroOrden")->keyRewardBoton,
            "FiltroOrden_videoGamepad");

  // The kind is switched with the pop-up still open. The new list is found under the same path,
  // with one entry instead of two, so the earlier copy has been replaced.
  ASSERT_TRUE(h.Press(std::string(kKinds) + "VideosEmulator"));
  h.Frames(2);
  ASSERT_EQ(Videos().size(), 1u);
  EXPECT_EQ(Videos()[0]->tipoText->text, "EMULATOR_VIDEO");
  EXPECT_EQ(h.Get<padshelf::BotonReward>(std::string(kList) + "/Filtros/FiltroBaraja")->keyRewardBoton,
            "FiltroBaraja_videoEmulator");
  // The loading panel is gone 1.5 s after the list opens.
  EXPECT_TRUE(h.Shown(std::string(kList) + "/PanelCargando"));
  // The panel is removed and not just hidden, which is why the lookup must give nothing
  // afterwards.
  h.Wait(1.6f);
  EXPECT_EQ(h.Object(std::string(kList) + "/PanelCargando"), nullptr);
}

TEST_F(VideosAndMoreGamesSceneTest, TwoPressesPlayInOrderAndTheEmptyIdentifierReachesThePlugin) {
  h.device.platform = platform::RuntimePlatform::Android;  // a phone: the video app's store page
  h.LaunchToMenu(kVideos);
  OpenVideos("VideosGamepad");
  auto videos = Videos();
  ASSERT_EQ(videos.size(), 2u);
  // No frame runs between the two presses, so the second arrives while the first is still waiting
  // for its delay. Neither may replace the other, and the calls must keep the order of the
  // presses, not that of the list.
  videos[1]->AbrirYoutube();  // Zeta
  videos[0]->AbrirYoutube();  // Alpha, no identifier
  h.Wait(0.4f);
  // The answer has to be set before RunUiThread, because the plugin is called only when the posted
  // work runs.
  h.run().java.Answer("PlayYoutubeVideoFrom", false);
  h.run().java.RunUiThread();
  h.Frames(1);
  const auto calls = PluginCalls("PlayYoutubeVideoFrom");
  ASSERT_EQ(calls.size(), 2u);
  // The whole argument list is compared, order and types included. The texts are spelled out as
  // std::string so that each is held as a string in the argument variant.
  const platform::JavaArgs first{std::string("zId_1"), true, std::string(kKey), std::string("00:00"), true};
  const platform::JavaArgs second{std::string(""), true, std::string(kKey), std::string("00:00"), true};
  EXPECT_EQ(calls[0].args, first);
  EXPECT_EQ(calls[1].args, second);
  EXPECT_TRUE(calls[0].onUiThread);
  // Each failed request opens the video app's store page once.
  EXPECT_EQ(h.device.openedLinks, (std::vector<std::string>{kStore, kStore}));
  EXPECT_EQ(LogCount("YOU DONT HAVE YOUTUBE APP INSTALLED!"), 2);
  EXPECT_EQ(LogCount(kKey), 0);  // the developer key is never logged
  EXPECT_EQ(engine::DumpState(h.world()).find(kKey), std::string::npos) << "nor dumped";
  // The field can still be read by name but yields the hidden marker, so the key is masked by the
  // field's own description and not merely missing from the dump.
  EXPECT_EQ(
      engine::FieldValueText(*padshelf::YoutubePluginManager::instance(), "youtubeDeveloperKey").value(),
      engine::kHiddenValue);
}

// videosSonId decides at each press; any text but "0" and "1" keeps the template's choice (the bridge).
TEST_F(VideosAndMoreGamesSceneTest, VideosSonIdChoosesBetweenTheBridgeAndTheLink) {
  // Only "0" leads to the link. The last three rows reach the bridge through the template's
  // choice, so they expect the same as "1".
  const struct {
    const char* value;
    bool bridge;
  } cases[] = {{"0", false}, {"1", true}, {"true", true}, {" 1", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto values = kVideos;
    values["videosSonId"] = c.value;
    // The device keeps its links from one launch to the next, so the page opened by the "0" row
    // would otherwise be counted in the rows after it.
    h.device.openedLinks.clear();
    h.LaunchToMenu(values);
    OpenVideos("VideosGamepad");
    // Index 1 is Zeta pads after sorting, the record whose link ends in /z.
    Videos()[1]->AbrirYoutube();
    h.Wait(0.4f);
    h.run().java.RunUiThread();
    h.Frames(1);
    EXPECT_EQ(PluginCalls("PlayYoutubeVideoFrom").size(), c.bridge ? 1u : 0u);
    // The two ways exclude each other: a row that goes through the bridge must open no page, and
    // the "0" row opens the record's own link without any plugin call.
    EXPECT_EQ(h.device.openedLinks,
              c.bridge ? std::vector<std::string>{} : std::vector<std::string>{"https://w.example/z"});
  }
}

TEST_F(VideosAndMoreGamesSceneTest, EveryBridgeOperationOpensTheStorePageWhenThePluginAnswersFalse) {
  h.device.platform = platform::RuntimePlatform::Android;
  h.LaunchToMenu();
  auto* bridge = padshelf::YoutubePluginManager::instance();
  ASSERT_NE(bridge, nullptr);
  // This sets the answer for all plugin calls, unlike Answer, which names one member.
  h.run().java.pluginAnswer = false;
  bridge->_PlayYoutubeVideo("v1", true);
  bridge->_PlayCardboardVideo("v2");
  bridge->_PlayYoutubeVideoWithStartTime("v3", true, "03:06", false);
  bridge->_OpenChannel("c");
  bridge->_OpenUser("u");
  bridge->_Search("s");
  bridge->_OpenUploadSystem();
  bridge->_OpenPlaylist("p1");
  bridge->_PlayPlaylist("p2");
  bridge->_PlayCustomVideolist({"a", "b"}, 1, "00:00", true, false);
  bridge->_playPlaylistWithCustomActions("p3", 4, "00:00", true, false);
  // Each of the eleven requests has posted exactly one runnable, and none has run yet.
  EXPECT_EQ(h.run().java.pendingRunnables(), 11u);
  h.run().java.RunUiThread();
  h.Frames(1);
  // On a phone even the requests with a usable video identifier, such as "v1", go to the store
  // page.
  EXPECT_EQ(h.device.openedLinks, std::vector<std::string>(11, kStore));
  EXPECT_TRUE(PluginCalls("Upload").empty());  // the picker is never opened after a false answer

  // The key goes only to its three calls, each at its own place.
  const std::map<std::string, std::size_t> keyPlace = {
      {"PlayYoutubeVideoFrom", 2}, {"PlayCustomVideoList", 1}, {"PlayCustomPlaylist", 1}};
  // Goes through every call of this run, so a member that has no entry in keyPlace must not carry
  // the key anywhere.
  for (const auto& call : h.run().java.calls) {
    for (std::size_t i = 0; i < call.args.size(); ++i) {
      // Flags and numbers give a null pointer here and count as not being the key.
      const auto* text = std::get_if<std::string>(&call.args[i]);
      const bool isKey = text && *text == kKey;
      const auto place = keyPlace.find(call.member);
      // The comparison works both ways: the key in a wrong place fails, and so does another value
      // in the key's place.
      EXPECT_EQ(isKey, place != keyPlace.end() && place->second == i) << call.member << " argument " << i;
    }
  }
}

// A desktop has no video app to install: a video the player cannot play opens its own watch page; the
// other requests, and an identifier that would need escaping, keep the store page.
TEST_F(VideosAndMoreGamesSceneTest, OnADesktopAVideoThePlayerCannotPlayOpensItsWatchPage) {
  const std::string watch = "https://www.youtube.com/watch?v=";
  for (auto device : {platform::RuntimePlatform::LinuxDesktop, platform::RuntimePlatform::WindowsDesktop}) {
    SCOPED_TRACE(std::string(platform::ToString(device)));
    h.device.platform = device;
    h.device.openedLinks.clear();
    h.LaunchToMenu();
    auto* bridge = padshelf::YoutubePluginManager::instance();
    ASSERT_NE(bridge, nullptr);
    h.run().java.pluginAnswer = false;
    // Taken after the launch, so failures logged by the previous pass of the loop are not counted
    // again.
    const int failures = LogCount("YOU DONT HAVE YOUTUBE APP INSTALLED!");
    bridge->_PlayYoutubeVideo("v1-A_z", true);
    bridge->_PlayCardboardVideo("v2");
    bridge->_PlayYoutubeVideoWithStartTime("v3", true, "03:06", false);
    // An empty identifier names no video, and the "&" and "=" in the next one would change the
    // query of a watch link, so both fall back to the store page. The "-" and "_" of "v1-A_z" need
    // no escaping.
    bridge->_PlayYoutubeVideoWithStartTime("", true, "00:00", true);
    bridge->_PlayYoutubeVideoWithStartTime("a&b=c", true, "00:00", true);
    bridge->_OpenChannel("c");
    bridge->_PlayPlaylist("p2");
    h.run().java.RunUiThread();
    h.Frames(1);
    // Three watch pages, then four store pages: the empty identifier, the one with "&", the
    // channel and the playlist. The start time "03:06" given with v3 is not carried into its link.
    EXPECT_EQ(h.device.openedLinks, (std::vector<std::string>{watch + "v1-A_z", watch + "v2", watch + "v3",
                                                              kStore, kStore, kStore, kStore}));
    EXPECT_EQ(LogCount("YOU DONT HAVE YOUTUBE APP INSTALLED!") - failures, 7);
  }
}

TEST_F(VideosAndMoreGamesSceneTest, TheStripShowsTheCrossPromotionAndSwitchesEntriesByTheirX) {
  // Only G1 names an icon, G3 to G5 have nothing but a name, and G6 carries a member the list does
  // not know. None of these may cost a record its entry.
  const std::string games =
      R"({"crossItems":[{"game":"G1","urlIcon":"icons/1.png","urlPlayStore":"https://s.example/1"},)"
      R"({"game":"G2","urlPlayStore":"https://s.example/2"},{"game":"G3"},{"game":"G4"},{"game":"G5"},)"
      R"({"game":"G6","extra":1}]})";
  h.LaunchToMenu({{"cross_promotion", games}});
  padshelf::IniciandoApp::instance()->AbreMoreGames();
  h.Frames(2);
  engine::GameObject* strip = h.Object(std::string(kStrip) + "/Vista/Juegos");
  auto entries = strip->GetComponentsInChildren<MoreGames>(false);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0]->gameName(), "G1");
  EXPECT_EQ(entries[5]->gameName(), "G6");
  EXPECT_EQ(Text(std::string(kStrip) + "/Contador"), "6");
  // Six cells of 128 with 10 between them, side by side.
  EXPECT_EQ(strip->rect().sizeDelta().x, 6 * 128 + 5 * 10);
  // The game without "urlIcon" keeps its loading indicator.
  ASSERT_TRUE(h.run().http.Complete("icons/1.png", std::make_shared<engine::Texture2D>()));
  h.Frames(3);
  EXPECT_FALSE(h.Shown(entries[0]->gameObject().Path() + "/Tarjeta/Cargando"));
  EXPECT_TRUE(h.Shown(entries[1]->gameObject().Path() + "/Tarjeta/Cargando"));

  // Half a second after the strip's start its elements are watched along x only.
  h.Wait(0.6f);
  // The strip is 6 * 128 + 5 * 10 = 818 wide, more than the 540 checked below, so some entries
  // must lie outside. Both ends of the range count as on screen.
  for (auto* e : entries) {
    auto* element = e->GetComponent<padshelf::ScrollActivateElement>();
    const float x = e->rect().position().x;
    SCOPED_TRACE(e->gameName() + " at x " + std::to_string(x));
    EXPECT_EQ(element->enPantalla, x >= 0 && x <= 540);
    EXPECT_EQ(h.Shown(e->gameObject().Path() + "/Tarjeta"), element->enPantalla);
  }
  // Pins one entry that is known to be outside; the loop above would also pass if every entry were
  // on screen.
  EXPECT_FALSE(entries[5]->GetComponent<padshelf::ScrollActivateElement>()->enPantalla);
  // The left half of the screen gives the pivot (1, 0.5), the right half (0, 0.5).
  EXPECT_TRUE(entries[0]->GetComponent<padshelf::ScrollActivateElement>()->pivotEnMinHorizontal);
  EXPECT_EQ(entries[0]->rect().pivot(), (engine::Vector2{1, 0.5f}));
  // The pivot is chosen for entries off the screen too, as this one is.
  EXPECT_TRUE(entries[5]->GetComponent<padshelf::ScrollActivateElement>()->pivotEnMaxHorizontal);
  EXPECT_EQ(entries[5]->rect().pivot(), (engine::Vector2{0, 0.5f}));
}

TEST_F(VideosAndMoreGamesSceneTest, AFetchedDocumentMayNotPointStripIconsAtLocalFiles) {
  // next() prepares the launch that follows, so it must come before LaunchToMenu. The https
  // address is what makes the values count as a fetched document.
  h.next().remote.address = "https://config.example/padshelf.json";
  h.LaunchToMenu({{"cross_promotion", R"({"crossItems":[{"game":"G1","urlIcon":"icons/1.png"},)"
                                      R"({"game":"G2","urlIcon":"file:///home/u/secret.png"}]})"}});
  padshelf::IniciandoApp::instance()->AbreMoreGames();
  h.Frames(2);
  auto entries = h.Object(std::string(kStrip) + "/Vista/Juegos")->GetComponentsInChildren<MoreGames>(false);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->iconUrl, "icons/1.png");
  // A refused icon costs the entry only its address; the game itself stays in the strip. The
  // message counts games from 1, so entries[1] is "game 2".
  EXPECT_EQ(entries[1]->iconUrl, "");
  EXPECT_TRUE(engine::Log::Contains(
      "more games: \"cross_promotion\" game 2 points its icon at file:///home/u/secret.png; a document "
      "fetched over http or https may not point at local files"));
}

TEST_F(VideosAndMoreGamesSceneTest, AnUnreadableTextIsParsedAndLoggedOnceUntilItChanges) {
  h.LaunchToMenu({{"cross_promotion", R"({"crossItems": [)"}});
  padshelf::IniciandoApp::instance()->AbreMoreGames();
  // Thirty frames with the same text must give one line, so a failed text is remembered and not
  // parsed again each frame.
  h.Frames(30);
  EXPECT_EQ(LogCount("the cross-promotion list cannot be read"), 1);
  EXPECT_EQ(LogCount("column"), 1);  // the parser's position is in the line
  engine::GameObject* strip = h.Object(std::string(kStrip) + "/Vista/Juegos");
  EXPECT_TRUE(strip->GetComponentsInChildren<MoreGames>(false).empty());
  // Another unreadable text is a new failure; a readable one is parsed and built at once.
  padshelf::RemoteConfigMain::instance()->moreGames = "[1]";
  // "[1]" is well-formed JSON of the wrong shape and counts as unreadable as well. Five frames add
  // one line, 1 + 1 = 2.
  h.Frames(5);
  EXPECT_EQ(LogCount("the cross-promotion list cannot be read"), 2);
  // Assigning the field is enough; the open strip notices the change without being opened again.
  padshelf::RemoteConfigMain::instance()->moreGames = R"({"crossItems":[{"game":"Late"}]})";
  h.Frames(2);
  auto entries = strip->GetComponentsInChildren<MoreGames>(false);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->gameName(), "Late");
}

TEST_F(VideosAndMoreGamesSceneTest, TheOfflineListIsTenCellsHighWithoutSpacing) {
  h.LaunchToMenu();
  padshelf::IniciandoApp::instance()->AbreMoreGames();
  h.Frames(2);
  ASSERT_TRUE(h.Press(std::string(kStrip) + "/BotonOffline"));
  h.Frames(2);
  engine::GameObject* list = h.Object(std::string(kOffline) + "/Vista/Juegos");
  auto entries = list->GetComponentsInChildren<MoreGames>(false);
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0]->gameName(), "Lighthouse Keeper");
  EXPECT_FALSE(h.Shown(entries[0]->gameObject().Path() + "/Tarjeta/Cargando"));
  // Ten cells of 150 give 1500; any spacing would make the height larger.
  EXPECT_EQ(list->rect().sizeDelta().y, 10 * 150);
  // The button that built it is replaced by one that only opens it again.
  EXPECT_FALSE(h.Shown(std::string(kStrip) + "/BotonOffline"));
  EXPECT_TRUE(h.Shown(std::string(kStrip) + "/BotonOfflineVer"));
}

}  // namespace

namespace {

// No entry needs no room: 0, not one spacing below zero, in the video list and the strip alike.
TEST_F(VideosAndMoreGamesSceneTest, EmptyListsTakeNoRoom) {
  auto values = kVideos;
  // The record exists but its lower-case kind is not listed, so this list is empty through the
  // filter and not for lack of data.
  values["listaVideosEmulators"] = "VE1,Lower,https://w.example/e,eId,icons/e.png,About,emulator_video";
  values["cross_promotion"] = R"({"crossItems":[]})";
  h.LaunchToMenu(values);
  OpenVideos("VideosEmulator");
  EXPECT_TRUE(Videos().empty());
  EXPECT_EQ(h.Object(std::string(kList) + "/Vista/Videos")->rect().sizeDelta().y, 0);
  padshelf::IniciandoApp::instance()->AbreMoreGames();
  h.Frames(2);
  // The usual sum of cells and gaps would give 0 * 128 + (0 - 1) * 10 = -10 here.
  EXPECT_EQ(h.Object(std::string(kStrip) + "/Vista/Juegos")->rect().sizeDelta().x, 0);
}

}  // namespace

namespace {

TEST_F(VideosAndMoreGamesSceneTest, AStripEntryOpensItsLinkAfterEachPressAndNotOffline) {
  h.LaunchToMenu(
      {{"cross_promotion", R"({"crossItems":[{"game":"G1","urlPlayStore":"https://s.example/1"}]})"}});
  padshelf::IniciandoApp::instance()->AbreMoreGames();
  h.Frames(2);
  auto entries = h.Object(std::string(kStrip) + "/Vista/Juegos")->GetComponentsInChildren<MoreGames>(false);
  ASSERT_EQ(entries.size(), 1u);
  const std::string card = entries[0]->gameObject().Path() + "/Tarjeta";
  ASSERT_TRUE(h.Press(card));
  h.Wait(0.3f);
  ASSERT_TRUE(h.Press(card));
  // It is now 0.7 s since the first press and 0.4 s since the second, so only the first link may
  // be open. The next wait brings the second press to 0.7 s as well.
  h.Wait(0.4f);
  EXPECT_EQ(h.device.openedLinks,
            std::vector<std::string>{"https://s.example/1"});  // the second is still due
  h.Wait(0.3f);
  EXPECT_EQ(h.device.openedLinks, std::vector<std::string>(2, "https://s.example/1"));
  h.device.SetNetworkReachable(false);
  // The shell refreshes its connection flag once a frame, so the press must come after one.
  h.Frames(1);
  ASSERT_TRUE(h.Press(card));
  // As long as the wait that was enough online, so the count staying at 2 means the link was
  // withheld and not just late.
  h.Wait(0.7f);
  EXPECT_EQ(h.device.openedLinks.size(), 2u);
  EXPECT_TRUE(h.Shown("/Canvas/popupSinConexionGame"));
}

TEST_F(VideosAndMoreGamesSceneTest, TheBridgeWithoutThePluginLogsAndPostsNothingAndUploadsWhenItCan) {
  h.LaunchToMenu();
  auto* bridge = padshelf::YoutubePluginManager::instance();
  bridge->_OpenUploadSystem();
  h.run().java.RunUiThread();
  ASSERT_EQ(PluginCalls("Upload").size(), 1u);
  EXPECT_EQ(PluginCalls("Upload")[0].args, platform::JavaArgs{h.run().java.activity});
  // The class is taken away after the launch and after a request that worked, so the bridge has to
  // look it up for each request.
  h.run().java.RemoveClass(std::string(platform::kVideoPluginClass));
  bridge->_PlayYoutubeVideo("v1", true);
  // The missing class is noticed before anything is posted to the UI thread.
  EXPECT_EQ(h.run().java.pendingRunnables(), 0u);
  EXPECT_EQ(LogCount("com.lightshaft.youtube.MainActivity"), 1);
  EXPECT_EQ(LogCount("OKAY!!"), 0);  // written only once the class is there
}

TEST_F(VideosAndMoreGamesSceneTest, ASecondListWithoutClosingTheFirstBuildsNothing) {
  h.LaunchToMenu(kVideos);
  OpenVideos("VideosGamepad");
  // Called directly on the manager, so the first list is still in place when the second copy is
  // made.
  h.Get<padshelf::VideoManager>(kPopup)->InstanciaPlantilla();
  h.Frames(2);
  engine::GameObject* place = h.Object(std::string(kPopup) + "/popupListaVideosContent/ZonaLista/PosLista");
  // Both copies stay under the place; it is the content of the second that is missing. The path
  // suffix "[1]" selects the second of two siblings with the same name, while plain kList still
  // finds the first.
  ASSERT_EQ(place->childCount(), 2);
  // The second copy's builder found the first one registered and removed its own object.
  EXPECT_EQ(h.Object(std::string(kList) + "[1]/Vista/Videos"), nullptr);
  EXPECT_TRUE(place->GetChild(1)->GetComponentsInChildren<JPT_AbrirYoutube>(false).empty());
  EXPECT_EQ(Videos().size(), 2u);
}

}  // namespace
