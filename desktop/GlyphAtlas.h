// Glyph bitmaps packed into atlas pages (SDL surfaces, uploaded to textures on demand), and drawing of
// a laid-out label onto an SDL_Renderer from them. Glyphs are white; colour comes from the texture's
// colour modulation.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "desktop/FontLibrary.h"
#include "desktop/TextLayout.h"

namespace desktop {

struct GlyphAtlasSettings {
  int pageSize = 512;  // pages are square; a start screen fits one, and a new page costs 1 MiB, not 4
  int padding = 1;     // empty pixels around each glyph, so filtering never bleeds into a neighbour
};

// Where a glyph's bitmap is. page < 0: nothing to draw (a space, or a glyph that could not be drawn).
struct GlyphImage {
  int page = -1;
  SDL_Rect rect{0, 0, 0, 0};  // in the page
  int offsetX = 0;            // bitmap's top-left from the pen position and the baseline (y down)
  int offsetY = 0;
};

// Main thread only.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(FontLibrary& fonts, GlyphAtlasSettings settings = {});
  // NOTE: textures belong to the renderer they were made with; call ReleaseTextures before
  // destroying that renderer if the atlas outlives it.
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph's image, drawn into a page on first use. font.face < 0 gives the replacement box.
  GlyphImage Glyph(FontKey font, char32_t codePoint);
  // A cluster of code points in one face, shaped as a whole (marks stacked and placed by the font).
  GlyphImage Cluster(FontKey font, std::u32string_view codePoints);
  // The image of a laid-out glyph.
  GlyphImage Image(const LayoutResult& layout, const PlacedGlyph& glyph);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  const SDL_Surface* PageSurface(int page) const;
  // The page as a texture of the renderer, created or brought up to date with the surface lazily.
  SDL_Texture* PageTexture(SDL_Renderer* renderer, int page);
  void ReleaseTextures();

  // Draws the layout with its rectangle's top-left at (x, y) in the renderer's pixels.
  void Draw(SDL_Renderer* renderer, const LayoutResult& layout, int x, int y, SDL_Color color);

  // Glyph bitmaps drawn into pages so far (each glyph, size and face once).
  std::uint64_t renderedCount() const { return rendered_; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
  };
  struct Page {
    SDL_Surface* surface = nullptr;
    void* pixels = nullptr;  // the surface's, owned
    std::vector<Shelf> shelves;
    int nextY = 0;
    SDL_Texture* texture = nullptr;
    int textureHeight = 0;  // rows of the page the texture holds
    SDL_Rect dirty{0, 0, 0, 0};
  };

  bool Reserve(int width, int height, int& page, SDL_Rect& rect);
  bool PlaceOn(Page& page, int width, int height, SDL_Rect& rect);
  GlyphImage DrawBox(int size);
  GlyphImage DrawFontGlyph(FontKey font, char32_t codePoint);
  GlyphImage DrawCluster(FontKey font, std::u32string_view codePoints);
  GlyphImage Store(SDL_Surface* rendered, FontKey font, int penX, int baseline);
  int UnderlineRow(FontKey font, TTF_Font* ttf);
  void MarkDirty(int page, const SDL_Rect& rect);

  FontLibrary& fonts_;
  GlyphAtlasSettings settings_;
  std::vector<Page> pages_;
  std::unordered_map<std::uint64_t, GlyphImage> glyphs_;
  std::unordered_map<std::u32string, GlyphImage> clusters_;  // key: face + 1, size, code points
  std::unordered_map<std::uint64_t, int> underlineRows_;     // per face and size
  SDL_Renderer* textureOwner_ = nullptr;
  std::uint64_t rendered_ = 0;
};

}  // namespace desktop
