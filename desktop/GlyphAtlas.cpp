// Glyph atlas: SDL_ttf draws each glyph once, trimmed to its ink, into shelf-packed pages.
#include "desktop/GlyphAtlas.h"

#include <SDL_ttf.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"

namespace desktop {
namespace {

// Turns laid-out text into textured rectangles, keeping glyph bitmaps in CPU-side pages so labels
// of different colours can share them. Draw asks Image for the bitmap of each placed glyph; a
// cache answers, or SDL_ttf renders one, which Store trims, packs through Reserve and marks dirty.
// PageTexture later uploads the dirty area to a texture of the current renderer. The surfaces are
// the lasting copy: textures can be dropped and rebuilt from them, while a packed glyph keeps its
// place for the life of the atlas.
constexpr Uint32 kPageFormat = SDL_PIXELFORMAT_ARGB8888;

// The low 21 bits hold the code point, enough for Unicode's highest value 0x10FFFF; the size
// starts at bit 21 and the face at bit 32. Face 2, size 16 and 'A' give 3 << 32 | 16 << 21 | 0x41,
// which is 0x302000041. The box leaves the code point out, so characters without a face share one
// entry per size.
std::uint64_t GlyphKey(FontKey font, char32_t codePoint) {
  const auto face = static_cast<std::uint64_t>(font.face + 1);  // the box (-1) becomes 0
  const auto size = static_cast<std::uint64_t>(FontLibrary::ClampSize(font.size));
  return (face << 32) | (size << 21) | (font.face < 0 ? 0 : (codePoint & 0x1FFFFF));
}

// The smallest rectangle holding every pixel with some coverage; empty when there is none.
SDL_Rect InkBounds(const SDL_Surface* s) {
  // The bounds start inverted, so right stays -1 if no pixel has alpha. Taking alpha from the top
  // byte needs 32-bit ARGB pixels, which is why Store converts other formats first.
  int left = s->w, right = -1, top = s->h, bottom = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return SDL_Rect{0, 0, 0, 0};
  // The bounds are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
  return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// The first row at or below `from` that is opaque across the whole surface, or -1.
int FirstOpaqueRow(const SDL_Surface* s, int from) {
  // The alpha test below would misread another pixel layout, so such a surface counts as having no
  // opaque row.
  if (s->format->format != kPageFormat) return -1;
  for (int y = std::max(0, from); y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    bool opaque = s->w > 0;
    for (int x = 0; x < s->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
    if (opaque) return y;
  }
  return -1;
}

// Tells SDL_ttf's shaper the script of the cluster (the first code point of a real script).
void SetScript(TTF_Font* font, std::u32string_view codePoints) {
  for (char32_t c : codePoints) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    // Digits, punctuation and combining marks are Common or Inherited and do not settle the
    // script. For U+0301 followed by 'a' the loop passes the mark and names Latn from the letter.
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED) continue;
    if (const char* name = uscript_getShortName(script)) TTF_SetFontScriptName(font, name);
    return;
  }
}

const SDL_Color kWhite{255, 255, 255, 255};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

// The limits apply to the atlas's own copy of the settings, so a page size of 0 becomes 64. The
// font library is held by reference and must outlive the atlas.
GlyphAtlas::GlyphAtlas(FontLibrary& fonts, GlyphAtlasSettings settings) : fonts_(fonts), settings_(settings) {
  settings_.pageSize = std::clamp(settings_.pageSize, 64, 8192);
  settings_.padding = std::clamp(settings_.padding, 0, 8);
}

GlyphAtlas::~GlyphAtlas() {
  ReleaseTextures();
  for (Page& page : pages_) {
    SDL_FreeSurface(page.surface);
    std::free(page.pixels);
  }
}

const SDL_Surface* GlyphAtlas::PageSurface(int page) const {
  return page >= 0 && page < pageCount() ? pages_[static_cast<std::size_t>(page)].surface : nullptr;
}

GlyphImage GlyphAtlas::Glyph(FontKey font, char32_t codePoint) {
  const std::uint64_t key = GlyphKey(font, codePoint);
  // Empty images are cached as well, so a space or a glyph that failed to render is not tried
  // again at the next draw.
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  const GlyphImage image = font.face < 0 ? DrawBox(font.size) : DrawFontGlyph(font, codePoint);
  glyphs_.emplace(key, image);
  return image;
}

// Finds a slot on a shelf, a horizontal strip filled from left to right, taking the lowest shelf
// that fits. A slot 12 high accepts shelves 12 to 18 high (12 + 12 / 3 + 2). The slot includes the
// padding, and the caller has checked that it is no larger than a page.
bool GlyphAtlas::PlaceOn(Page& page, int width, int height, SDL_Rect& rect) {
  const int size = settings_.pageSize;
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    // A shelf much taller than the glyph would waste its height; such glyphs start a shelf of their own.
    if (shelf.height >= height && shelf.height <= height + height / 3 + 2 && shelf.x + width <= size &&
        (best == nullptr || shelf.height < best->height)) {
      best = &shelf;
    }
  }
  if (best == nullptr) {
    // A new shelf is exactly as high as the slot that opens it and starts below the previous one;
    // without room for it the page refuses and Reserve moves on.
    if (page.nextY + height > size) return false;
    page.shelves.push_back(Shelf{page.nextY, height, 0});
    page.nextY += height;
    best = &page.shelves.back();
  }
  rect = SDL_Rect{best->x, best->y, width, height};
  best->x += width;
  return true;
}

bool GlyphAtlas::Reserve(int width, int height, int& page, SDL_Rect& rect) {
  const int pad = settings_.padding;
  const int w = width + 2 * pad, h = height + 2 * pad;
  if (w > settings_.pageSize || h > settings_.pageSize) return false;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (PlaceOn(pages_[i], w, h, rect)) {
      page = static_cast<int>(i);
      rect = SDL_Rect{rect.x + pad, rect.y + pad, width, height};
      return true;
    }
  }
  // Zeroed by calloc, whose fresh pages stay untouched until glyphs are drawn into their rows.
  const int side = settings_.pageSize;
  void* pixels = std::calloc(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 4);
  SDL_Surface* surface =
      pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, side, side, 32, side * 4, kPageFormat) : nullptr;
  if (surface == nullptr) {
    std::free(pixels);
    engine::Log::Error(std::string("text: could not make a glyph atlas page: ") + SDL_GetError());
    return false;
  }
  pages_.push_back(Page{surface, pixels, {}, 0, nullptr, 0, {0, 0, 0, 0}});
  page = pageCount() - 1;
  if (!PlaceOn(pages_.back(), w, h, rect)) return false;
  rect = SDL_Rect{rect.x + pad, rect.y + pad, width, height};
  return true;
}

