// Headless drawing: a software renderer whose output surface is never shown; frames go into the
// screen target texture and are read back from there.
#include "desktop/HeadlessRenderer.h"

namespace desktop {

engine::Result<std::unique_ptr<HeadlessRenderer>> HeadlessRenderer::Create(RendererSettings settings,
                                                                           FontLibrary* fonts) {
  std::unique_ptr<HeadlessRenderer> out(new HeadlessRenderer());
  if (!fonts) {
    out->ownedFonts_ = TRY(FontLibrary::Create(settings.fonts));
    fonts = out->ownedFonts_.get();
  }
  // The surface only anchors the software renderer: the screen has a target texture of its own,
  // sized to the world at each frame.
  out->surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out->surface_)
    return engine::Fail(std::string("render: cannot make an offscreen surface: ") + SDL_GetError());
  out->sdl_ = SDL_CreateSoftwareRenderer(out->surface_);
  if (!out->sdl_)
    return engine::Fail(std::string("render: cannot start the software renderer: ") + SDL_GetError());
  settings.screenOutput = ScreenOutput::TextureOnly;
  out->renderer_ = std::make_unique<Renderer>(out->sdl_, *fonts, std::move(settings));
  return out;
}

HeadlessRenderer::~HeadlessRenderer() {
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessRenderer::Render(engine::World& world) {
  renderer_->DrawFrame(world);
  drawnFrame_ = world.frame();
}

void HeadlessRenderer::RenderCameras(engine::World& world) {
  renderer_->ReleaseGivenBack();
  renderer_->targets().DrawCameras(world, [&](const engine::GameObject* root, const View& view) {
    renderer_->DrawTree(world, root, view);
  });
}

void HeadlessRenderer::DrawOnRead(engine::World* world) {
  if (!world) {
    renderer_->targets().SetBeforeRead(nullptr);
    return;
  }
  renderer_->targets().SetBeforeRead([this, world] {
    if (world->frame() != drawnFrame_) Render(*world);
  });
}

}  // namespace desktop
