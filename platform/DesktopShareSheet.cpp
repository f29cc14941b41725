// The desktop share sheet: clipboard through SDL, and a notice line for the user.
#include "platform/DesktopShareSheet.h"

#include <SDL.h>

#include <filesystem>

#include "engine/Log.h"

namespace platform {

void DesktopShareSheet::Share(const ShareRequest& request) {
  std::error_code ec;
  const bool havePicture =
      !request.filePath.empty() && std::filesystem::is_regular_file(request.filePath, ec);
  if (!havePicture) {
    engine::Log::Error("share: the picture \"" + request.filePath +
                       "\" to share does not exist; sharing the text only");
  }

  const bool clipboard = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(request.text.c_str()) == 0;
  std::string notice = "share: ";
  if (havePicture) notice += "the picture is at " + request.filePath + "; ";
  if (clipboard) {
    notice += "the text is on the clipboard, ready to paste";
  } else {
    notice += "no clipboard here, the text is: " + request.text;
  }
  if (request.targetPackage)
    notice += " (meant for " + *request.targetPackage + ", which a desktop does not have)";
  engine::Log::Info(notice);
  lastNotice_ = std::move(notice);
}

}  // namespace platform
