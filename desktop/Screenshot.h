// Screenshots: the last frame read back into a texture and written as a PNG file, atomically.
#pragma once

#include <filesystem>
#include <memory>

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

}  // namespace desktop
