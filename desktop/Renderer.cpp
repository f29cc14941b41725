// The UI renderer: one depth-first pass over the shown objects, each graphic mapped from world pixels
// (y up) to target pixels (y down), clipped by the masks above it.
#include "desktop/Renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextDisplay.h"

namespace desktop {
namespace {

// The software upload path (RgbaToArgb) and the shrinking path in WritePixels pack pixels into
// this layout by hand, and the banded path converts to it, so a different format here needs both
// hand-written packings changed too.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr std::uint64_t kSweepEvery = 60;  // frames between releases of idle cache entries

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 and so 128, and 2.0 gives 255.
// The test is written as a negated comparison because comparing NaN with > is false.
Uint8 ToByte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
}

SDL_Color ToSdl(engine::Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Pixel edges rounded one by one, so neighbouring rectangles share their edges exactly.
SDL_Rect Round(SDL_FRect f) {
  // Position and far edge are rounded, and the size is their difference; rounding the width by
  // itself would leave gaps or overlaps. A rectangle from 10.4 of width 10.4 spans 10 to 21, and a
  // neighbour starting at 20.8 starts at 21 too.
  const int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
  const int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool IsEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Whether every one of `count` RGBA pixels has full alpha; whole pixels are and-ed a block at a time.
bool AllOpaque(const std::uint8_t* rgba, std::size_t count) {
  // Working in blocks lets the scan stop at the first block with a translucent pixel, while the
  // inner loop stays free of branches on pixel values. With count 0 the answer is true.
  constexpr std::size_t kBlock = 1024;
  for (std::size_t begin = 0; begin < count; begin += kBlock) {
    std::uint32_t all = ~std::uint32_t{0};
    for (std::size_t i = begin; i < std::min(count, begin + kBlock); ++i) {
      std::uint32_t pixel;
      std::memcpy(&pixel, rgba + i * 4, 4);
      all &= pixel;
    }
    // Looking at the fourth byte in memory, not at the top bits of the number, finds alpha on
    // either byte order. A single pixel with alpha below 255 clears at least one bit of it.
    std::uint8_t bytes[4];
    std::memcpy(bytes, &all, 4);
    if (bytes[3] != 0xFF) return false;
  }
  return true;
}

// One row of RGBA bytes as ARGB8888 pixels.
void RgbaToArgb(const std::uint8_t* rgba, std::size_t count, std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = rgba + i * 4;
    // The shifts build the number's value, so the result is right on either byte order; memcpy
    // then stores it without needing an aligned output row.
    const Uint32 pixel = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | p[2];
    std::memcpy(out + i * 4, &pixel, 4);
  }
}

// Rectangles that don't meet give one plain zero rectangle, whatever SDL left in its output, so
// callers can test the result with IsEmpty and go on intersecting it.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

// Guards Round: lround has no defined result for NaN or infinity, so FindCover and DrawObject
// leave out an object whose rectangle has either.
bool Finite(SDL_FRect r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// The largest rectangle of the aspect (width / height) centred in `r`.
SDL_FRect FitAspect(SDL_FRect r, float aspect) {
  // An aspect that is zero, negative or NaN, or a rectangle without height, leaves the rectangle
  // as it is and avoids dividing by zero.
  if (!(aspect > 0) || r.h <= 0) return r;
  // The rectangle is too wide for the aspect, so the height is kept and the sides are trimmed
  // equally: 200 x 100 at aspect 1 becomes 100 x 100, moved 50 to the right. Otherwise the width
  // is kept and the height trimmed.
  if (r.w / r.h > aspect) {
    const float w = r.h * aspect;
    return SDL_FRect{r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  const float h = r.w / aspect;
  return SDL_FRect{r.x, r.y + (r.h - h) / 2, r.w, h};
}

// A sprite's rectangle in its texture, origin top-left (the sprite's own rectangle is bottom-up);
// clamped to the texture.
SDL_FRect SpriteSource(const engine::Sprite& sprite, int texWidth, int texHeight) {
  const engine::Rect& r = sprite.rect;
  // A sprite rectangle without an area stands for the whole texture.
  if (r.width <= 0 || r.height <= 0)
    return SDL_FRect{0, 0, static_cast<float>(texWidth), static_cast<float>(texHeight)};
  const float x0 = std::clamp(r.x, 0.0f, static_cast<float>(texWidth));
  const float x1 = std::clamp(r.x + r.width, 0.0f, static_cast<float>(texWidth));
  // Flips the vertical axis: in a texture 100 high, a sprite at y 10 with height 20 has its top at
  // 70 and its bottom at 90. A rectangle wholly outside the texture clamps to zero size, which
  // callers check for before drawing.
  const float top =
      std::clamp(static_cast<float>(texHeight) - (r.y + r.height), 0.0f, static_cast<float>(texHeight));
  const float bottom = std::clamp(static_cast<float>(texHeight) - r.y, 0.0f, static_cast<float>(texHeight));
  return SDL_FRect{x0, top, x1 - x0, bottom - top};
}

// How many pixels of each side of a w x h picture drawn whole at `dst` may be averaged into one: a
// power of two that keeps at least twice the drawn size, for pictures of more than a million pixels.
int ShrinkFor(int w, int h, SDL_FRect dst) {
  constexpr long long kFromPixels = 1024 * 1024;
  // The product is taken in long long because width times height may exceed an int. A destination
  // without a size, or with a NaN one, also means no shrinking.
  if (static_cast<long long>(w) * h <= kFromPixels || !(dst.w > 0) || !(dst.h > 0)) return 1;
  int shrink = 1;
  // Doubles while the next step would still leave twice the drawn size on both axes. 4096 x 4096
  // drawn at 500 x 500 passes at 2048 and at 1024 but not at 512, so the result is 4. The limit of
  // 4096 ends the loop for tiny destinations.
  while (shrink < (1 << 12) && static_cast<float>(w / (shrink * 2)) >= 2 * dst.w &&
         static_cast<float>(h / (shrink * 2)) >= 2 * dst.h)
    shrink *= 2;
  return shrink;
}

// Four bytes a pixel, computed in 64 bits; negative sizes count as zero rather than wrapping to
// huge numbers.
std::uint64_t TextureBytes(int w, int h) {
  return static_cast<std::uint64_t>(std::max(0, w)) * static_cast<std::uint64_t>(std::max(0, h)) * 4;
}

}  // namespace

// Scales the source by the smaller of the two ratios and centres it, so the whole source shows
// with bars on one axis. A 1920 x 1080 source in a 960 x 960 target gets scale 0.5, offsetX 0 and
// offsetY (960 - 540) / 2 = 210. A source without an area keeps the default scale instead of
// dividing by zero.
View View::Fit(engine::Rect source, int width, int height) {
  View v;
  v.source = source;
  v.width = std::max(0, width);
  v.height = std::max(0, height);
  if (source.width > 0 && source.height > 0) {
    v.scale =
        std::min(static_cast<float>(v.width) / source.width, static_cast<float>(v.height) / source.height);
  }
  v.offsetX = (static_cast<float>(v.width) - source.width * v.scale) / 2;
  v.offsetY = (static_cast<float>(v.height) - source.height * v.scale) / 2;
  return v;
}

// Source and target have the same size here, so scale and offsets stay at the defaults of View.
View View::Screen(const engine::World& world) {
  View v;
  v.width = world.screenWidth();
  v.height = world.screenHeight();
  v.source = engine::Rect{0, 0, static_cast<float>(v.width), static_cast<float>(v.height)};
  return v;
}

// World y grows upwards and target y downwards, so the rectangle's top edge (yMax) is measured
// from the source's top. With scale 0.5 and offsetY 210 over a source 1080 high, a rectangle of
// height 100 at y 980 has yMax 1080 and lands at y 210, 50 high.
SDL_FRect View::Map(engine::Rect r) const {
  return SDL_FRect{offsetX + (r.x - source.x) * scale, offsetY + (source.yMax() - r.yMax()) * scale,
                   r.width * scale, r.height * scale};
}

engine::Result<std::unique_ptr<Renderer>> Renderer::Create(SDL_Renderer* sdl, RendererSettings settings) {
  // TRY hands a font library failure back to the caller, so no half-built renderer comes out of
  // here.
  if (sdl == nullptr) return engine::Fail("render: no SDL renderer to draw with");
  auto fonts = TRY(FontLibrary::Create(settings.fonts));
  // The reference is taken before the pointer is moved. Moving a unique_ptr leaves the library at
  // the same address, so the reference stays good inside the constructor.
  FontLibrary& borrowed = *fonts;
  return std::unique_ptr<Renderer>(new Renderer(sdl, std::move(fonts), borrowed, std::move(settings)));
}

// For a caller that keeps its own font library: nothing is owned here, and the library must
// outlive the renderer because layout and atlas are built on it.
Renderer::Renderer(SDL_Renderer* sdl, FontLibrary& fonts, RendererSettings settings)
    : Renderer(sdl, nullptr, fonts, std::move(settings)) {}

// Both ways of construction end here. `fonts` is either the library held by `owned` or the
// caller's when `owned` is null. targets_ reads settings_, not the moved-from parameter, so
// settings_ has to be declared before targets_ in the class: members are initialised in
// declaration order.
Renderer::Renderer(SDL_Renderer* sdl, std::unique_ptr<FontLibrary> owned, FontLibrary& fonts,
                   RendererSettings settings)
    : sdl_(sdl),
      ownedFonts_(std::move(owned)),
      settings_(std::move(settings)),
      layout_(std::make_unique<TextLayout>(fonts)),
      atlas_(std::make_unique<GlyphAtlas>(fonts)),
      targets_(sdl, settings_.screenOutput) {
  SDL_RendererInfo info{};
  // If SDL can't describe the renderer it is treated as not software, which selects static
  // textures in Upload and leaves baking off unless the settings ask for it.
  const bool software = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  software_ = software;
  // An explicit setting wins either way; without one, baking follows the kind of renderer.
  bake_ = settings_.bake.value_or(software);
}

// Destroying an SDL renderer also frees its textures, so the SDL renderer must still exist when
// this runs; the caches and the atlas pages are let go here, ahead of the members' own
// destruction.
Renderer::~Renderer() {
  textures_.clear();
  labels_.clear();
  atlas_->ReleaseTextures();
}

// `baked` counts stretched picture copies and baked labels together, while `bytes` covers the
// picture uploads and their stretched copies but not label textures or atlas pages.
Renderer::Stats Renderer::stats() const {
  std::size_t baked = 0;
  for (const auto& [key, entry] : textures_) baked += entry.scaled ? 1 : 0;
  std::uint64_t bytes = 0;
  for (const auto& [key, entry] : textures_) {
    // Counted at the uploaded size, which is smaller than the picture when it was shrunk.
    if (entry.texture) bytes += TextureBytes(entry.uploadWidth, entry.uploadHeight);
    if (entry.scaled) bytes += TextureBytes(entry.scaledWidth, entry.scaledHeight);
  }
  for (const auto& [key, entry] : labels_) baked += entry.baked ? 1 : 0;
  return Stats{uploads_, textures_.size(), drawn_, baked, bytes};
}

// Prepare comes first, since it fills the camera list and button tints that the passes below read.
// Camera targets are drawn before the screen, so a render texture shown on screen has this frame's
// contents. When the screen can't be drawn into, the cameras and the cache sweep still run.
void Renderer::DrawFrame(engine::World& world, const std::function<void(SDL_Renderer*)>& overlay) {
  Prepare(world);
  targets_.DrawCameras(world, cameras_, [&](const engine::GameObject* root, const View& view) {
    DrawScene(world, root, view);
  });

  SDL_Color background = settings_.clearColor;
  // The first enabled camera in hierarchy order that draws to the screen sets its background; with
  // no such camera the colour from the settings stays.
  for (const engine::Camera* camera : cameras_) {
    if (camera->enabled() && !camera->targetTexture) {
      background = ToSdl(camera->backgroundColor);
      break;
    }
  }
  if (targets_.BeginScreen(world.screenWidth(), world.screenHeight())) {
    // The clear is put off rather than done now: DrawImage drops it when the first thing drawn
    // hides the whole target, and otherwise SetClip performs it just before the first draw.
    pendingClear_ = background;
    DrawScene(world, nullptr, View::Screen(world));
    // Still pending when the scene drew nothing; without this the screen would keep old pixels,
    // and the overlay would be drawn over them.
    FlushClear();
    if (overlay) overlay(sdl_);
    targets_.EndScreen();
  }
  ReleaseIdle();
}

// Draws into whatever target is current and does not clear it. It advances the frame counter like
// DrawFrame, so it also ages the cache entries.
void Renderer::DrawTree(engine::World& world, const engine::GameObject* root, const View& view) {
  Prepare(world);
  DrawScene(world, root, view);
  ReleaseIdle();
}

void Renderer::Prepare(engine::World& world) {
  // Raised before anything is drawn, because cache entries are stamped with this number and
  // ReleaseIdle measures their age from it.
  ++frame_;
  // Runs before the frame's uploads, so what freed textures were charged for is let go before new
  // pixels are charged.
  ReleaseGivenBack();
  // The passes read world rectangles straight from the objects, so layout has to be settled by
  // now.
  world.UpdateLayout();
  // One walk over the shown objects: a button tints its target graphic wherever that graphic sits,
  // and the cameras say where the scene is drawn.
  buttonTints_.clear();
  cameras_.clear();
  for (const engine::GameObject* root : world.roots()) Collect(*root);
}

void Renderer::Collect(const engine::GameObject& object) {
  // An inactive object hides its whole subtree, so buttons and cameras below it are not collected
  // either.
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    const Kind kind = KindOf(*c);
    if (kind == Kind::Button) {
      const auto& button = static_cast<const engine::Button&>(*c);
      if (!button.enabled() || button.transition != engine::Button::Transition::ColorTint) continue;
      // When two buttons share a target graphic, the later one in hierarchy order overwrites the
      // tint.
      if (const engine::Image* target = button.targetGraphic.get())
        buttonTints_[target] = button.stateColor();
    } else if (kind == Kind::Camera) {
      // Taken whether enabled or not; DrawFrame checks enabled() itself when it looks for the
      // background.
      cameras_.push_back(static_cast<engine::Camera*>(c.get()));
    }
  }
  for (const engine::GameObject* child : object.children()) Collect(*child);
}

// One pass over a subtree, or over the whole scene when root is null. It first looks for a cover,
// the last drawn picture that hides the entire target, and then draws from that object on. Prepare
// must have run in this frame, as the tints come from there.
void Renderer::DrawScene(engine::World& world, const engine::GameObject* root, const View& view) {
  if (view.width <= 0 || view.height <= 0) return;
  // Reference units to target pixels: the canvas scale times the view's. Text sizes and sliced
  // borders use it.
  const Pass pass{&view, world.canvasScale() * view.scale};
  const SDL_Rect whole{0, 0, view.width, view.height};
  whole_ = whole;
  clip_ = whole;
  // Set directly and not through SetClip, which would carry out a pending clear that a covering
  // picture may still make needless.
  SDL_RenderSetClipRect(sdl_, &clip_);
  cover_ = nullptr;
  if (root) {
    FindCover(*root, pass, whole, 0);
  } else {
    const auto& roots = world.roots();
    // Roots are tried from the last drawn to the first, and the loop ends at the first cover
    // because everything drawn before it is hidden.
    for (auto r = roots.rbegin(); r != roots.rend() && !FindCover(**r, pass, whole, 0); ++r) {
    }
  }
  if (root) {
    DrawObject(*root, pass, whole);
  } else {
    for (const engine::GameObject* r : world.roots()) DrawObject(*r, pass, whole);
  }
  // Cleared even if the walk never reached the cover, so no object pointer is kept into the next
  // pass.
  cover_ = nullptr;
  SDL_RenderSetClipRect(sdl_, nullptr);
}

// Looks for an opaque image that fills the target without being clipped, and sets cover_ to its
// object. The clip is narrowed by masks just as in DrawObject, so a picture inside a smaller mask
// doesn't count.
bool Renderer::FindCover(const engine::GameObject& object, const Pass& pass, SDL_Rect clip, int depth) {
  // Screens and pop-ups sit at the top levels of the hierarchy.
  constexpr int kCoverDepth = 3;
  if (!object.activeInHierarchy()) return false;
  const SDL_FRect dst = pass.view->Map(object.rect().worldRect());
  if (!Finite(dst)) return false;
  bool hideGraphic = false;
  for (const auto& c : object.components()) {
    const Kind kind = KindOf(*c);
    if (!c->enabled() || (kind != Kind::Mask && kind != Kind::RectMask)) continue;
    // Such a mask clips but does not show its own picture, so that picture can't hide what lies
    // behind it. Its children still can.
    if (kind == Kind::Mask && !static_cast<const engine::Mask&>(*c).showMaskGraphic) hideGraphic = true;
    clip = Intersect(clip, Round(dst));
  }
  if (IsEmpty(clip)) return false;
  // Backwards through the drawing order, so the first cover found is the last drawn, and no picture
  // drawn before it is uploaded to be tried.
  if (depth + 1 < kCoverDepth) {
    // Children are drawn after their parent's graphics, so they are tried before the object's own
    // images.
    const auto& children = object.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (FindCover(**child, pass, clip, depth + 1)) return true;
    }
  }
  // Checked before Covers, which may upload a texture; a clipped or hidden picture never gets that
  // far.
  if (hideGraphic || !SDL_RectEquals(&clip, &whole_)) return false;
  for (const auto& c : object.components()) {
    if (c->enabled() && KindOf(*c) == Kind::Image && Covers(static_cast<const engine::Image&>(*c), dst)) {
      cover_ = &object;
      return true;
    }
  }
  return false;
}

// Must agree with what DrawImage then draws: if this said yes for a picture that leaves a gap or
// lets something through, the objects skipped beneath it would be missing there. Cases that are
// harder to judge, such as sliced sprites and kept aspect, are answered with no.
bool Renderer::Covers(const engine::Image& image, SDL_FRect dst) {
  engine::Color color = image.color;
  if (auto it = buttonTints_.find(&image); it != buttonTints_.end()) color = color * it->second;
  // The alpha is compared after conversion to a byte, since that is what is drawn: 0.999 becomes
  // 255 and counts as opaque.
  if (ToSdl(color).a != 255 || image.preserveAspect) return false;
  SDL_Rect covered;
  const SDL_Rect box = Round(dst);
  // The picture may reach past the target; what matters is that its rounded box contains all of
  // it.
  if (!SDL_IntersectRect(&box, &whole_, &covered) || !SDL_RectEquals(&covered, &whole_)) return false;
  const engine::Sprite* sprite = image.sprite.get();
  // Without a sprite the image is a plain fill of its rectangle, complete unless it is of the
  // Filled type, which may show just a part.
  if (!sprite) return image.type != engine::Image::Type::Filled;
  if (!sprite->texture || image.type != engine::Image::Type::Simple) return false;
  const int w = sprite->texture->width(), h = sprite->texture->height();
  const SDL_FRect src = SpriteSource(*sprite, w, h);
  if (src.w <= 0 || src.h <= 0) return false;
  // Uploaded as DrawImage will draw it, which also says whether it is opaque.
  const bool whole =
      src.x == 0 && src.y == 0 && src.w == static_cast<float>(w) && src.h == static_cast<float>(h);
  const CachedTexture* texture =
      Upload(sprite->texture, image.gameObject(), whole ? ShrinkFor(w, h, dst) : 1);
  // A failed upload gives null and so no cover, and the objects beneath are drawn as usual.
  return texture && texture->opaque;
}

void Renderer::DrawObject(const engine::GameObject& object, const Pass& pass, SDL_Rect clip) {
  if (!object.activeInHierarchy()) return;
  // Before the cover only its ancestors are walked, and their own graphics are not drawn.
  bool underCover = false;
  // While cover_ is set, an object is either the cover, an ancestor of it, or something to skip
  // with its whole subtree. Reaching the cover clears cover_, so that object and everything after
  // it in the walk are drawn normally.
  if (cover_) {
    if (&object == cover_) {
      cover_ = nullptr;
    } else {
      const engine::GameObject* above = cover_->parent();
      while (above && above != &object) above = above->parent();
      // Not on the path to the cover, so it comes earlier in the drawing order and is hidden.
      if (!above) return;
      underCover = true;
    }
  }
  const SDL_FRect dst = pass.view->Map(object.rect().worldRect());
  if (!Finite(dst)) return;
  bool hideGraphic = false;
  bool hasGraphic = false;
  // Masks are gathered in a loop of their own before any drawing, because a mask clips the
  // graphics on its own object whichever component comes first. Ancestors of a cover go through
  // this too, so their masks still clip what follows.
  for (const auto& c : object.components()) {
    const Kind kind = KindOf(*c);
    if (kind == Kind::Other || !c->enabled()) continue;
    if (kind == Kind::Mask || kind == Kind::RectMask) {
      if (kind == Kind::Mask && !static_cast<const engine::Mask&>(*c).showMaskGraphic) hideGraphic = true;
      clip = Intersect(clip, Round(dst));
    } else if (kind == Kind::Image || kind == Kind::RawImage || kind == Kind::Label) {
      hasGraphic = true;
    }
  }
  if (IsEmpty(clip)) return;  // nothing below can show

  for (const auto& c : object.components()) {
    if (!hasGraphic || underCover) break;
    if (!c->enabled()) continue;
    switch (KindOf(*c)) {
      case Kind::Image:
        if (!hideGraphic) DrawImage(static_cast<const engine::Image&>(*c), pass, dst, clip);
        break;
      case Kind::RawImage:
        if (!hideGraphic) DrawRawImage(static_cast<const engine::RawImage&>(*c), dst, clip);
        break;
      case Kind::Label:
        // Drawn even when a mask hides its graphic; hideGraphic applies to the two picture kinds.
        DrawLabel(static_cast<const engine::TextDisplay&>(*c), pass, dst, clip);
        break;
      default:
        break;
    }
  }
  // The clip is passed by value, so a mask narrows it for this subtree and leaves the siblings'
  // clip as it was.
  for (const engine::GameObject* child : object.children()) DrawObject(*child, pass, clip);
}

// Finds the kind through two caches: the last type seen, then a map by type. The key is the
// address of the type_info, which lives as long as the program; should a type have two such
// addresses, it just gets two entries.
Renderer::Kind Renderer::KindOf(const engine::Component& c) {
  // One dynamic cast per component type, not per component and frame.
  const std::type_info* type = &typeid(c);
  if (lastType_ == type) return lastKind_;
  auto it = kinds_.find(type);
  if (it == kinds_.end()) {
    Kind kind = Kind::Other;
    // The first match wins, so the order of these tests decides for a class that would pass more
    // than one. A type that matches none is remembered as Other and costs no further casts.
    if (dynamic_cast<const engine::Image*>(&c)) {
      kind = Kind::Image;
    } else if (dynamic_cast<const engine::RawImage*>(&c)) {
      kind = Kind::RawImage;
    } else if (dynamic_cast<const engine::TextDisplay*>(&c)) {
      kind = Kind::Label;
    } else if (dynamic_cast<const engine::Mask*>(&c)) {
      kind = Kind::Mask;
    } else if (dynamic_cast<const engine::RectMask2D*>(&c)) {
      kind = Kind::RectMask;
    } else if (dynamic_cast<const engine::Button*>(&c)) {
      kind = Kind::Button;
    } else if (dynamic_cast<const engine::Camera*>(&c)) {
      kind = Kind::Camera;
    }
    it = kinds_.emplace(type, kind).first;
  }
  lastType_ = type;
  lastKind_ = it->second;
  return it->second;
}

// Settles colour, source and destination, uploads the picture if needed, and leaves the painting
// to Copy, Fill, DrawSliced or DrawFilled by image type. The early returns come before SetClip, so
// an image that shows nothing leaves a pending clear pending.
void Renderer::DrawImage(const engine::Image& image, const Pass& pass, SDL_FRect dst, const SDL_Rect& clip) {
  engine::Color color = image.color;
  if (auto it = buttonTints_.find(&image); it != buttonTints_.end()) color = color * it->second;
  const SDL_Color tint = ToSdl(color);
  // Tested after the button tint is multiplied in, so a tint with alpha 0 hides the image and
  // spares its upload.
  if (tint.a == 0 || dst.w <= 0 || dst.h <= 0) return;

  const engine::Sprite* sprite = image.sprite.get();
  CachedTexture* texture = nullptr;
  SDL_FRect src{0, 0, 0, 0};
  if (sprite) {
    if (!sprite->texture) {
      ReportOnce(sprite, "render: the sprite '" + sprite->name + "' of " + image.gameObject().Path() +
                             " has no texture; the image is not drawn. Give the sprite an image.");
      return;
    }
    const int w = sprite->texture->width(), h = sprite->texture->height();
    src = SpriteSource(*sprite, w, h);
    if (src.w <= 0 || src.h <= 0) {
      Upload(sprite->texture, image.gameObject());  // says once why a texture without pixels shows nothing
      return;
    }
    // Done before the shrink is chosen, because that depends on the size really drawn. A sliced
    // image keeps its full rectangle, as its borders adapt to any shape.
    if (image.preserveAspect && image.type != engine::Image::Type::Sliced)
      dst = FitAspect(dst, src.w / src.h);
    const bool whole = src.x == 0 && src.y == 0 && src.w == static_cast<float>(w) &&
                       src.h == static_cast<float>(h) && image.type == engine::Image::Type::Simple;
    // Shrinking is allowed just for a simple image that uses the entire texture. A part needs its
    // source pixels at full resolution, hence 1.
    texture = Upload(sprite->texture, image.gameObject(), whole ? ShrinkFor(w, h, dst) : 1);
    if (!texture) return;
  }
  const SDL_Rect box = Round(dst);
  if (IsEmpty(Intersect(box, clip))) return;
  // An opaque fill or an opaque picture drawn whole over the target hides the clear.
  const bool opaque = texture ? texture->opaque && image.type == engine::Image::Type::Simple
                              : image.type != engine::Image::Type::Filled;
  // Must come before SetClip, which would perform the clear. Four things have to hold: an opaque
  // source, full tint alpha, no narrower clip, and a box containing the whole target. If one
  // fails, the old pixels could show and the clear is kept.
  if (pendingClear_ && opaque && tint.a == 255 && SDL_RectEquals(&clip, &whole_)) {
    SDL_Rect covered;
    if (SDL_IntersectRect(&box, &whole_, &covered) && SDL_RectEquals(&covered, &whole_))
      pendingClear_.reset();
  }
  SetClip(clip);
  ++drawn_;

  switch (image.type) {
    case engine::Image::Type::Simple:
      if (texture) {
        Copy(*texture, src, dst, tint);
      } else {
        Fill(dst, tint);
      }
      break;
    case engine::Image::Type::Sliced:
      if (texture) {
        DrawSliced(image, *texture, src, dst, pass.unitScale, tint);
      } else {
        Fill(dst, tint);
      }
      break;
    case engine::Image::Type::Filled:
      DrawFilled(image, texture, src, dst, tint);
      break;
  }
}

// Draws up to nine cells: corners keep their size, edges stretch along one axis and the centre
// along both. Cells without an area are dropped by Copy.
void Renderer::DrawSliced(const engine::Image& image, CachedTexture& t, SDL_FRect src, SDL_FRect dst,
                          float unitScale, SDL_Color tint) {
  const engine::Sprite& sprite = *image.sprite;
  float l = std::max(0.0f, sprite.left), r = std::max(0.0f, sprite.right);
  float top = std::max(0.0f, sprite.top), bottom = std::max(0.0f, sprite.bottom);
  // Borders wider together than the source are scaled to fit it: 30 + 30 in a source 40 wide
  // becomes 20 + 20, leaving a middle column of zero width. The cuts would otherwise cross.
  if (l + r > src.w) {
    const float k = src.w / (l + r);
    l *= k;
    r *= k;
  }
  if (top + bottom > src.h) {
    const float k = src.h / (top + bottom);
    top *= k;
    bottom *= k;
  }
  // Borders keep their size in reference units; a rectangle too small for them shrinks them evenly.
  float dl = l * unitScale, dr = r * unitScale, dt = top * unitScale, db = bottom * unitScale;
  // With unit scale 2, source borders of 20 are drawn 40 wide each; in a destination 60 wide the
  // factor is 60 / 80 = 0.75, so each gets 30.
  if (dl + dr > dst.w && dl + dr > 0) {
    const float k = dst.w / (dl + dr);
    dl *= k;
    dr *= k;
  }
  if (dt + db > dst.h && dt + db > 0) {
    const float k = dst.h / (dt + db);
    dt *= k;
    db *= k;
  }
  // Four cut positions per axis. Neighbouring cells take the same value as their shared edge, so
  // after rounding they meet without a seam.
  const float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
  const float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
  const float sx[4] = {src.x, src.x + l, src.x + src.w - r, src.x + src.w};
  const float sy[4] = {src.y, src.y + top, src.y + src.h - bottom, src.y + src.h};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Skipping the middle cell leaves a frame with an open centre.
      if (row == 1 && col == 1 && !image.fillCenter) continue;
      const SDL_FRect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      const SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      Copy(t, s, d, tint);
    }
  }
}

