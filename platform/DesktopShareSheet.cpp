// The desktop share sheet: clipboard through SDL, and a notice line for the user.
#include "platform/DesktopShareSheet.h"

#include <SDL.h>

#include <filesystem>

#include "engine/Log.h"

namespace platform {

// Share checks the picture, tries the clipboard, then builds one line that it logs, stores and
// passes to the listener. A missing picture or clipboard only changes the wording.
bool PutOnClipboard(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || text.find('\0') != std::string::npos) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) return false;
  char* held = SDL_GetClipboardText();
  const bool same = held && text == held;
  // SDL allocates the returned text for the caller, so it is released here, once the comparison
  // has read it.
  SDL_free(held);
  return same;
}

void DesktopShareSheet::Share(const ShareRequest& request) {
  std::error_code ec;
  // With the error code overload, a failed file check counts as no picture instead of throwing.
  const bool havePicture =
      !request.filePath.empty() && std::filesystem::is_regular_file(request.filePath, ec);
  if (!havePicture) {
    engine::Log::Error("share: the picture \"" + request.filePath +
                       "\" to share does not exist; sharing the text only");
  }

  const bool clipboard = PutOnClipboard(request.text);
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
  lastNotice_ = notice;
  // The move comes last because the log and lastNotice_ still needed the text.
  if (listener_) listener_({havePicture ? request.filePath : std::string(), clipboard, std::move(notice)});
}

}  // namespace platform
