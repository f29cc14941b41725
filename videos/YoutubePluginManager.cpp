// The video player bridge: requests posted to the Java UI thread, in posting order.
#include "videos/YoutubePluginManager.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "platform/Device.h"

namespace padshelf {

using engine::Log;
using platform::JavaArgs;
using platform::JavaObjectRef;
using platform::JavaValue;

namespace {

// Each operation becomes a call on the video player plugin in two stages. On the calling thread,
// Prepare reads the activity and opens the plugin class, and these are packed with a fallback link
// into a PluginRequest. On the Java UI thread, the request fetches the plugin's singleton, sets
// its context and calls the method. An answer of false opens the fallback link through the main
// thread, while a failed call is only logged. _OpenUploadSystem has its own second stage, which
// goes on to the upload picker.
constexpr const char* kNoAppMessage = "YOU DONT HAVE YOUTUBE APP INSTALLED!";

// What a request needs on the UI thread: copies only.
struct PluginRequest {
  // The raw pointers in this struct are not owned, so the services and the main thread queue must
  // stay valid until the posted work has run.
  platform::Java* java = nullptr;
  // Shared ownership keeps the class handle alive after the local handle in Send or
  // _OpenUploadSystem is gone.
  std::shared_ptr<platform::JavaClass> javaClass;
  JavaObjectRef activity;
  // Can also hold a video's watch page, because Send fills it from FallbackLink.
  std::string storeLink;
  engine::MainThreadQueue* mainThread = nullptr;
  platform::Device* device = nullptr;

  // The video app is missing: the store page (or the desktop's watch page) opens, on the main thread,
  // where the device is used.
  void OpenStore() const {
    // Logged whichever link follows, a watch page included, and even when no device can open it.
    Log::Error(kNoAppMessage);
    if (!device) {
      Log::Error("videos: no device service is provided, so the store page " + storeLink +
                 " cannot be opened");
      return;
    }
    // Copies the pointer and the link instead of capturing this, because the request may be gone
    // when the main thread runs the task.
    mainThread->Post([device = device, storeLink = storeLink] { device->OpenURL(storeLink); });
  }

