// The desktop Linux device: version from the build, language from the locale, reachability from the
// network interfaces, links opened with xdg-open (no shell), the XDG cache folder, atomic writes.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"
#include "platform/Device.h"

struct ifaddrs;

namespace platform {

struct DesktopDeviceSettings {
  std::string version;                  // the build's PADSHELF_VERSION
  std::string locale;                   // for example "es_ES.UTF-8"; see PickLocale
  std::optional<std::string> language;  // --language: used as the system language as given
  std::optional<bool> networkOverride;  // --online (true) / --offline (false); none reads the interfaces
  std::string cacheFolder;              // see CacheFolderFor
  std::string linkOpener = "xdg-open";  // program started with the link as its only argument
  RuntimePlatform platform = RuntimePlatform::LinuxDesktop;
  std::chrono::milliseconds reachabilityRefresh{1000};  // how long one look at the interfaces holds

  // The locale and the cache folder from this process's environment; the rest at its defaults.
  static DesktopDeviceSettings FromEnvironment();
};

// What became of a link given to the opener, for the front end's notice: started, or no opener could
// open it (none could be started, or it ended with a failure).
struct LinkNotice {
  std::string link;
  bool opened = false;
};

class DesktopDevice final : public Device {
 public:
  explicit DesktopDevice(DesktopDeviceSettings settings);
  ~DesktopDevice() override;
  DesktopDevice(const DesktopDevice&) = delete;
  DesktopDevice& operator=(const DesktopDevice&) = delete;

  std::string Version() const override { return settings_.version; }
  std::string SystemLanguage() const override;
  Reachability NetworkReachability() const override;
  RuntimePlatform Platform() const override { return settings_.platform; }
  bool OpenURL(const std::string& link) override;
  void Quit() override { quitRequested_ = true; }
  std::string TemporaryCachePath() const override;
  engine::Result<void> WriteFileAtomically(const std::string& path,
                                           const std::vector<std::uint8_t>& bytes) override;

  // Forces the network on or off (the automation's "network on|off"); none goes back to the interfaces.
  void SetNetworkOverride(std::optional<bool> reachable);
  void SetLanguageOverride(std::optional<std::string> language);
  // Whether Quit was called; the host loop ends when it is.
  bool quitRequested() const { return quitRequested_; }
  // Collects link openers that have ended (logging a failed one); returns how many still run.
  // OpenURL calls it too, so no opener stays a zombie for long.
  int ReapOpeners();
  // Called on the main thread with each link an opener started for, and each one no opener could open.
  // A link refused for its scheme is only logged.
  void SetLinkListener(std::function<void(const LinkNotice&)> listener) {
    linkListener_ = std::move(listener);
  }

 private:
  struct Opener {
    pid_t pid;
    std::string link;
  };

  DesktopDeviceSettings settings_;
  std::vector<Opener> openers_;
  std::function<void(const LinkNotice&)> linkListener_;
  std::atomic<bool> quitRequested_{false};
  mutable std::optional<Reachability> probed_;
  mutable std::chrono::steady_clock::time_point probedAt_;
  mutable bool cacheFolderReported_ = false;
};

// ---- Rules the device applies, public so they can be checked one by one ----

// The first locale variable that is set and not empty, in the order LC_ALL, LC_MESSAGES, LANG.
std::string PickLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);

// The English one-word language name of a POSIX locale ("es_ES.UTF-8" gives "Spanish", "zh_TW"
// gives "ChineseTraditional"); "Unknown" for a language outside the app's list, or for "C".
std::string LanguageFromLocale(std::string_view locale);

// "$XDG_CACHE_HOME/padshelf" when that is an absolute path, else "<home>/.cache/padshelf".
std::string CacheFolderFor(std::string_view xdgCacheHome, std::string_view home);

// Succeeds for an absolute http or https link with a host, made only of the characters a link may
// hold (RFC 3986); the error says why another link is refused.
engine::Result<void> CheckOpenableLink(std::string_view link);

// What the interface list shows: an up, running, non-loopback interface with a routable address.
Reachability ReachabilityFromInterfaces(const ifaddrs* interfaces);

// The atomic file writer with the device's error texts; refuses a path that names no file.
engine::Result<void> AtomicWriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace platform
