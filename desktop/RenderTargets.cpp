// Off-screen targets: camera render textures drawn and read back every frame, and the lazily read
// copy of the last screen frame.
#include "desktop/RenderTargets.h"

#include "desktop/Renderer.h"
#include "engine/Log.h"
#include "engine/ui/Camera.h"

namespace desktop {
namespace {

// Draws into SDL target textures and copies the pixels back to memory. DrawCameras gives each
// camera's render texture its own SDL texture and reads it back at once. A screen frame is drawn
// between BeginScreen and EndScreen, and EndScreen raises screenFrame_; Screen compares that with
// copiedFrame_, so a frame is read back at most once while its copy is kept. The renderer has one
// current target, so code that switches it for a while restores it through KeepTarget.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

// Puts back the renderer's target when it goes out of scope.
class KeepTarget {
 public:
  // Remembers the target in use at this moment, so it has to be created before the first switch.
  explicit KeepTarget(SDL_Renderer* sdl) : sdl_(sdl), target_(SDL_GetRenderTarget(sdl)) {}
  ~KeepTarget() { SDL_SetRenderTarget(sdl_, target_); }
  KeepTarget(const KeepTarget&) = delete;
  KeepTarget& operator=(const KeepTarget&) = delete;

 private:
  SDL_Renderer* sdl_;
  SDL_Texture* target_;
};

Uint8 ToByte(float v) {
  // The negated test sends NaN to 0 as well. Adding 0.5 rounds to the nearest value: 0.5 becomes
  // 128.
  if (!(v > 0)) return 0;
  return static_cast<Uint8>(v >= 1 ? 255 : v * 255.0f + 0.5f);
}

}  // namespace

// Reads whichever target is current, so the caller has to set it first. Rows are packed at four
// bytes a pixel, and SDL converts from the target's own format.
bool ReadTarget(SDL_Renderer* sdl, int width, int height, engine::Texture2D& out) {
  if (width <= 0 || height <= 0) return false;
  if (out.width() != width || out.height() != height) out.Resize(width, height);
  const SDL_Rect whole{0, 0, width, height};
  const int rc = SDL_RenderReadPixels(sdl, &whole, SDL_PIXELFORMAT_RGBA32, out.pixels().data(), width * 4);
  out.MarkChanged();
  return rc == 0;
}

RenderTargets::RenderTargets(SDL_Renderer* sdl, ScreenOutput output) : sdl_(sdl), output_(output) {
  engine::ScreenReadback::current = this;
}

RenderTargets::~RenderTargets() {
  // A newer instance may have taken over since, and its registration must stay.
  if (engine::ScreenReadback::current == this) engine::ScreenReadback::current = nullptr;
  for (auto& [key, target] : cameraTargets_) {
    if (target.texture) SDL_DestroyTexture(target.texture);
  }
  if (screen_) SDL_DestroyTexture(screen_);
}

SDL_Texture* RenderTargets::TargetFor(const std::shared_ptr<engine::RenderTexture>& rt) {
  auto [it, added] = cameraTargets_.try_emplace(rt.get());
  Target& target = it->second;
  // The map is keyed by address, and a new render texture can land where a dead one was. Comparing
  // the owner notices that and replaces the old SDL texture. A failed creation is kept as null, so
  // its error is logged once, not every frame.
  if (!added && target.owner.lock() == rt) return target.texture;
  if (target.texture) SDL_DestroyTexture(target.texture);
  target = Target{rt, nullptr, rt->width(), rt->height()};
  target.texture =
      SDL_CreateTexture(sdl_, kTargetFormat, SDL_TEXTUREACCESS_TARGET, rt->width(), rt->height());
  if (!target.texture) {
    engine::Log::Error("render: cannot make the " + std::to_string(rt->width()) + " x " +
                       std::to_string(rt->height()) + " render target '" + rt->name() + "' (" +
                       SDL_GetError() + "); its camera draws nothing. Use a smaller render texture.");
  }
  return target.texture;
}

void RenderTargets::DropExpired() {
  for (auto it = cameraTargets_.begin(); it != cameraTargets_.end();) {
    // The map holds only weak owners, so it keeps no render texture alive; this frees the SDL
    // textures of those that have gone.
    if (it->second.owner.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = cameraTargets_.erase(it);
    } else {
      ++it;
    }
  }
}

void RenderTargets::DrawCameras(engine::World& world, const DrawTree& draw) {
  DrawCameras(world, world.CachedComponents<engine::Camera>(), draw);
}

void RenderTargets::DrawCameras(engine::World& world, const std::vector<engine::Camera*>& cameras,
                                const DrawTree& draw) {
  DropExpired();
  KeepTarget keep(sdl_);
  for (const engine::Camera* camera : cameras) {
    if (!camera->enabled() || !camera->targetTexture) continue;
    const std::shared_ptr<engine::RenderTexture>& rt = camera->targetTexture;
    SDL_Texture* texture = TargetFor(rt);
    if (!texture || SDL_SetRenderTarget(sdl_, texture) != 0) continue;
    const engine::Color bg = camera->backgroundColor;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
    SDL_RenderClear(sdl_);
    const engine::GameObject* root = camera->cullingRoot.get();
    // Without a culling root the camera covers the whole screen; with one, that object's rectangle
    // is fitted to the texture.
    const engine::Rect source = root ? root->rect().worldRect()
                                     : engine::Rect{0, 0, static_cast<float>(world.screenWidth()),
                                                    static_cast<float>(world.screenHeight())};
    draw(root, View::Fit(source, rt->width(), rt->height()));
    // This has to come before the next camera switches the target, because the pixels are read
    // from the current one.
    if (!ReadTarget(sdl_, rt->width(), rt->height(), rt->contents())) {
      engine::Log::Error("render: cannot read back the render target '" + rt->name() +
                         "': " + SDL_GetError());
    }
  }
}

bool RenderTargets::BeginScreen(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (output_ == ScreenOutput::Direct) {
    SDL_SetRenderTarget(sdl_, nullptr);
  } else {
    // The texture is reused from frame to frame and made again only when the size changes.
    if (!screen_ || screenWidth_ != width || screenHeight_ != height) {
      if (screen_) SDL_DestroyTexture(screen_);
      screen_ = SDL_CreateTexture(sdl_, kTargetFormat, SDL_TEXTUREACCESS_TARGET, width, height);
      if (!screen_) {
        engine::Log::Error("render: cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                           " screen target (" + SDL_GetError() + "); the frame is not drawn");
        screenWidth_ = screenHeight_ = 0;
        return false;
      }
    }
    if (SDL_SetRenderTarget(sdl_, screen_) != 0) return false;
  }
  screenWidth_ = width;
  screenHeight_ = height;
  return true;
}

void RenderTargets::EndScreen() {
  if (output_ != ScreenOutput::Direct) {
    SDL_SetRenderTarget(sdl_, nullptr);
    if (output_ == ScreenOutput::ThroughTexture) {
      // Without blending the frame replaces the window's pixels, whatever alpha it holds.
      SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(sdl_, screen_, nullptr, nullptr);
    }
  }
  // Makes the copy held by Screen out of date.
  ++screenFrame_;
}

const engine::Texture2D* RenderTargets::Screen() const {
  // The callback runs before the frame numbers are compared, so a frame it finishes is the one
  // read. reading_ stops endless recursion if the callback calls Screen itself.
  if (beforeRead_ && !reading_) {
    reading_ = true;
    beforeRead_();
    reading_ = false;
  }
  if (screenFrame_ == 0) return nullptr;
  if (copiedFrame_ == screenFrame_) return &copy_;
  KeepTarget keep(sdl_);
  if (SDL_SetRenderTarget(sdl_, output_ == ScreenOutput::Direct ? nullptr : screen_) != 0 ||
      !ReadTarget(sdl_, screenWidth_, screenHeight_, copy_)) {
    engine::Log::Error(std::string("render: cannot read back the screen: ") + SDL_GetError());
    return nullptr;
  }
  // Set only after a successful read, so a failed one is tried again at the next call.
  copiedFrame_ = screenFrame_;
  return &copy_;
}

engine::Texture2D RenderTargets::TakeScreen() {
  if (!Screen()) return {};
  engine::Texture2D taken = std::move(copy_);
  copy_ = engine::Texture2D();
  // The pixels have been moved out, so the next Screen has to read again. Frame 0 stands for no
  // copy, since Screen returns earlier while no frame is finished.
  copiedFrame_ = 0;
  return taken;
}

}  // namespace desktop
