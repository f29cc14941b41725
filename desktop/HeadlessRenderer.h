// Drawing without a display: SDL's software renderer on an offscreen surface, with the screen drawn
// into a target texture of the world's drawable size, so screenshots, captures and pixel tests work
// in headless runs.
#pragma once

#include <SDL.h>

#include <memory>

#include "desktop/Renderer.h"
#include "engine/Result.h"
#include "engine/World.h"

namespace desktop {

class HeadlessRenderer {
 public:
  // Opens its own font library unless `fonts` is given (which must then outlive this). Needs no
  // SDL video subsystem.
  static engine::Result<std::unique_ptr<HeadlessRenderer>> Create(RendererSettings settings = {},
                                                                  FontLibrary* fonts = nullptr);
  ~HeadlessRenderer();
  HeadlessRenderer(const HeadlessRenderer&) = delete;
  HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

  // A whole frame of the world at its drawable size (render-texture cameras included).
  void Render(engine::World& world);
  // Only the cameras with render textures, so their contents follow every headless frame; the
  // textures of pictures given back go too.
  void RenderCameras(engine::World& world);
  // From now on a read of the screen (ReadPixels, the capture service) first draws `world` when it
  // ran frames since the last drawing; null stops that. `world` must outlive this or be unset.
  void DrawOnRead(engine::World* world);

  // The last frame drawn, rows from the top; null before the first.
  const engine::Texture2D* Frame() const { return renderer_->targets().Screen(); }
  Renderer& renderer() { return *renderer_; }

 private:
  HeadlessRenderer() = default;

  std::unique_ptr<FontLibrary> ownedFonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  long long drawnFrame_ = -1;
};

}  // namespace desktop