// Grows one rectangle per page to cover the changes since the last upload. It may take in
// unchanged pixels between two glyphs, which costs some copying but alters nothing, since the
// surface holds the whole page.
void GlyphAtlas::MarkDirty(int page, const SDL_Rect& rect) {
  SDL_Rect& dirty = pages_[static_cast<std::size_t>(page)].dirty;
  if (SDL_RectEmpty(&dirty)) {
    dirty = rect;
  } else {
    SDL_UnionRect(&dirty, &rect, &dirty);
  }
}

GlyphImage GlyphAtlas::DrawBox(int size) {
  const BoxMetrics box = MissingGlyphBox(size);
  GlyphImage image;
  // Returns a fresh image on failure because Reserve may already have written a page number into
  // this one.
  if (!Reserve(box.width, box.height, image.page, image.rect)) return GlyphImage{};
  SDL_Surface* s = pages_[static_cast<std::size_t>(image.page)].surface;
  const Uint32 white = SDL_MapRGBA(s->format, 255, 255, 255, 255);
  const SDL_Rect& r = image.rect;
  const SDL_Rect sides[4] = {
      {r.x, r.y, r.w, box.stroke},
      {r.x, r.y + r.h - box.stroke, r.w, box.stroke},
      {r.x, r.y, box.stroke, r.h},
      {r.x + r.w - box.stroke, r.y, box.stroke, r.h},
  };
  SDL_FillRects(s, sides, 4, white);
  // The layout's y runs downward, so a box reaching box.top above the baseline gets a negative
  // offset.
  image.offsetX = box.left;
  image.offsetY = -box.top;
  MarkDirty(image.page, image.rect);
  ++rendered_;
  return image;
}

GlyphImage GlyphAtlas::Store(SDL_Surface* rendered, FontKey key, int penX, int baseline) {
  SurfacePtr converted;
  SDL_Surface* source = rendered;
  if (source->format->format != kPageFormat) {
    converted.reset(SDL_ConvertSurfaceFormat(source, kPageFormat, 0));
    if (!converted) return GlyphImage{};
    source = converted.get();
  }
  const SDL_Rect ink = InkBounds(source);
  if (SDL_RectEmpty(&ink)) return GlyphImage{};  // a space or an empty glyph

  GlyphImage image;
  if (!Reserve(ink.w, ink.h, image.page, image.rect)) {
    engine::Log::Error("text: a glyph at size " + std::to_string(key.size) +
                       " does not fit a glyph atlas page; use a smaller size");
    return GlyphImage{};
  }
  // Copies alpha as it is. Blending half-covered white onto the transparent page would store grey
  // and darken the glyph's edges.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  // The blit writes the clipped rectangle back into its destination argument, so it gets a copy
  // and image.rect stays intact.
  SDL_Rect target = image.rect;
  SDL_BlitSurface(source, &ink, pages_[static_cast<std::size_t>(image.page)].surface, &target);
  // Trimming moved the corner, so the offsets are measured from the ink. Ink at column 3, row 4
  // with the pen at column 1 and the baseline at row 12 gives (2, -8).
  image.offsetX = ink.x - penX;
  image.offsetY = ink.y - baseline;
  MarkDirty(image.page, image.rect);
  ++rendered_;
  return image;
}

