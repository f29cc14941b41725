// The system share sheet: share a picture file with a subject and a text, optionally aimed at one
// app. The share runs on its own; nothing comes back. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ShareRequest {
  std::string filePath;  // the picture to share
  std::string subject;
  std::string text;
  std::optional<std::string> targetPackage;  // share straight to this app ("com.whatsapp")
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Whether an app with this package and entry activity is installed to share to.
  virtual bool HasAppTarget(std::string_view package, std::string_view activity) const = 0;
  // Opens the share sheet (or hands the request straight to the target app).
  virtual void Share(const ShareRequest& request) = 0;
};

}  // namespace platform