// Source and destination are cut by the same fraction, so the fill uncovers the picture instead of
// squeezing it.
void Renderer::DrawFilled(const engine::Image& image, CachedTexture* t, SDL_FRect src, SDL_FRect dst,
                          SDL_Color tint) {
  const float amount = image.clampedFillAmount();
  if (amount <= 0) return;
  switch (image.fillMethod) {
    case engine::Image::FillMethod::Horizontal: {
      const float cut = 1 - amount;
      if (image.fillOrigin == 1) {  // from the right
        // With x 100, width 200 and amount 0.25, cut is 0.75: the left edge moves to 250 and the
        // width becomes 50, which keeps the right edge at 300.
        dst.x += dst.w * cut;
        src.x += src.w * cut;
      }
      dst.w *= amount;
      src.w *= amount;
      break;
    }
    case engine::Image::FillMethod::Vertical: {
      const float cut = 1 - amount;
      // Target y grows downwards, so filling from the bottom moves the top edge down: y 0, height
      // 80 and amount 0.25 give y 60, height 20.
      if (image.fillOrigin != 1) {  // from the bottom
        dst.y += dst.h * cut;
        src.y += src.h * cut;
      }
      dst.h *= amount;
      src.h *= amount;
      break;
    }
    case engine::Image::FillMethod::Radial360:
      // A full circle is the plain rectangle, so it falls through to the ordinary copy or fill
      // below.
      if (amount < 1) {
        DrawRadial(t, src, dst, tint, amount, image.fillOrigin, image.fillClockwise);
        return;
      }
      break;
  }
  if (t) {
    Copy(*t, src, dst, tint);
  } else {
    Fill(dst, tint);
  }
}

