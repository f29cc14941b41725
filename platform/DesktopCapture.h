// The desktop capture: render-target read-back through Texture2D::ReadPixels, PNG through SDL_image,
// files written through the device's atomic write.
#pragma once

#include "platform/Capture.h"
#include "platform/Device.h"

namespace platform {

class DesktopCapture final : public Capture {
 public:
  // `device` must outlive this.
  explicit DesktopCapture(Device& device) : device_(device) {}

  engine::Result<std::shared_ptr<engine::Texture2D>> CaptureToTexture(const CaptureRequest& request) override;
  engine::Result<void> SavePNG(const engine::Texture2D& texture, const std::string& path) override;

 private:
  Device& device_;
};

}  // namespace platform
