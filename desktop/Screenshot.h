// Screenshots: the last frame read back into a texture and written as a PNG file, atomically, at
// once or on a thread of their own while the app goes on.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "engine/Resources.h"
#include "engine/Result.h"

namespace desktop {

// A copy of the frame the screen read-back holds.
engine::Result<std::shared_ptr<engine::Texture2D>> CaptureScreen(const engine::ScreenReadback& screen);

// Encodes `texture` as PNG and replaces `file` with it: written to a temporary file in the same
// folder, flushed, then renamed over `file`, so a reader never sees half a picture.
engine::Result<> WritePNG(const engine::Texture2D& texture, const std::filesystem::path& file);

// The frame the screen read-back holds, written as WritePNG writes (without a copy of it first).
engine::Result<> SaveScreenshot(const engine::ScreenReadback& screen, const std::filesystem::path& file);

// Writes frames as SaveScreenshot does, each on a thread of its own, so the caller goes on while the
// PNG is encoded and written. The app host's screenshots go through it.
class ScreenshotWriter {
 public:
  ScreenshotWriter() = default;
  // Waits for every write still going; a failure that Finish did not report is logged.
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  // Takes the frame the screen read-back holds and starts writing it to `file`; fails at once when no
  // frame has been drawn.
  engine::Result<> Start(engine::ScreenReadback& screen, const std::filesystem::path& file);
  // Waits for every write started so far; the first failure among them (any others are logged).
  engine::Result<> Finish();

 private:
  std::vector<std::future<engine::Result<>>> writes_;
};

}  // namespace desktop
