// Screen capture for sharing: read a render target (or the screen) back into a texture, and write
// a texture as a PNG file. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/Result.h"

namespace platform {

struct CaptureRequest {
  int width = 512;  // size of the texture made
  int height = 512;
  // What is read: this target, or with none the active render target, else the screen.
  engine::RenderTexture* source = nullptr;
  bool opaque = true;  // an RGB picture: alpha is set to full
};

class Capture {
 public:
  virtual ~Capture() = default;
  // A new texture of the requested size holding the source's pixels from its bottom-left corner;
  // pixels the source does not cover are transparent (black when opaque).
  virtual engine::Result<std::shared_ptr<engine::Texture2D>> CaptureToTexture(
      const CaptureRequest& request) = 0;
  // Encodes `texture` as PNG and replaces the file at `path` atomically.
  virtual engine::Result<void> SavePNG(const engine::Texture2D& texture, const std::string& path) = 0;
};

}  // namespace platform