// Builds a triangle fan around the centre: one vertex where the fill starts, one at each corner of
// the rectangle it passes, and one where it stops. Half a turn from the bottom passes two corners,
// which makes five vertices with the centre and three triangles.
void Renderer::DrawRadial(const CachedTexture* t, SDL_FRect src, SDL_FRect dst, SDL_Color tint, float amount,
                          int origin, bool clockwise) {
  constexpr float kPi = std::numbers::pi_v<float>;
  // Angles in the unit square, y up; the fill origin 0..3 is bottom, right, top, left.
  static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
  // An origin outside 0..3 is clamped to the nearest valid one, so the table is not read out of
  // bounds.
  const float start = kStart[std::clamp(origin, 0, 3)];
  const float direction = clockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2 * kPi;

  std::vector<SDL_Vertex> vertices;
  auto add = [&](float u, float v) {
    SDL_Vertex vertex;
    // Turns -1..1 into the rectangle, with v flipped: u -1, v 1 is its top-left corner.
    vertex.position = SDL_FPoint{dst.x + (u + 1) / 2 * dst.w, dst.y + (1 - v) / 2 * dst.h};
    vertex.color = tint;
    if (t) {
      // Texture coordinates are fractions of the texture, so dividing by the picture's own size
      // gives the right place whatever size was uploaded.
      vertex.tex_coord = SDL_FPoint{(src.x + (u + 1) / 2 * src.w) / static_cast<float>(t->width),
                                    (src.y + (1 - v) / 2 * src.h) / static_cast<float>(t->height)};
    } else {
      vertex.tex_coord = SDL_FPoint{0, 0};
    }
    vertices.push_back(vertex);
  };
  auto edge = [&](float travelled) {
    const float a = start + direction * travelled;
    const float c = std::cos(a), s = std::sin(a);
    // Dividing by the larger component pushes the point from the circle out to the square's edge:
    // at 45 degrees both are about 0.707 and the point becomes the corner (1, 1).
    const float m = std::max(std::fabs(c), std::fabs(s));
    add(c / m, s / m);
  };
  add(0, 0);
  edge(0);
  // The square's corners sit at 45 degrees plus quarter turns; each one passed is a vertex.
  const float quarter = kPi / 2;
  // The start angle measured from a corner along the direction of travel; rounding it up to a full
  // quarter turn gives the distance to the next corner. From the bottom, either way round, that is
  // -135 or 135 degrees, and the next corner is 45 degrees on.
  const float u0 = direction * (start - kPi / 4);
  float corner = std::ceil(u0 / quarter) * quarter - u0;
  // A corner practically at the start would repeat the vertex already added, so the next one is
  // taken.
  if (corner < 1e-4f) corner += quarter;
  for (; corner < sweep; corner += quarter) edge(corner);
  edge(sweep);

  std::vector<int> indices;
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
    indices.insert(indices.end(), {0, i, i + 1});
  }
  SDL_Texture* texture = t ? t->texture.get() : nullptr;
  if (texture) {
    // The tint is already in the vertex colours. Copy leaves its last tint on the shared texture,
    // which would otherwise be multiplied in as well.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else {
    // Untextured geometry is blended by the renderer's draw mode, not by a texture's.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(sdl_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Renderer::DrawRawImage(const engine::RawImage& image, SDL_FRect dst, const SDL_Rect& clip) {
  const SDL_Color tint = ToSdl(image.color);
  if (tint.a == 0 || dst.w <= 0 || dst.h <= 0) return;
  if (!image.texture) {  // an untextured raw image is a plain rectangle of its colour
    if (IsEmpty(Intersect(Round(dst), clip))) return;
    SetClip(clip);
    ++drawn_;
    Fill(dst, tint);
    return;
  }
  // The UV rectangle (bottom-up, 0..1) cut to the texture; the destination shrinks with the cut.
  const engine::UVRect& uv = image.uvRect;
  // Also turns away NaN sizes, and makes the divisions by width and height below possible.
  if (!(uv.width > 0) || !(uv.height > 0)) return;
  const bool whole = uv.x == 0 && uv.y == 0 && uv.width == 1 && uv.height == 1;
  CachedTexture* texture =
      Upload(image.texture, image.gameObject(),
             whole ? ShrinkFor(image.texture->width(), image.texture->height(), dst) : 1);
  if (!texture) return;
  // Parts of the UV rectangle outside the texture show nothing; the texture is not repeated there.
  const float u0 = std::clamp(uv.x, 0.0f, 1.0f), u1 = std::clamp(uv.x + uv.width, 0.0f, 1.0f);
  const float v0 = std::clamp(uv.y, 0.0f, 1.0f), v1 = std::clamp(uv.y + uv.height, 0.0f, 1.0f);
  if (u1 <= u0 || v1 <= v0) return;
  const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  const SDL_FRect src{u0 * w, (1 - v1) * h, (u1 - u0) * w, (v1 - v0) * h};
  // Shrinks the destination by the same share that was cut from the UVs. With uv.x -0.5, width 2
  // and a destination 200 wide, the picture covers the middle 100 pixels, starting 50 in.
  const SDL_FRect cut{dst.x + (u0 - uv.x) / uv.width * dst.w,
                      dst.y + (uv.y + uv.height - v1) / uv.height * dst.h, (u1 - u0) / uv.width * dst.w,
                      (v1 - v0) / uv.height * dst.h};
  if (IsEmpty(Intersect(Round(cut), clip))) return;
  SetClip(clip);
  ++drawn_;
  Copy(*texture, src, cut, tint);
}

