// The desktop share sheet: the picture stays where it was written (the cache folder), the text
// goes to the clipboard, and the user is told where both are.
#pragma once

#include <functional>
#include <string>

#include "platform/ShareSheet.h"

namespace platform {

// What a share left where, for the front end's notice.
struct ShareNotice {
  std::string picturePath;  // empty when there was no picture to share
  bool onClipboard = false;
  std::string line;  // the log line
};

// Puts `text` on the clipboard when a video device is running; true when the clipboard reads back the
// very text (SDL's C strings cannot carry a NUL character). The link notices use it too.
bool PutOnClipboard(const std::string& text);

class DesktopShareSheet final : public ShareSheet {
 public:
  // A desktop has no apps to share to.
  bool HasAppTarget(std::string_view, std::string_view) const override { return false; }
  // Puts the text on the clipboard when a video device is running (else only logs it) and writes
  // a "share: " line saying where the picture and the text are. The clipboard counts only when it
  // reads back the very text (SDL's C strings cannot carry a NUL character).
  void Share(const ShareRequest& request) override;

  // The last line the user was told, for the front end to show.
  const std::string& lastNotice() const { return lastNotice_; }
  // Called with each notice, for the front end's toast.
  void SetNoticeListener(std::function<void(const ShareNotice&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  std::string lastNotice_;
  std::function<void(const ShareNotice&)> listener_;
};

}  // namespace platform
