// Draws a world's UI onto an SDL_Renderer in hierarchy order: images (simple, sliced, filled), raw
// images, text displays, button tints and mask clipping; textures are uploaded once per pixel version.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "desktop/FontLibrary.h"
#include "desktop/GlyphAtlas.h"
#include "desktop/LabelLayout.h"
#include "desktop/RenderTargets.h"
#include "desktop/TextLayout.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Result.h"
#include "engine/World.h"

namespace engine {
class Camera;
class Image;
class RawImage;
class TextDisplay;
}  // namespace engine

namespace desktop {

struct RendererSettings {
  FontLibrarySettings fonts;           // used when the renderer opens its own font library
  SDL_Color clearColor{0, 0, 0, 255};  // screen background when no enabled screen camera gives one
  // A window wants ThroughTexture, so the frame can be read back after it was presented.
  ScreenOutput screenOutput = ScreenOutput::Direct;
  bool linearFiltering = true;        // scaled images are smoothed
  int idleFramesBeforeRelease = 300;  // cached textures and layouts unused this long are freed
  std::string language;               // the app's language, for the regional forms of Han characters
  // Keep stretched images and whole labels in textures of their own while they stay the same, so
  // each costs one plain copy a frame. Unset: on for a software renderer, where it pays.
  std::optional<bool> bake;
  LabelFitSettings fit;  // the smallest size a label may shrink to
};

// How a part of the world lands in a target: `source` (world pixels, origin bottom-left, y up) is
// scaled uniformly and centred in a target of width x height pixels (origin top-left, y down).
struct View {
  engine::Rect source;
  int width = 0;
  int height = 0;
  float scale = 1;
  float offsetX = 0;
  float offsetY = 0;