void Renderer::DrawLabel(const engine::TextDisplay& label, const Pass& pass, SDL_FRect dst,
                         const SDL_Rect& clip) {
  if (label.text.empty()) return;
  const SDL_Color color = ToSdl(label.color);
  if (color.a == 0) return;
  // Rounded before the comparison below, so layouts are keyed on whole pixels. Position is not
  // part of the key: a label that just moves keeps its layout and its baked picture, both of which
  // are relative to the box.
  const SDL_Rect box = Round(dst);
  const int size = ScaledSize(label.fontSize, pass.unitScale);
  const std::uint64_t version = label.version();

  CachedLabel& entry = labels_[&label];
  entry.lastUsed = frame_;
  // Laid out again when the text version, box, pixel size or language differs from what the entry
  // was made for. The baked picture shows the old glyphs, so it goes too.
  if (!entry.layout || entry.version != version || entry.width != box.w || entry.height != box.h ||
      entry.size != size || entry.language != settings_.language) {
    const LayoutRequest request =
        RequestForLabel(label, box.w, box.h, pass.unitScale, settings_.language, settings_.fit);
    entry.version = version;
    entry.width = box.w;
    entry.height = box.h;
    entry.size = size;
    entry.language = settings_.language;
    entry.layout = layout_->Layout(request);
    entry.sameDraws = 0;
    entry.baked.reset();
  }
  const LayoutResult& layout = *entry.layout;
  if (layout.glyphs.empty() || layout.lines.empty()) return;

  // Culled by the lines' extent (text may overflow its rectangle), with a margin for ink.
  int left = box.x, right = box.x;
  for (const LayoutLine& line : layout.lines) {
    left = std::min(left, box.x + line.x);
    right = std::max(right, box.x + line.x + line.width);
  }
  // For one line at size 20 with its baseline 30 below the box's top, the extent runs from 10
  // above the top to 70 below it, and 40 beyond the line on both sides.
  const int margin = layout.size * 2;
  const SDL_Rect extent{left - margin, box.y + layout.lines.front().baseline - margin,
                        right - left + 2 * margin,
                        layout.lines.back().baseline - layout.lines.front().baseline + 2 * margin};
  if (IsEmpty(Intersect(extent, clip))) return;
  SetClip(clip);
  ++drawn_;

  // The colour is painted into the baked picture, so a change discards it and starts counting
  // again. The layout doesn't depend on it and stays.
  if (color.r != entry.colour.r || color.g != entry.colour.g || color.b != entry.colour.b ||
      color.a != entry.colour.a) {
    entry.colour = color;
    entry.sameDraws = 0;
    entry.baked.reset();
  }
  // A label drawn the same way twice is baked: from then on it costs one copy instead of a copy per glyph.
  if (bake_ && ++entry.sameDraws >= 2 && (entry.baked || BakeLabel(entry))) {
    const SDL_Rect target{box.x + entry.bakedRect.x, box.y + entry.bakedRect.y, entry.bakedRect.w,
                          entry.bakedRect.h};
    SDL_RenderCopy(sdl_, entry.baked.get(), nullptr, &target);
    return;
  }
  atlas_->Draw(sdl_, layout, box.x, box.y, color);
}