  // "instance" and "setContext"; the plugin's singleton, or nothing (logged).
  JavaObjectRef Singleton() const {
    auto mycall = javaClass->CallStaticObject("instance");
    // Two failures meet here: the Java call itself failed, or it succeeded and returned null. Only
    // the first has an error message to append.
    if (!mycall || !*mycall) {
      Log::Error("videos: the video player plugin gave no instance" +
                 (mycall ? std::string() : ": " + mycall.error().message));
      return nullptr;
    }
    if (auto set = (*mycall)->CallVoid("setContext", {activity}); !set) {
      Log::Error("videos: the video player plugin refused its context: " + set.error().message);
      return nullptr;
    }
    return *mycall;
  }
};

}  // namespace

void YoutubePluginManager::Awake() { Singleton(); }

// Set here and not in Awake, so manager() gives null until a bridge has started, and demo calls
// made before that are logged and dropped.
void YoutubePluginManager::Start() { world().Statics<Statics>().manager = this; }

void YoutubePluginManager::Singleton() { ClaimInstance(); }

// The caller's class handle is written only on full success, but activityContext is already
// replaced when the activity was read and the plugin class is then not found.
bool YoutubePluginManager::Prepare(std::shared_ptr<platform::JavaClass>& javaClass) {
  auto* java = world().Service<platform::Java>();
  if (!java) {
    Log::Error("videos: no Java interop service is provided, so the video player plugin cannot be called");
    return false;
  }
  auto activityClass = java->FindClass(platform::kPlayerActivityClass);
  // A failed class lookup is carried over as the activity's error, so the single check below
  // covers both steps.
  auto activity = activityClass ? (*activityClass)->GetStaticObject("currentActivity")
                                : engine::Result<JavaObjectRef>(tl::unexpected(activityClass.error()));
  if (!activity) {
    Log::Error("videos: the current activity cannot be read: " + activity.error().message);
    return false;
  }
  activityContext = *activity;
  auto found = java->FindClass(platform::kVideoPluginClass);
  if (!found) {
    Log::Error("videos: " + found.error().message);
    return false;
  }
  javaClass = *found;
  return true;
}

std::string YoutubePluginManager::FallbackLink(const std::string& videoId) const {
  const auto* device = world().Service<platform::Device>();
  // Without a device service the platform counts as a phone, which selects the store page.
  const bool phone = !device || device->Platform() == platform::RuntimePlatform::Android ||
                     device->Platform() == platform::RuntimePlatform::IPhone;
  // Only an identifier that needs no escaping makes a watch link; any other keeps the store page.
  const bool plain = !videoId.empty() && std::all_of(videoId.begin(), videoId.end(), [](char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
  // On a desktop "a_b-1" gives the watch page address followed by "a_b-1", while "a b" or an empty
  // identifier gives the store link. On a phone every identifier gives the store link.
  return phone || !plain ? youtubeAPPDownload : kVideoWatchPage + videoId;
}

void YoutubePluginManager::Send(std::string method, JavaArgs args, bool okay, const std::string& videoId) {
  std::shared_ptr<platform::JavaClass> javaClass;
  if (!Prepare(javaClass)) return;
  // Comes before the request is posted, so it shows only that Prepare succeeded, not that the
  // video plays.
  if (okay) Log::Info("OKAY!!");
  PluginRequest request{world().Service<platform::Java>(),
                        javaClass,
                        activityContext,
                        FallbackLink(videoId),
                        &world().mainThread(),
                        world().Service<platform::Device>()};
  // The closure holds copies and no this, so it does not depend on the bridge still existing when
  // it runs. The Java pointer needs no check, because Prepare returns false without that service.
  request.java->RunOnUiThread([request, method = std::move(method), args = std::move(args)] {
    const JavaObjectRef mycall = request.Singleton();
    if (!mycall) return;
    auto answer = mycall->CallBool(method, args);
    if (!answer) {
      Log::Error("videos: the video player plugin failed " + method + ": " + answer.error().message);
      return;
    }
    if (*answer)
      Log::Info("OK PLAYBACK");
    else
      request.OpenStore();
  });
}

void YoutubePluginManager::_PlayYoutubeVideo(std::string videoId, bool backWhenVideoFinish) {
  // videoId is copied into the arguments, not moved, because Send still reads the same string for
  // the fallback link.
  Send("PlayYoutubeVideo", {videoId, backWhenVideoFinish}, true, videoId);
}

void YoutubePluginManager::_PlayCardboardVideo(std::string videoId) {
  Send("PlayForCardboard", {videoId}, false, videoId);
}

void YoutubePluginManager::_PlayYoutubeVideoWithStartTime(std::string videoId, bool autoPlay,
                                                          std::string time, bool lightBoxMode) {
  Send("PlayYoutubeVideoFrom", {videoId, autoPlay, youtubeDeveloperKey, std::move(time), lightBoxMode}, false,
       videoId);
}

void YoutubePluginManager::_OpenChannel(std::string channelId) {
  // With no video identifier passed, FallbackLink receives an empty string and gives the store
  // link on a desktop too.
  Send("OpenChannel", {std::move(channelId)});
}

void YoutubePluginManager::_OpenUser(std::string userId) { Send("OpenUser", {std::move(userId)}); }

void YoutubePluginManager::_Search(std::string searchText) { Send("OpenSearch", {std::move(searchText)}); }

void YoutubePluginManager::_OpenPlaylist(std::string playlistID) {
  Send("OpenPlaylist", {std::move(playlistID)});
}

void YoutubePluginManager::_PlayPlaylist(std::string playlistID) {
  Send("PlayPlaylist", {std::move(playlistID)});
}

void YoutubePluginManager::_PlayCustomVideolist(std::vector<std::string> videos, int startIndex,
                                                std::string time, bool autoplay, bool lightBoxMode) {
  // The developer key goes second here and in PlayCustomPlaylist, but third in
  // PlayYoutubeVideoFrom. The arguments are matched by position, so keep each order.
  Send("PlayCustomVideoList", {platform::JavaStringArray(std::move(videos)), youtubeDeveloperKey,
                               std::int32_t{startIndex}, std::move(time), autoplay, lightBoxMode});
}

void YoutubePluginManager::_playPlaylistWithCustomActions(std::string playlistID, int startIndex,
                                                          std::string time, bool autoplay,
                                                          bool lightBoxMode) {
  Send("PlayCustomPlaylist", {std::move(playlistID), youtubeDeveloperKey, std::int32_t{startIndex},
                              std::move(time), autoplay, lightBoxMode});
}

// Send ends with one true or false answer, but here an answer of true has to lead on to a second
// Java class, so the request is built and posted separately.
void YoutubePluginManager::_OpenUploadSystem() {
  std::shared_ptr<platform::JavaClass> javaClass;
  if (!Prepare(javaClass)) return;
  PluginRequest request{world().Service<platform::Java>(),
                        javaClass,
                        activityContext,
                        youtubeAPPDownload,
                        &world().mainThread(),
                        world().Service<platform::Device>()};
  request.java->RunOnUiThread([request] {
    const JavaObjectRef mycall = request.Singleton();
    if (!mycall) return;
    auto can = mycall->CallBool("CanOpenUpload");
    if (!can) {
      Log::Error("videos: the video player plugin failed CanOpenUpload: " + can.error().message);
      return;
    }
    if (!*can) {
      request.OpenStore();
      return;
    }
    // The activity is read again on the UI thread, so the picker gets the one current when the
    // task runs, not the one stored in the request.
    auto activityClass = request.java->FindClass(platform::kPlayerActivityClass);
    auto uploadContext = activityClass ? (*activityClass)->GetStaticObject("currentActivity")
                                       : engine::Result<JavaObjectRef>(tl::unexpected(activityClass.error()));
    auto pickerClass = request.java->FindClass(platform::kVideoPickerClass);
    auto androidObject = pickerClass ? (*pickerClass)->GetStaticObject("instance")
                                     : engine::Result<JavaObjectRef>(tl::unexpected(pickerClass.error()));
    // The order matters: androidObject is dereferenced only once it is known to hold a value. In
    // the message an activity error comes first, and a null picker is reported as "no picker"
    // because a successful result has no error to read.
    if (!uploadContext || !androidObject || !*androidObject) {
      Log::Error("videos: the upload picker cannot be reached: " +
                 (!uploadContext
                      ? uploadContext.error().message
                      : (androidObject ? std::string("no picker") : androidObject.error().message)));
      return;
    }
    if (auto up = (*androidObject)->CallVoid("Upload", {*uploadContext}); !up)
      Log::Error("videos: the upload picker failed: " + up.error().message);
  });
}

void YoutubePluginManager::Describe(engine::TypeInfo<YoutubePluginManager>& t) {
  // Of the bridge's requests, only those with at most one argument are registered here. The plays
  // that take flags, times or lists are left to C++ callers such as the demo driver.
  t.field("youtubeDeveloperKey", &YoutubePluginManager::youtubeDeveloperKey)
      .secret()
      .operation("_OpenUploadSystem", &YoutubePluginManager::_OpenUploadSystem)
      .operation("_PlayCardboardVideo", &YoutubePluginManager::_PlayCardboardVideo)
      .operation("_OpenChannel", &YoutubePluginManager::_OpenChannel)
      .operation("_OpenUser", &YoutubePluginManager::_OpenUser)
      .operation("_Search", &YoutubePluginManager::_Search)
      .operation("_OpenPlaylist", &YoutubePluginManager::_OpenPlaylist)
      .operation("_PlayPlaylist", &YoutubePluginManager::_PlayPlaylist)
      .singleton(&YoutubePluginManager::InstanceIn);
}

}  // namespace padshelf
