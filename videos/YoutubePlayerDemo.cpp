// The demo driver of the video player bridge.
#include "videos/YoutubePlayerDemo.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "videos/YoutubePluginManager.h"

namespace padshelf {

// The public operations fill in fixed arguments and pass them to private helpers, which forward
// them to the video player bridge. The bridge is looked up anew at every call, so one that starts
// later is picked up without any setup here. When none has started, the error is logged, the null
// result makes the caller skip its request, and nothing is queued for later. Upload asks the
// bridge directly, and BackToHome uses only the world's scene loading.
YoutubePluginManager* YoutubePlayerDemo::Bridge() const {
  YoutubePluginManager* bridge = YoutubePluginManager::manager();
  if (!bridge)
    engine::Log::Error(
        "videos: no video player bridge (YoutubePluginManager) has started, so the demo does nothing");
  return bridge;
}

void YoutubePlayerDemo::PlayDemoVideoWithBackOnFinish(std::string vID) {
  PlayYoutubeVideo(std::move(vID), true);
}
void YoutubePlayerDemo::PlayDemoVideoWithoutBackOnFinish(std::string vID) {
  PlayYoutubeVideo(std::move(vID), false);
}
// Sends the same request as PlayDemoVideoWithBackOnFinish; nothing in the call tells the bridge
// that this is a 360 video.
void YoutubePlayerDemo::PlayDemo360Video(std::string vID) { PlayYoutubeVideo(std::move(vID), true); }
// The same request again: the bridge is not told that the video is live.
void YoutubePlayerDemo::PlayDemoLiveVideo(std::string vID) { PlayYoutubeVideo(std::move(vID), true); }
// Uses the bridge's separate cardboard call, which takes the identifier alone, with no flag for
// going back at the end.
void YoutubePlayerDemo::PlayDemo360VideoWithVR(std::string vID) { PlayCardboard(std::move(vID)); }
// For "abc" the bridge receives "abc", autoplay true, time "03:06" and light box false.
void YoutubePlayerDemo::PlayDemoYoutubeVideoWithCustomStart(std::string vID) {
  PlayYoutubeVideoWithStartTime(std::move(vID), true, kDemoStart, false);
}
void YoutubePlayerDemo::PlayDemoYoutubeVideoWithCustomStartWithLightBoxMode(std::string vID) {
  PlayYoutubeVideoWithStartTime(std::move(vID), true, kDemoStart, true);
}
// Differs from the custom start in light box mode only in the time: "abc" goes out with true,
// "00:00" and true.
void YoutubePlayerDemo::PlayYoutubeWithLightBox(std::string vID) {
  PlayYoutubeVideoWithStartTime(std::move(vID), true, kFromTheStart, true);
}
void YoutubePlayerDemo::OpenDemoChannel(std::string channelID) { OpenChannel(std::move(channelID)); }
void YoutubePlayerDemo::OpenDemoUser(std::string userID) { OpenUser(std::move(userID)); }
void YoutubePlayerDemo::OpenDemoSearch(std::string searchSTR) { OpenSearch(std::move(searchSTR)); }
void YoutubePlayerDemo::OpenDemoPlaylist(std::string playlistID) { OpenPlaylist(std::move(playlistID)); }
void YoutubePlayerDemo::PlayDemoPlaylist(std::string playlistID) { PlayPlaylist(std::move(playlistID)); }
// Sends start index 4, time "00:00", autoplay on and light box off; the index goes out as it is,
// since the playlist's length is not known here.
void YoutubePlayerDemo::PlayDemoCustomPlaylist(std::string playlistID) {
  PlayCustomPlaylist(std::move(playlistID), 4, kFromTheStart, true, false);
}
// The helper takes the list by value, so it moves a copy on to the bridge and demoVideoList keeps
// its entries for the next call.
void YoutubePlayerDemo::PlayDemoCustomVideoList() {
  PlayCustomVideoList(demoVideoList, 1, kFromTheStart, true, false);
}
void YoutubePlayerDemo::Upload() {
  if (YoutubePluginManager* b = Bridge()) b->_OpenUploadSystem();
}
// Needs no bridge, so it works even when the other operations only log an error.
void YoutubePlayerDemo::BackToHome() { world().LoadScene("menu"); }

void YoutubePlayerDemo::PlayYoutubeVideo(std::string id, bool backWhenVideoFinish) {
  if (YoutubePluginManager* b = Bridge()) b->_PlayYoutubeVideo(std::move(id), backWhenVideoFinish);
}
void YoutubePlayerDemo::PlayCardboard(std::string id) {
  if (YoutubePluginManager* b = Bridge()) b->_PlayCardboardVideo(std::move(id));
}
void YoutubePlayerDemo::PlayYoutubeVideoWithStartTime(std::string id, bool autoPlay, std::string time,
                                                      bool lightBoxMode) {
  // Logged before the bridge is looked up, so this line appears even when no request goes out.
  engine::Log::Info("Tried!");
  if (YoutubePluginManager* b = Bridge())
    b->_PlayYoutubeVideoWithStartTime(std::move(id), autoPlay, std::move(time), lightBoxMode);
}
void YoutubePlayerDemo::OpenChannel(std::string id) {
  if (YoutubePluginManager* b = Bridge()) b->_OpenChannel(std::move(id));
}
void YoutubePlayerDemo::OpenUser(std::string id) {
  if (YoutubePluginManager* b = Bridge()) b->_OpenUser(std::move(id));
}
void YoutubePlayerDemo::OpenSearch(std::string text) {
  if (YoutubePluginManager* b = Bridge()) b->_Search(std::move(text));
}
void YoutubePlayerDemo::OpenPlaylist(std::string id) {
  if (YoutubePluginManager* b = Bridge()) b->_OpenPlaylist(std::move(id));
}
void YoutubePlayerDemo::PlayPlaylist(std::string id) {
  if (YoutubePluginManager* b = Bridge()) b->_PlayPlaylist(std::move(id));
}
// Here autoplay comes after the time, while PlayYoutubeVideoWithStartTime takes it before the
// time. The bridge's methods keep the same two orders, so check the position of the flags when
// changing either call.
void YoutubePlayerDemo::PlayCustomPlaylist(std::string id, int startIndex, std::string time, bool autoplay,
                                           bool lightBoxMode) {
  if (YoutubePluginManager* b = Bridge())
    b->_playPlaylistWithCustomActions(std::move(id), startIndex, std::move(time), autoplay, lightBoxMode);
}
void YoutubePlayerDemo::PlayCustomVideoList(std::vector<std::string> videos, int startIndex, std::string time,
                                            bool autoplay, bool lightBoxMode) {
  if (YoutubePluginManager* b = Bridge())
    b->_PlayCustomVideolist(std::move(videos), startIndex, std::move(time), autoplay, lightBoxMode);
}

void YoutubePlayerDemo::Describe(engine::TypeInfo<YoutubePlayerDemo>& t) {
  // Operations are registered under text names that do not follow a rename of the C++ method. The
  // private helpers are left out, so a new demo action needs both a public method and an entry
  // here.
  t.field("demoVideoList", &YoutubePlayerDemo::demoVideoList)
      .operation("PlayDemoVideoWithBackOnFinish", &YoutubePlayerDemo::PlayDemoVideoWithBackOnFinish)
      .operation("PlayDemoVideoWithoutBackOnFinish", &YoutubePlayerDemo::PlayDemoVideoWithoutBackOnFinish)
      .operation("PlayDemo360Video", &YoutubePlayerDemo::PlayDemo360Video)
      .operation("PlayDemoLiveVideo", &YoutubePlayerDemo::PlayDemoLiveVideo)
      .operation("PlayDemo360VideoWithVR", &YoutubePlayerDemo::PlayDemo360VideoWithVR)
      .operation("PlayDemoYoutubeVideoWithCustomStart",
                 &YoutubePlayerDemo::PlayDemoYoutubeVideoWithCustomStart)
      .operation("PlayDemoYoutubeVideoWithCustomStartWithLightBoxMode",
                 &YoutubePlayerDemo::PlayDemoYoutubeVideoWithCustomStartWithLightBoxMode)
      .operation("PlayYoutubeWithLightBox", &YoutubePlayerDemo::PlayYoutubeWithLightBox)
      .operation("OpenDemoChannel", &YoutubePlayerDemo::OpenDemoChannel)
      .operation("OpenDemoUser", &YoutubePlayerDemo::OpenDemoUser)
      .operation("OpenDemoSearch", &YoutubePlayerDemo::OpenDemoSearch)
      .operation("OpenDemoPlaylist", &YoutubePlayerDemo::OpenDemoPlaylist)
      .operation("PlayDemoPlaylist", &YoutubePlayerDemo::PlayDemoPlaylist)
      .operation("PlayDemoCustomPlaylist", &YoutubePlayerDemo::PlayDemoCustomPlaylist)
      .operation("PlayDemoCustomVideoList", &YoutubePlayerDemo::PlayDemoCustomVideoList)
      .operation("Upload", &YoutubePlayerDemo::Upload)
      .operation("BackToHome", &YoutubePlayerDemo::BackToHome);
}

}  // namespace padshelf