// Measures the box around the glyphs' ink relative to the label's box, draws the text once into a
// texture of that size, and records where it belongs. False leaves the entry without a baked
// picture.
bool Renderer::BakeLabel(CachedLabel& entry) {
  constexpr int kMaxBakedPixels = 1024 * 1024;
  const LayoutResult& layout = *entry.layout;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const PlacedGlyph& g : layout.glyphs) {
    const GlyphImage image = atlas_->Glyph(g.font, g.codePoint);
    // A glyph without a place on an atlas page has nothing to draw and must not widen the box.
    if (image.page < 0) continue;
    x0 = std::min(x0, g.x + image.offsetX);
    y0 = std::min(y0, g.y + image.offsetY);
    x1 = std::max(x1, g.x + image.offsetX + image.rect.w);
    y1 = std::max(y1, g.y + image.offsetY + image.rect.h);
  }
  // With no visible glyph the bounds keep their starting values and the first test ends it, before
  // the subtractions could overflow.
  if (x1 <= x0 || y1 <= y0 || static_cast<long long>(x1 - x0) * (y1 - y0) > kMaxBakedPixels) return false;
  TexturePtr baked(
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, x1 - x0, y1 - y0));
  if (!baked) return false;
  const SDL_Color c = entry.colour;
  DrawInto(baked.get(), [&] {
    // Transparent pixels of the label's own colour, so blending glyphs over them keeps that colour.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, 0);
    SDL_RenderClear(sdl_);
    // Moves the ink's top-left corner to 0, 0. With ink starting 3 pixels left of the box, x0 is
    // -3: the text is drawn 3 to the right here, and bakedRect.x of -3 puts it back on screen.
    atlas_->Draw(sdl_, layout, -x0, -y0, c);
  });
  SDL_SetTextureBlendMode(baked.get(), SDL_BLENDMODE_BLEND);
  entry.baked = std::move(baked);
  entry.bakedRect = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Returns the cached SDL texture for these pixels, uploading when it is new, its version changed,
