// Facts about the device and the actions the app asks of it: version, language, network, platform,
// opening links, quitting, the cache folder and atomic file writes. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace platform {

// How the network can be reached, as a phone reports it. The app only tests "other than none".
enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

// Where the app runs. The editor cases are development runs inside an engine editor.
enum class RuntimePlatform {
  Android,
  IPhone,
  LinuxDesktop,
  WindowsDesktop,
  MacDesktop,
  LinuxEditor,
  WindowsEditor,
  MacEditor,
};

inline std::string_view ToString(Reachability reachability) {
  switch (reachability) {
    case Reachability::ViaCarrier:
      return "ViaCarrier";
    case Reachability::ViaLocalArea:
      return "ViaLocalArea";
    case Reachability::NotReachable:
      break;
  }
  return "NotReachable";
}

inline std::string_view ToString(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhone:
      return "IPhone";
    case RuntimePlatform::LinuxDesktop:
      return "LinuxDesktop";
    case RuntimePlatform::WindowsDesktop:
      return "WindowsDesktop";
    case RuntimePlatform::MacDesktop:
      return "MacDesktop";
    case RuntimePlatform::LinuxEditor:
      return "LinuxEditor";
    case RuntimePlatform::WindowsEditor:
      return "WindowsEditor";
    case RuntimePlatform::MacEditor:
      return "MacEditor";
  }
  return "Unknown";
}

class Device {
 public:
  virtual ~Device() = default;

  // The app's own version text, for example "0.1.0".
  virtual std::string Version() const = 0;
  // The English one-word name of the system language ("Spanish", "ChineseSimplified"), or "Unknown".
  virtual std::string SystemLanguage() const = 0;
  virtual Reachability NetworkReachability() const = 0;
  virtual RuntimePlatform Platform() const = 0;

  // Opens `link` in the user's browser or store app. Returns false, with a log line, when the link
  // is refused or no opener could be started; nothing comes back about what the opener did.
  virtual bool OpenURL(const std::string& link) = 0;
  // Asks the host to end the app after the current frame.
  virtual void Quit() = 0;

  // The folder for temporary files such as the shared picture; created when first asked for.
  virtual std::string TemporaryCachePath() const = 0;
  // Replaces the file at `path` with `bytes` so that a reader sees the old or the new file, never
  // a part of one.
  virtual engine::Result<void> WriteFileAtomically(const std::string& path,
                                                   const std::vector<std::uint8_t>& bytes) = 0;
};

}  // namespace platform
