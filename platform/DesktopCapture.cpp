// The desktop capture: reads back the chosen target into a texture and saves textures as PNG.
#include "platform/DesktopCapture.h"

#include <string>

namespace platform {

namespace {

constexpr int kMaxSide = 8192;

// Makes `target` the active render target for as long as it lives, then puts back the previous one.
class ActiveTarget {
 public:
  explicit ActiveTarget(engine::RenderTexture* target) : previous_(engine::RenderTexture::active) {
    if (target) engine::RenderTexture::active = target;
  }
  ~ActiveTarget() { engine::RenderTexture::active = previous_; }
  ActiveTarget(const ActiveTarget&) = delete;
  ActiveTarget& operator=(const ActiveTarget&) = delete;

 private:
  engine::RenderTexture* previous_;
};

// The size of what ReadPixels reads from now: the active target, else the screen.
const engine::Texture2D* CurrentSource() {
  if (engine::RenderTexture::active) return &engine::RenderTexture::active->contents();
  return engine::ScreenReadback::current ? engine::ScreenReadback::current->Screen() : nullptr;
}

}  // namespace

engine::Result<std::shared_ptr<engine::Texture2D>> DesktopCapture::CaptureToTexture(
    const CaptureRequest& request) {
  if (request.width <= 0 || request.height <= 0 || request.width > kMaxSide || request.height > kMaxSide) {
    return engine::Fail("capture: cannot make a " + std::to_string(request.width) + " x " +
                        std::to_string(request.height) + " picture; each side must be 1 to " +
                        std::to_string(kMaxSide) + " pixels");
  }
  ActiveTarget active(request.source);
  const engine::Texture2D* source = CurrentSource();
  if (!source)
    return engine::Fail("capture: there is no render target or screen to read from; nothing was drawn yet");

  auto texture = std::make_shared<engine::Texture2D>(request.width, request.height, "capture");
  const engine::Rect whole{0, 0, static_cast<float>(source->width()), static_cast<float>(source->height())};
  texture->ReadPixels(whole, 0, 0);
  if (request.opaque) {
    auto& pixels = texture->pixels();
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    texture->MarkChanged();
  }
  return texture;
}

engine::Result<void> DesktopCapture::SavePNG(const engine::Texture2D& texture, const std::string& path) {
  const auto png = TRY(texture.EncodeToPNG());
  return device_.WriteFileAtomically(path, png);
}

}  // namespace platform