GlyphImage GlyphAtlas::DrawFontGlyph(FontKey key, char32_t codePoint) {
  TTF_Font* font = fonts_.Font(key);
  if (font == nullptr) return DrawBox(key.size);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return GlyphImage{};
  SurfacePtr rendered(TTF_RenderGlyph32_Blended(font, codePoint, kWhite));
  if (!rendered) return GlyphImage{};  // nothing to draw (zero width)
  // SDL_ttf puts the pen at xstart and the baseline at ystart + ascent, shifting them in only when
  // the glyph reaches left of the pen or above the ascent.
  const int ascent = TTF_FontAscent(font);
  // With minx -2 the pen is at column 2. With maxy 15 and an ascent of 12 the line is shifted by
  // 3, so the baseline is at row 15.
  return Store(rendered.get(), key, std::max(0, -minx), std::max(0, maxy - ascent) + ascent);
}

// The row where SDL_ttf draws the underline in a line whose top is row 0, or -1.
int GlyphAtlas::UnderlineRow(FontKey key, TTF_Font* font) {
  const std::uint64_t id = GlyphKey(key, 0);
  if (auto it = underlineRows_.find(id); it != underlineRows_.end()) return it->second;
  const int style = TTF_GetFontStyle(font);
  // The style belongs to the shared font object, so it is put back right after rendering;
  // otherwise later glyphs would come out underlined.
  TTF_SetFontStyle(font, style | TTF_STYLE_UNDERLINE);
  SurfacePtr space(TTF_RenderUTF8_Blended(font, " ", kWhite));  // a space has no ink above the line
  TTF_SetFontStyle(font, style);
  const int row = space ? FirstOpaqueRow(space.get(), 0) : -1;
  // A result of -1 is remembered too, so a font without a detectable underline is probed once per
  // face and size.
  underlineRows_.emplace(id, row);
  return row;
}

GlyphImage GlyphAtlas::DrawCluster(FontKey key, std::u32string_view codePoints) {
  TTF_Font* font = fonts_.Font(key);
  if (font == nullptr) return DrawBox(key.size);
  SetScript(font, codePoints);
  const std::string text = EncodeUtf8(codePoints);
  SurfacePtr rendered(TTF_RenderUTF8_Blended(font, text.c_str(), kWhite));
  if (!rendered) return GlyphImage{};

  // Pen column: behind a run of spaces at least two em wide no glyph of the cluster reaches the
  // surface's left edge, so the run's width plus the cluster's own width minus the joint width is
  // how far the cluster reaches left of its pen.
  int space = 0;
  TTF_SizeUTF8(font, " ", &space, nullptr);
  // Enough spaces for two em, with a guard against a zero-width space. At size 16 with spaces 4
  // wide this makes 32 / 4 + 1 = 9 of them, 36 pixels if the widths simply add up.
  const std::string spaces(static_cast<std::size_t>(2 * key.size / std::max(1, space) + 1), ' ');
  int spacesWidth = 0, jointWidth = 0;
  TTF_SizeUTF8(font, spaces.c_str(), &spacesWidth, nullptr);
  TTF_SizeUTF8(font, (spaces + text).c_str(), &jointWidth, nullptr);
  // A cluster rendered 14 wide, behind 36 pixels of spaces, with a joint width of 47, reaches 14 +
  // 36 - 47 = 3 pixels left of its pen.
  const int penX = std::clamp(rendered->w + spacesWidth - jointWidth, 0, rendered->w);

  // Line top: SDL_ttf shifts the line down when a mark reaches above the ascent; the underline sits
  // at a fixed row below the line top, so where it lands in an underlined copy gives that shift.
  int lineTop = 0;
  const int underline = UnderlineRow(key, font);
  if (underline >= 0) {
    const int style = TTF_GetFontStyle(font);
    TTF_SetFontStyle(font, style | TTF_STYLE_UNDERLINE);
    SurfacePtr lined(TTF_RenderUTF8_Blended(font, text.c_str(), kWhite));
    TTF_SetFontStyle(font, style);
    const int row = lined ? FirstOpaqueRow(lined.get(), underline) : -1;
    // If the plain line has its underline at row 15 and the cluster's copy at row 18, the line was
    // pushed down by 3. When no row is found the shift stays 0.
    if (row >= underline) lineTop = row - underline;
  }
  return Store(rendered.get(), key, penX, lineTop + TTF_FontAscent(font));
}

