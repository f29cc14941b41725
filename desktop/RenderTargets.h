// Off-screen targets: each camera with a render texture gets an SDL target texture of that size,
// drawn every frame and read back into the render texture's contents; and the screen read-back that
// Texture2D::ReadPixels and the capture service use when no render texture is active.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Resources.h"
#include "engine/World.h"

namespace engine {
class Camera;
}

namespace desktop {

struct View;

// Where the screen is drawn: straight into the renderer's output (which must keep its pixels after
// the frame, as a software renderer's surface does), into a texture then copied to the output (a
// window, whose back buffer is gone after presenting), or into a texture only (headless).
enum class ScreenOutput { Direct, ThroughTexture, TextureOnly };

class RenderTargets final : public engine::ScreenReadback {
 public:
  // Draws a subtree (every root when null) into the current target through a view.
  using DrawTree = std::function<void(const engine::GameObject* root, const View& view)>;

  // `sdl` must outlive this. Becomes the current screen read-back (until destroyed).
  RenderTargets(SDL_Renderer* sdl, ScreenOutput output);
  ~RenderTargets() override;
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // Every enabled camera with a render texture, on a shown object, in hierarchy order: clears its
  // target with the camera's background, draws its culling root (else the whole scene) fitted into
  // the target, and copies the pixels into the render texture's contents.
  void DrawCameras(engine::World& world, const DrawTree& draw);
  // The same with the cameras already found (shown ones, in hierarchy order).
  void DrawCameras(engine::World& world, const std::vector<engine::Camera*>& cameras, const DrawTree& draw);

  // Makes the screen's target current for a frame of width x height; false when there is nothing
  // to draw into (a minimised window). Pair with EndScreen.
  bool BeginScreen(int width, int height);
  // Copies the screen texture to the output (ThroughTexture) and marks a new frame for the read-back.
  void EndScreen();

  // The last screen frame, read back on first use after each frame (rows from the top).
  const engine::Texture2D* Screen() const override;
  // The read-back copy itself, moved out.
  engine::Texture2D TakeScreen() override;
  // Called before a read-back; a headless host uses it to draw the world's current state on demand.
  void SetBeforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }

  std::size_t targetCount() const { return cameraTargets_.size(); }

 private:
  struct Target {
    std::weak_ptr<engine::RenderTexture> owner;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  SDL_Texture* TargetFor(const std::shared_ptr<engine::RenderTexture>& rt);
  void DropExpired();

  SDL_Renderer* sdl_;
  ScreenOutput output_;
  std::unordered_map<const engine::RenderTexture*, Target> cameraTargets_;
  SDL_Texture* screen_ = nullptr;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  std::uint64_t screenFrame_ = 0;  // frames drawn
  std::function<void()> beforeRead_;
  mutable engine::Texture2D copy_;
  mutable std::uint64_t copiedFrame_ = 0;
  mutable bool reading_ = false;
};

// Reads the renderer's current target into `out` (resized to width x height), rows from the top.
bool ReadTarget(SDL_Renderer* sdl, int width, int height, engine::Texture2D& out);

}  // namespace desktop