// or more detail is needed than was uploaded. Null means it can't be drawn; the reason is logged
// once per version of the pixels, because the failure is remembered too.
Renderer::CachedTexture* Renderer::Upload(const std::shared_ptr<engine::Texture2D>& texture,
                                          const engine::GameObject& where, int shrink) {
  const engine::Texture2D& pixels = *texture;
  auto [it, added] = textures_.try_emplace(&pixels);
  CachedTexture& entry = it->second;
  entry.lastUsed = frame_;
  // The map is keyed by address, which a new texture may get after an old one is freed. The weak
  // owner tells them apart, and the entry then starts afresh.
  if (!added && entry.owner.lock() != texture) {  // a freed texture's address, used again
    entry.texture.reset();
    entry.scaled.reset();
    entry = CachedTexture{};
    entry.lastUsed = frame_;
    added = true;
  }
  // Drawn no larger than its upload allows: nothing to do. Drawn larger, or in parts, when it was
  // uploaded shrunk: uploaded again with more pixels.
  if (!added && entry.version == pixels.version() && (entry.failed || entry.shrink <= shrink))
    return entry.failed ? nullptr : &entry;

  entry.owner = texture;
  entry.version = pixels.version();
  const int w = pixels.width(), h = pixels.height();
  // What was worked out from the old pixels is dropped: the single-colour regions, the stretched
  // copy, and the last drawn size, where -1 matches no real size.
  entry.pixels = &pixels;
  entry.uniform.clear();
  entry.scaled.reset();
  entry.lastWidth = entry.lastHeight = -1;
  auto fail = [&](const std::string& reason) -> CachedTexture* {
    entry.texture.reset();
    entry.charge.Reset();
    entry.failed = true;
    engine::Log::Error("render: cannot draw the texture '" + pixels.name() + "' (" + std::to_string(w) +
                       " x " + std::to_string(h) + ") of " + where.Path() + ": " + reason +
                       "; it stays blank until its pixels change");
    return nullptr;
  };
  if (w <= 0 || h <= 0) return fail("it has no pixels");
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  // The converters read width x height x 4 bytes without checking, so a buffer of another size
  // must be stopped here.
  if (pixels.pixels().size() != bytes) {
    return fail("it holds " + std::to_string(pixels.pixels().size()) + " bytes instead of " +
                std::to_string(bytes));
  }
  shrink = std::max(1, shrink);
  // Rounded up so leftover columns and rows get a pixel of their own: 1025 shrunk by 4 gives 257.
  const int uploadWidth = (w + shrink - 1) / shrink, uploadHeight = (h + shrink - 1) / shrink;
  // A texture of the right size is kept and written over, so pixels that change often don't cost a
  // new texture each time.
  if (entry.texture && (entry.uploadWidth != uploadWidth || entry.uploadHeight != uploadHeight)) {
    entry.texture.reset();
    entry.charge.Reset();
  }
  if (!entry.texture) {
    // Static: SDL keeps no copy of its own to stream from. The software renderer's streaming texture
    // is its surface alone, which a lock lets the pixels be converted straight into.
    const int access = software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    entry.texture.reset(SDL_CreateTexture(sdl_, kTextureFormat, access, uploadWidth, uploadHeight));
    if (!entry.texture) return fail(std::string("the renderer refused it (") + SDL_GetError() + ")");
    SDL_SetTextureScaleMode(entry.texture.get(),
                            settings_.linearFiltering ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  entry.shrink = shrink;
  entry.uploadWidth = uploadWidth;
  entry.uploadHeight = uploadHeight;
  Charge(entry);
  if (!WritePixels(entry.texture.get(), pixels, shrink, entry.opaque))
    return fail(std::string("uploading its pixels failed (") + SDL_GetError() + ")");
  // The picture's own size, not the uploaded one: source rectangles are given in these units, and
  // Copy translates for shrunk uploads.
  entry.width = w;
  entry.height = h;
  entry.failed = false;
  ++uploads_;
  return &entry;
}

// Takes one of three ways: straight into a locked texture, band by band through scratch_, or
// averaged down by `shrink`. If locking fails, the banded way is used instead. `opaque` is found
// from the original pixels in each case.
bool Renderer::WritePixels(SDL_Texture* texture, const engine::Texture2D& pixels, int shrink, bool& opaque) {
  // Converted a band of rows at a time, so a large picture needs no second whole-size copy.
  constexpr std::size_t kBandBytes = 1u << 20;
  const int w = pixels.width(), h = pixels.height();
  const std::uint8_t* from = pixels.pixels().data();
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  opaque = AllOpaque(from, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  void* locked = nullptr;
  int pitch = 0;
  if (shrink <= 1 && software_ && SDL_LockTexture(texture, nullptr, &locked, &pitch) == 0) {
    for (int y = 0; y < h; ++y) {
      RgbaToArgb(
          from + static_cast<std::size_t>(y) * rowBytes, static_cast<std::size_t>(w),
          static_cast<std::uint8_t*>(locked) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch));
    }
    SDL_UnlockTexture(texture);
    return true;
  }
  if (shrink <= 1) {
    // A picture 4096 wide has rows of 16384 bytes, so a band holds 64 of them. A row longer than a
    // band still goes through, one at a time.
    const int rows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
    scratch_.resize(static_cast<std::size_t>(std::min(rows, h)) * rowBytes);
    for (int y = 0; y < h; y += rows) {
      const int n = std::min(rows, h - y);
      const SDL_Rect band{0, y, w, n};
      if (SDL_ConvertPixels(w, n, SDL_PIXELFORMAT_RGBA32, from + static_cast<std::size_t>(y) * rowBytes,
                            w * 4, kTextureFormat, scratch_.data(), w * 4) != 0 ||
          SDL_UpdateTexture(texture, &band, scratch_.data(), w * 4) != 0)
        return false;
    }
    return true;
  }
  // Each block's colour weighted by its alpha, so transparent pixels lend it no colour.
  const int outWidth = (w + shrink - 1) / shrink, outHeight = (h + shrink - 1) / shrink;
  const std::size_t outRowBytes = static_cast<std::size_t>(outWidth) * 4;
  const int rows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / outRowBytes));
  scratch_.resize(static_cast<std::size_t>(std::min(rows, outHeight)) * outRowBytes);
  // Five sums per output pixel: red, green and blue times alpha, alpha itself, and the number of
  // pixels. 64 bits are needed, as a block of 4096 x 4096 can reach about 1.1 million million.
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(outWidth) * 5);
  for (int band = 0; band < outHeight; band += rows) {
    const int n = std::min(rows, outHeight - band);
    for (int oy = band; oy < band + n; ++oy) {
      std::fill(sums.begin(), sums.end(), 0);
      // Blocks at the right and bottom edges may be cut short; the pixel count in the fifth sum
      // keeps their average right.
      for (int y = oy * shrink; y < std::min(h, (oy + 1) * shrink); ++y) {
        const std::uint8_t* row = from + static_cast<std::size_t>(y) * rowBytes;
        for (int ox = 0; ox < outWidth; ++ox) {
          std::uint64_t* sum = &sums[static_cast<std::size_t>(ox) * 5];
          for (int x = ox * shrink; x < std::min(w, (ox + 1) * shrink); ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            sum[0] += std::uint64_t{p[0]} * p[3];
            sum[1] += std::uint64_t{p[1]} * p[3];
            sum[2] += std::uint64_t{p[2]} * p[3];
            sum[3] += p[3];
            ++sum[4];
          }
        }
      }
      std::uint8_t* out = scratch_.data() + static_cast<std::size_t>(oy - band) * outRowBytes;
      for (int ox = 0; ox < outWidth; ++ox) {
        const std::uint64_t* sum = &sums[static_cast<std::size_t>(ox) * 5];
        const std::uint64_t alpha = sum[3];
        Uint32 pixel = 0;
        // Colour is divided by the alpha sum and alpha by the pixel count, both rounded. One
        // opaque red pixel and one transparent one give red (65025 + 127) / 255 = 255 and alpha
        // (255 + 1) / 2 = 128: full red at half strength. A block without alpha stays 0, which
        // avoids the division by zero.
        if (alpha != 0) {
          const auto channel = [&](std::uint64_t v) { return static_cast<Uint32>((v + alpha / 2) / alpha); };
          const auto a = static_cast<Uint32>((alpha + sum[4] / 2) / sum[4]);
          pixel = a << 24 | channel(sum[0]) << 16 | channel(sum[1]) << 8 | channel(sum[2]);  // ARGB8888
        }
        std::memcpy(out + static_cast<std::size_t>(ox) * 4, &pixel, 4);
      }
    }
    const SDL_Rect rect{0, band, outWidth, n};
    if (SDL_UpdateTexture(texture, &rect, scratch_.data(), outWidth * 4) != 0) return false;
  }
  return true;
}