GlyphImage GlyphAtlas::Cluster(FontKey font, std::u32string_view codePoints) {
  if (codePoints.empty()) return GlyphImage{};
  // A single code point shares the plain glyph cache, and a cluster without a face becomes one box
  // rather than one per code point.
  if (codePoints.size() == 1 || font.face < 0) return Glyph(font, codePoints.front());
  std::u32string key;
  key.reserve(codePoints.size() + 2);
  // Face and size lead the key, so the same text in two fonts stays apart: 'e' with U+0301 in face
  // 2 at size 16 is {3, 16, 0x65, 0x301}.
  key.push_back(static_cast<char32_t>(font.face + 1));
  key.push_back(static_cast<char32_t>(FontLibrary::ClampSize(font.size)));
  key.append(codePoints);
  if (auto it = clusters_.find(key); it != clusters_.end()) return it->second;
  const GlyphImage image = DrawCluster(font, codePoints);
  clusters_.emplace(std::move(key), image);
  return image;
}

GlyphImage GlyphAtlas::Image(const LayoutResult& layout, const PlacedGlyph& glyph) {
  // A range running past the stored code points falls back to the glyph's own code point instead
  // of reading beyond the string.
  if (glyph.length > 1 && glyph.index + glyph.length <= layout.codePoints.size()) {
    return Cluster(glyph.font, std::u32string_view(layout.codePoints).substr(glyph.index, glyph.length));
  }
  return Glyph(glyph.font, glyph.codePoint);
}

SDL_Texture* GlyphAtlas::PageTexture(SDL_Renderer* renderer, int pageIndex) {
  if (renderer == nullptr || pageIndex < 0 || pageIndex >= pageCount()) return nullptr;
  if (renderer != textureOwner_) {
    ReleaseTextures();
    textureOwner_ = renderer;
  }
  Page& page = pages_[static_cast<std::size_t>(pageIndex)];
  // The texture holds the rows in use, rounded up to a power of two, and grows with the shelves.
  if (page.texture != nullptr && page.nextY > page.textureHeight) {
    SDL_DestroyTexture(page.texture);
    page.texture = nullptr;
  }
  if (page.texture == nullptr) {
    int height = 64;
    while (height < page.nextY) height *= 2;
    page.textureHeight = std::min(height, page.surface->h);
    page.texture = SDL_CreateTexture(renderer, kPageFormat, SDL_TEXTUREACCESS_STATIC, page.surface->w,
                                     page.textureHeight);
    if (page.texture == nullptr) {
      engine::Log::Error(std::string("text: could not make a texture for a glyph atlas page: ") +
                         SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    page.dirty = SDL_Rect{0, 0, page.surface->w, page.textureHeight};
  }
  if (!SDL_RectEmpty(&page.dirty)) {
    const SDL_Rect& d = page.dirty;
    const auto* pixels =
        static_cast<const Uint8*>(page.surface->pixels) + d.y * page.surface->pitch + d.x * 4;
    SDL_UpdateTexture(page.texture, &d, pixels, page.surface->pitch);
    page.dirty = SDL_Rect{0, 0, 0, 0};
  }
  return page.texture;
}

// Leaves the surfaces and both glyph caches in place, so the next PageTexture call uploads whole
// pages without rendering glyphs again.
void GlyphAtlas::ReleaseTextures() {
  for (Page& page : pages_) {
    if (page.texture) SDL_DestroyTexture(page.texture);
    page.texture = nullptr;
  }
  textureOwner_ = nullptr;
}

void GlyphAtlas::Draw(SDL_Renderer* renderer, const LayoutResult& layout, int x, int y, SDL_Color color) {
  if (renderer == nullptr) return;
  // Every glyph into the pages first, so each page uploads once.
  std::vector<GlyphImage> images;
  images.reserve(layout.glyphs.size());
  for (const PlacedGlyph& g : layout.glyphs) images.push_back(Image(layout, g));
  // Sized after the loop above, because fetching images can add pages. The list also lets the
  // colour be set once per page in a call.
  std::vector<SDL_Texture*> textures(pages_.size(), nullptr);
  for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
    const GlyphImage& image = images[i];
    if (image.page < 0) continue;
    SDL_Texture*& texture = textures[static_cast<std::size_t>(image.page)];
    if (texture == nullptr) {
      texture = PageTexture(renderer, image.page);
      if (texture == nullptr) continue;
      SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(texture, color.a);
    }
    const PlacedGlyph& g = layout.glyphs[i];
    // With x 100, a pen at 10 and an offset of 2, the bitmap's left edge lands at 112.
    const SDL_Rect target{x + g.x + image.offsetX, y + g.y + image.offsetY, image.rect.w, image.rect.h};
    SDL_RenderCopy(renderer, texture, &image.rect, &target);
  }
}

}  // namespace desktop
