// The bridge to the video player plugin: one operation per plugin service. Each fetches the current
// activity, opens the plugin's class and posts a request to the Java UI thread, where the plugin is
// called; when the plugin answers false, the video app's store page opens so the user can install it.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Singleton.h"
#include "engine/World.h"
#include "platform/Java.h"

namespace padshelf {

struct YoutubePluginStatics;

class YoutubePluginManager : public engine::Component,
                             public engine::Singleton<YoutubePluginManager, YoutubePluginStatics> {
 public:
  // Setting: the player interface's developer key (39 letters and digits). Sent to the plugin by the
  // three calls that take one; never written to the log.
  static constexpr const char* kDeveloperKey = "PadshelfDesktopPlayerKey000000000000000";
  // Setting: the video app's store listing, opened when the plugin reports failure.
  static constexpr const char* kYoutubeStoreLink =
      "https://play.google.com/store/apps/details?id=com.google.android.youtube";

  // Setting: a desktop has no video app to install, so a video the player cannot play opens its own
  // watch page there: this address followed by the video's identifier.
  static constexpr const char* kVideoWatchPage = "https://www.youtube.com/watch?v=";

  std::string youtubeDeveloperKey = kDeveloperKey;

  // The bridge that reached its start last.
  static YoutubePluginManager* manager();

  // Creation: the singleton rule.
  void Awake() override;
  // Start: this bridge becomes `manager`.
  void Start() override;

  void _PlayYoutubeVideo(std::string videoId, bool backWhenVideoFinish);
  void _PlayCardboardVideo(std::string videoId);
  void _PlayYoutubeVideoWithStartTime(std::string videoId, bool autoPlay, std::string time,
                                      bool lightBoxMode);
  void _OpenChannel(std::string channelId);
  void _OpenUser(std::string userId);
  void _Search(std::string searchText);
  void _OpenUploadSystem();
  void _OpenPlaylist(std::string playlistID);
  void _PlayPlaylist(std::string playlistID);
  void _PlayCustomVideolist(std::vector<std::string> videos, int startIndex, std::string time, bool autoplay,
                            bool lightBoxMode);
  void _playPlaylistWithCustomActions(std::string playlistID, int startIndex, std::string time, bool autoplay,
                                      bool lightBoxMode);

  void Singleton();

  static void Describe(engine::TypeInfo<YoutubePluginManager>& t);

 private:
  // Steps on the main thread: the activity and the class handle; false (logged) when either is missing.
  bool Prepare(std::shared_ptr<platform::JavaClass>& javaClass);
  // Posts the request that calls `method` on the plugin's singleton with `args`; `videoId` names the
  // video a play request is for (its desktop fallback).
  void Send(std::string method, platform::JavaArgs args, bool okay = false, const std::string& videoId = {});
  // What a failed request opens: the video app's store page, or on a desktop the video's watch page.
  std::string FallbackLink(const std::string& videoId) const;

  std::string youtubeAPPDownload = kYoutubeStoreLink;
  // The request carries its own copy of the activity; the plugin objects are fetched by each request
  // on the UI thread and kept there, so nothing is shared between the threads.
  platform::JavaObjectRef activityContext;
};

// The bridge's per-world statics: the singleton and the bridge the demo driver calls through.
struct YoutubePluginStatics {
  engine::Ref<YoutubePluginManager> instance;
  engine::Ref<YoutubePluginManager> manager;
};

inline YoutubePluginManager* YoutubePluginManager::manager() {
  YoutubePluginStatics* s = statics();
  return s ? s->manager.get() : nullptr;
}

}  // namespace padshelf