// Sets the entry's charge to the total of its upload and stretched copy, so it is called again
// after either changes. Entries with a charge are also listed in budgeted_, once each, for
// ReleaseGivenBack to look through.
void Renderer::Charge(CachedTexture& t) {
  std::shared_ptr<engine::PixelBudget> budget = t.pixels ? t.pixels->budget() : nullptr;
  std::uint64_t bytes = 0;
  if (t.texture) bytes += TextureBytes(t.uploadWidth, t.uploadHeight);
  if (t.scaled) bytes += TextureBytes(t.scaledWidth, t.scaledHeight);
  t.charge.Set(budget, bytes);
  if (t.charge.bytes() != 0 && std::find(budgeted_.begin(), budgeted_.end(), t.pixels) == budgeted_.end())
    budgeted_.push_back(t.pixels);
}

// Tells whether a region of the picture is one single colour, and if so replaces `colour`, the
// tint on entry, with the tinted result. The answer is kept per region until the pixels change.
// `src` must lie inside the picture, as Copy makes sure, because the pixels are read unchecked.
bool Renderer::UniformColour(CachedTexture& t, const SDL_Rect& src, SDL_Color& colour) {
  // One above the largest 32-bit pixel value, so it can't be mistaken for a colour.
  constexpr std::uint64_t kMixed = 1ull << 32;
  constexpr std::size_t kMaxRegions = 64;  // a fill that moves every frame must not grow this forever
  const std::uint64_t key =
      static_cast<std::uint64_t>(src.x & 0xFFFF) | static_cast<std::uint64_t>(src.y & 0xFFFF) << 16 |
      static_cast<std::uint64_t>(src.w & 0xFFFF) << 32 | static_cast<std::uint64_t>(src.h & 0xFFFF) << 48;
  auto it = t.uniform.find(key);
  if (it == t.uniform.end()) {
    if (t.uniform.size() >= kMaxRegions) t.uniform.clear();
    const std::vector<std::uint8_t>& px = t.pixels->pixels();
    const auto at = [&](int x, int y) {
      const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                                   static_cast<std::size_t>(x)) *
                                  4];
      return static_cast<std::uint64_t>(p[0]) | static_cast<std::uint64_t>(p[1]) << 8 |
             static_cast<std::uint64_t>(p[2]) << 16 | static_cast<std::uint64_t>(p[3]) << 24;
    };
    std::uint64_t value = at(src.x, src.y);
    for (int y = src.y; y < src.y + src.h && value != kMixed; ++y) {
      for (int x = src.x; x < src.x + src.w; ++x) {
        if (at(x, y) != value) {
          value = kMixed;
          break;
        }
      }
    }
    it = t.uniform.emplace(key, value).first;
  }
  if (it->second == kMixed) return false;
  const auto channel = [&](int shift, Uint8 tint) {
    // Multiplies two bytes as fractions of 255 with rounding: 200 under a tint of 128 is (25600 +
    // 127) / 255 = 100, and 255 under 255 stays 255.
    return static_cast<Uint8>((((it->second >> shift) & 0xFF) * tint + 127) / 255);
  };
  colour =
      SDL_Color{channel(0, colour.r), channel(8, colour.g), channel(16, colour.b), channel(24, colour.a)};
  return true;
}

