// A thin driver on the bridge's object: each operation calls the bridge held in `manager` with fixed
// arguments. The video entry plays its videos through PlayYoutubeWithLightBox.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace padshelf {

class YoutubePluginManager;

class YoutubePlayerDemo : public engine::Component {
 public:
  // Setting: the start time of the demo's custom-start plays.
  static constexpr const char* kDemoStart = "03:06";
  static constexpr const char* kFromTheStart = "00:00";

  std::vector<std::string> demoVideoList;

  void PlayDemoVideoWithBackOnFinish(std::string vID);
  void PlayDemoVideoWithoutBackOnFinish(std::string vID);
  void PlayDemo360Video(std::string vID);
  void PlayDemoLiveVideo(std::string vID);
  void PlayDemo360VideoWithVR(std::string vID);
  void PlayDemoYoutubeVideoWithCustomStart(std::string vID);
  void PlayDemoYoutubeVideoWithCustomStartWithLightBoxMode(std::string vID);
  void PlayYoutubeWithLightBox(std::string vID);
  void OpenDemoChannel(std::string channelID);
  void OpenDemoUser(std::string userID);
  void OpenDemoSearch(std::string searchSTR);
  void OpenDemoPlaylist(std::string playlistID);
  void PlayDemoPlaylist(std::string playlistID);
  void PlayDemoCustomPlaylist(std::string playlistID);
  void PlayDemoCustomVideoList();
  void Upload();
  // Loads the scene "menu".
  void BackToHome();

  static void Describe(engine::TypeInfo<YoutubePlayerDemo>& t);

 private:
  // The bridge in `manager`, or nothing (logged).
  YoutubePluginManager* Bridge() const;
  void PlayYoutubeVideo(std::string id, bool backWhenVideoFinish);
  void PlayCardboard(std::string id);
  void PlayYoutubeVideoWithStartTime(std::string id, bool autoPlay, std::string time, bool lightBoxMode);
  void OpenChannel(std::string id);
  void OpenUser(std::string id);
  void OpenSearch(std::string text);
  void OpenPlaylist(std::string id);
  void PlayPlaylist(std::string id);
  void PlayCustomPlaylist(std::string id, int startIndex, std::string time, bool autoplay, bool lightBoxMode);
  void PlayCustomVideoList(std::vector<std::string> videos, int startIndex, std::string time, bool autoplay,
                           bool lightBoxMode);
};

}  // namespace padshelf
