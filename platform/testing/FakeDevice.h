// A scriptable device for tests: the test sets the language, network, platform and version, and
// reads back the links opened, the quit requests and the files written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"

namespace platform::doubles {

class FakeDevice final : public Device {
 public:
  std::string Version() const override { return version; }
  std::string SystemLanguage() const override { return language; }
  Reachability NetworkReachability() const override { return reachability; }
  RuntimePlatform Platform() const override { return platform; }
  // Records the link; answers `canOpenLinks`.
  bool OpenURL(const std::string& link) override;
  void Quit() override { ++quitCount; }
  std::string TemporaryCachePath() const override { return cachePath; }
  // Keeps the bytes in `files`, or fails with `writeError` when it is set.
  engine::Result<void> WriteFileAtomically(const std::string& path,
                                           const std::vector<std::uint8_t>& bytes) override;

  // The network switch: on is a local-area network, off is none.
  void SetNetworkReachable(bool reachable) {
    reachability = reachable ? Reachability::ViaLocalArea : Reachability::NotReachable;
  }

  std::string version = "1.0";
  std::string language = "English";
  Reachability reachability = Reachability::ViaLocalArea;
  RuntimePlatform platform = RuntimePlatform::LinuxDesktop;
  std::string cachePath = "/tmp/padshelf-test-cache";
  bool canOpenLinks = true;
  std::optional<std::string> writeError;

  std::vector<std::string> openedLinks;
  int quitCount = 0;
  std::map<std::string, std::vector<std::uint8_t>> files;
};

}  // namespace platform::doubles