// Draws a source rectangle, in the picture's own pixels, onto the target by the cheapest of three
// ways: a plain fill for a single colour, a copy stretched beforehand, or a direct copy from the
// upload.
void Renderer::Copy(CachedTexture& t, SDL_FRect src, SDL_FRect dst, SDL_Color tint) {
  SDL_Rect s = Round(src);
  const SDL_Rect d = Round(dst);
  s = Intersect(s, SDL_Rect{0, 0, t.width, t.height});
  if (IsEmpty(s) || IsEmpty(d)) return;
  // Tried for at least 256 drawn pixels, such as 16 x 16. The tint goes in as a copy, so it is
  // unchanged for the code below when the region is mixed.
  if (SDL_Color fill = tint; t.pixels && d.w * d.h >= 256 && UniformColour(t, s, fill)) {
    if (fill.a != 0)
      Fill(SDL_FRect{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
                     static_cast<float>(d.h)},
           fill);
    return;
  }
  SDL_Texture* from = t.texture.get();
  SDL_Rect fromRect = s;
  // A shrunk upload is only drawn whole (Upload uploads it again for a part).
  if (t.shrink > 1) fromRect = SDL_Rect{0, 0, t.uploadWidth, t.uploadHeight};
  const bool whole = s.x == 0 && s.y == 0 && s.w == t.width && s.h == t.height;
  if (bake_ && whole && (d.w != t.width || d.h != t.height)) {
    // Stretching is costly in software; an image drawn at one size twice in a row is stretched once.
    if (d.w == t.lastWidth && d.h == t.lastHeight) {
      if (SDL_Texture* scaled = Scaled(t, d.w, d.h)) {
        from = scaled;
        fromRect = SDL_Rect{0, 0, d.w, d.h};
      }
    }
    t.lastWidth = d.w;
    t.lastHeight = d.h;
  }
  // Set on each copy because the texture is shared by images with different tints, and the mods
  // stay on it until changed. This has to follow Scaled, which resets them on the source.
  SDL_SetTextureColorMod(from, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(from, tint.a);
  // Opaque pixels at full alpha need no blending, which the software renderer copies much faster.
  SDL_SetTextureBlendMode(from, t.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(sdl_, from, &fromRect, &d);
}

// Keeps one stretched copy per picture, for the latest size asked for. Null, for a size of more
// than a million pixels or a texture SDL won't create, makes Copy stretch from the upload itself.
SDL_Texture* Renderer::Scaled(CachedTexture& t, int width, int height) {
  constexpr long long kMaxScaledPixels = 1024 * 1024;
  if (t.scaled && t.scaledWidth == width && t.scaledHeight == height) return t.scaled.get();
  if (t.scaled) {
    t.scaled.reset();
    // Lowers the charge right away, so it is correct even if no new copy follows.
    Charge(t);
  }
  if (static_cast<long long>(width) * height > kMaxScaledPixels) return nullptr;
  TexturePtr scaled(SDL_CreateTexture(sdl_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!scaled) return nullptr;
  SDL_Texture* source = t.texture.get();
  DrawInto(scaled.get(), [&] {
    // Stretched without a tint, so the copy serves any tint later. Blending is off so that alpha
    // is carried over as it is, not mixed with the new texture's undefined contents.
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, source, nullptr, nullptr);
  });
  t.scaled = std::move(scaled);
  t.scaledWidth = width;
  t.scaledHeight = height;
  Charge(t);
  return t.scaled.get();
}

// Runs `draw` with another target and then returns to the one in use, which may itself be a
// camera's texture. The clip is put back as well: SetClip skips a clip equal to clip_, so the
// renderer has to match it.
void Renderer::DrawInto(SDL_Texture* texture, const std::function<void()>& draw) {
  SDL_Texture* frameTarget = SDL_GetRenderTarget(sdl_);
  if (SDL_SetRenderTarget(sdl_, texture) == 0) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    draw();
  }
  SDL_SetRenderTarget(sdl_, frameTarget);
  SDL_RenderSetClipRect(sdl_, &clip_);
}

void Renderer::Fill(SDL_FRect dst, SDL_Color color) {
  const SDL_Rect d = Round(dst);
  if (IsEmpty(d)) return;
  // At full alpha blending would give the same pixels at more cost.
  SDL_SetRenderDrawBlendMode(sdl_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(sdl_, &d);
}

// Carries out a clear that DrawFrame put off, at most once, and does nothing when none is pending.
void Renderer::FlushClear() {
  if (!pendingClear_) return;
  const SDL_Color c = *pendingClear_;
  pendingClear_.reset();
  // The background's own alpha is written into the target as it is.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(sdl_);
}

// Goes before each draw of a graphic. The flush stands ahead of the early return because the clear
// is due even if the clip stays the same.
void Renderer::SetClip(const SDL_Rect& clip) {
  FlushClear();
  if (clip.x == clip_.x && clip.y == clip_.y && clip.w == clip_.w && clip.h == clip_.h) return;
  clip_ = clip;
  SDL_RenderSetClipRect(sdl_, &clip_);
}

// The key is the address of the thing complained about, so a fault that recurs in every frame is
// logged once.
void Renderer::ReportOnce(const void* key, const std::string& message) {
  if (reported_.insert(key).second) engine::Log::Error(message);
}

// Drops pictures and labels not drawn for longer than the setting, looking once every 60 frames.
// With a limit of 100, something last drawn in frame 10 has an age of 50 at frame 60 and stays,
// and 110 at frame 120 and goes.
void Renderer::ReleaseIdle() {
  if (frame_ % kSweepEvery != 0) return;
  const auto idle = static_cast<std::uint64_t>(std::max(1, settings_.idleFramesBeforeRelease));
  std::erase_if(textures_, [&](const auto& item) {
    // A picture whose owner is gone is dropped whatever its age.
    return item.second.owner.expired() || frame_ - item.second.lastUsed > idle;
  });
  std::erase_if(labels_, [&](const auto& item) { return frame_ - item.second.lastUsed > idle; });
  // Last, because it depends on which pictures the first sweep left. The keys are compared as
  // addresses and never followed, since their textures may be gone.
  std::erase_if(budgeted_, [&](const engine::Texture2D* key) { return !textures_.contains(key); });
}

// Runs every frame over the charged pictures alone, so pixels that were freed don't stay charged
// until the next sweep. Returning true takes the key off the list: when its entry is gone, holds
// no charge, or has just been erased here.
void Renderer::ReleaseGivenBack() {
  std::erase_if(budgeted_, [&](const engine::Texture2D* key) {
    auto it = textures_.find(key);
    if (it == textures_.end() || it->second.charge.bytes() == 0) return true;
    if (!it->second.owner.expired()) return false;
    textures_.erase(it);
    return true;
  });
}

}  // namespace desktop