  static View Fit(engine::Rect source, int width, int height);
  // The whole drawable at one world pixel per target pixel.
  static View Screen(const engine::World& world);
  SDL_FRect Map(engine::Rect r) const;
};

class Renderer {
 public:
  // Opens its own font library (fontconfig); fails when no font is installed.
  static engine::Result<std::unique_ptr<Renderer>> Create(SDL_Renderer* sdl, RendererSettings settings = {});
  // Uses `fonts`, which must outlive this. `sdl` must outlive this as well.
  Renderer(SDL_Renderer* sdl, FontLibrary& fonts, RendererSettings settings = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One frame: every camera with a render texture into its target (read back into the texture's
  // contents), then the screen at the world's drawable size over the first enabled screen camera's
  // background, then `overlay` on top. The caller presents.
  void DrawFrame(engine::World& world, const std::function<void(SDL_Renderer*)>& overlay = {});
  // Draws the subtree of `root` (every root object when null) into the current target through
  // `view`, without clearing.
  void DrawTree(engine::World& world, const engine::GameObject* root, const View& view);

  // Destroys the textures of downloaded pictures that nothing holds any more, so their room in the
  // picture budget goes back. Every drawing does it first; a host calls it in a frame it does not draw.
  void ReleaseGivenBack();

  void SetLanguage(std::string language) { settings_.language = std::move(language); }
  SDL_Renderer* sdl() const { return sdl_; }
  RenderTargets& targets() { return targets_; }
  TextLayout& textLayout() { return *layout_; }

  struct Stats {
    std::uint64_t textureUploads = 0;  // pixel uploads (a new texture or changed pixels)
    std::size_t cachedTextures = 0;
    std::uint64_t graphicsDrawn = 0;  // images, raw images and labels drawn, since creation
    std::size_t bakedTextures = 0;    // stretched images and labels kept in textures of their own
    std::uint64_t textureBytes = 0;   // pixels of the cached textures and their stretched copies
  };
  Stats stats() const;

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

  struct CachedTexture {
    std::weak_ptr<engine::Texture2D> owner;
    const engine::Texture2D* pixels = nullptr;  // valid while the owner lives
    // The bytes of `texture` and `scaled`, counted in the owner's budget; declared before them, so
    // they go back after the textures are destroyed.
    engine::PixelCharge charge;
    TexturePtr texture;
    std::uint64_t version = 0;
    int width = 0;  // of the owner's pixels; source rectangles are in these
    int height = 0;
    // A large picture only ever drawn whole and small is uploaded with every `shrink` x `shrink`
    // block of pixels averaged into one, as uploadWidth x uploadHeight.
    int shrink = 1;
    int uploadWidth = 0;
    int uploadHeight = 0;
    bool opaque = false;
    bool failed = false;
    std::uint64_t lastUsed = 0;
    // Source rectangles of one colour (packed RGBA, or mixed), found on first use: drawn as fills,
    // which a software renderer does far faster than tinted, blended copies.
    std::unordered_map<std::uint64_t, std::uint64_t> uniform;
    // The whole texture stretched to the size it was drawn at twice in a row (baking only).
    TexturePtr scaled;
    int scaledWidth = 0;
    int scaledHeight = 0;
    int lastWidth = -1;
    int lastHeight = -1;
  };
  struct CachedLabel {
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    int size = 0;
    std::string language;
    std::shared_ptr<const LayoutResult> layout;
    std::uint64_t lastUsed = 0;
    // The label drawn once into a texture of its own, in its colour (baking only).
    SDL_Color colour{0, 0, 0, 0};
    int sameDraws = 0;  // draws in a row with this layout and colour
    TexturePtr baked;
    SDL_Rect bakedRect{0, 0, 0, 0};  // from the label's top-left
  };
  // What a component is to the renderer.
  enum class Kind { Other, Image, RawImage, Label, Mask, RectMask, Button, Camera };
  struct Pass {
    const View* view = nullptr;
    float unitScale = 1;  // pixels of the target per reference unit
  };

  Renderer(SDL_Renderer* sdl, std::unique_ptr<FontLibrary> owned, FontLibrary& fonts,
           RendererSettings settings);
  void Prepare(engine::World& world);
  void Collect(const engine::GameObject& object);
  void DrawScene(engine::World& world, const engine::GameObject* root, const View& view);
  void DrawObject(const engine::GameObject& object, const Pass& pass, SDL_Rect clip);
  // Finds in the subtree the last object, in drawing order, whose opaque picture or fill covers the
  // whole target (nothing drawn before it can show): sets cover_ to it and returns true.
  bool FindCover(const engine::GameObject& object, const Pass& pass, SDL_Rect clip, int depth);
  // Whether the image, drawn at `dst`, hides every pixel of the target.
  bool Covers(const engine::Image& image, SDL_FRect dst);
  Kind KindOf(const engine::Component& c);
  void DrawImage(const engine::Image& image, const Pass& pass, SDL_FRect dst, const SDL_Rect& clip);
  void DrawSliced(const engine::Image& image, CachedTexture& t, SDL_FRect src, SDL_FRect dst, float unitScale,
                  SDL_Color tint);
  void DrawFilled(const engine::Image& image, CachedTexture* t, SDL_FRect src, SDL_FRect dst, SDL_Color tint);
  void DrawRadial(const CachedTexture* t, SDL_FRect src, SDL_FRect dst, SDL_Color tint, float amount,
                  int origin, bool clockwise);
  void DrawRawImage(const engine::RawImage& image, SDL_FRect dst, const SDL_Rect& clip);
  void DrawLabel(const engine::TextDisplay& label, const Pass& pass, SDL_FRect dst, const SDL_Rect& clip);
  bool BakeLabel(CachedLabel& entry);
  // `shrink`: how many pixels of each side may be averaged into one, for a picture drawn whole (see
  // ShrinkFor); 1 for one drawn in parts.
  CachedTexture* Upload(const std::shared_ptr<engine::Texture2D>& texture, const engine::GameObject& where,
                        int shrink = 1);
  // Also says whether every pixel is opaque.
  bool WritePixels(SDL_Texture* texture, const engine::Texture2D& pixels, int shrink, bool& opaque);
  // Counts the bytes `t` holds in its owner's budget, if it has one.
  void Charge(CachedTexture& t);
  void Copy(CachedTexture& t, SDL_FRect src, SDL_FRect dst, SDL_Color tint);
  SDL_Texture* Scaled(CachedTexture& t, int width, int height);
  static bool UniformColour(CachedTexture& t, const SDL_Rect& src, SDL_Color& colour);
  void Fill(SDL_FRect dst, SDL_Color color);
  // Draws into `texture` through `draw`, then makes the frame's target current again.
  void DrawInto(SDL_Texture* texture, const std::function<void()>& draw);
  void SetClip(const SDL_Rect& clip);
  void FlushClear();
  void ReportOnce(const void* key, const std::string& message);
  void ReleaseIdle();

  SDL_Renderer* sdl_;
  std::unique_ptr<FontLibrary> ownedFonts_;
  RendererSettings settings_;
  bool software_ = false;  // SDL's software renderer
  bool bake_ = false;
  std::unique_ptr<TextLayout> layout_;
  std::unique_ptr<GlyphAtlas> atlas_;
  RenderTargets targets_;
  std::unordered_map<const engine::Texture2D*, CachedTexture> textures_;
  std::vector<const engine::Texture2D*> budgeted_;  // keys of the entries with a charge, checked each frame
  std::unordered_map<const engine::TextDisplay*, CachedLabel> labels_;
  std::unordered_map<const engine::Image*, engine::Color> buttonTints_;
  std::vector<engine::Camera*> cameras_;  // enabled or not, on shown objects, in hierarchy order
  std::unordered_map<const std::type_info*, Kind> kinds_;
  const std::type_info* lastType_ = nullptr;
  Kind lastKind_ = Kind::Other;
  std::unordered_set<const void*> reported_;
  std::vector<std::uint8_t> scratch_;
  SDL_Rect clip_{0, 0, 0, 0};
  SDL_Rect whole_{0, 0, 0, 0};                 // the current pass's target
  const engine::GameObject* cover_ = nullptr;  // see FindCover; cleared once drawing reaches it
  std::optional<SDL_Color> pendingClear_;      // the screen's clear, skipped when an opaque fill covers it
  std::uint64_t frame_ = 0;
  std::uint64_t uploads_ = 0;
  std::uint64_t drawn_ = 0;
};

}  // namespace desktop
