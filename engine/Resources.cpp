// Texture pixels, read-back and PNG coding (libpng; SDL_image for other formats), render targets.
#include "engine/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_loadso.h>
#include <png.h>

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace engine {

RenderTexture* RenderTexture::active = nullptr;
ScreenReadback* ScreenReadback::current = nullptr;

namespace {

// SDL_image writes its set-up flags on every load and save, so its calls take turns.
std::mutex& ImageLibraryLock() {
  static std::mutex lock;
  return lock;
}

// SDL_image, with its decoders for JPEG, TIFF and WebP and their libraries, is loaded at the first
// picture that is not an 8-bit PNG (libpng reads those), so most runs never load it. Null when it
// cannot be loaded (`error` says why).
decltype(&IMG_Load_RW) ImageLoader(std::string& error) {
  static const auto loaded = [] {
    std::pair<decltype(&IMG_Load_RW), std::string> result{nullptr, {}};
    void* library = nullptr;
    for (const char* name :
         {"libSDL2_image-2.0.so.0", "libSDL2_image.so", "libSDL2_image-2.0.0.dylib", "SDL2_image.dll"}) {
      if ((library = SDL_LoadObject(name)) != nullptr) break;
    }
    if (library) {
      result.first = reinterpret_cast<decltype(&IMG_Load_RW)>(SDL_LoadFunction(library, "IMG_Load_RW"));
    }
    if (!result.first) result.second = std::string("SDL_image cannot be loaded: ") + SDL_GetError();
    return result;  // the library stays loaded for the rest of the run
  }();
  error = loaded.second;
  return loaded.first;
}

// An 8-bit PNG (libpng's simple reader takes 16-bit files for linear light and would brighten them).
bool IsPng8(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() > 24 && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) &&
         bytes[24] <= 8;
}

// PNG through libpng's own reader, which keeps no shared state, so any number of threads decode at once.
Result<std::shared_ptr<Texture2D>> DecodePng(const std::vector<std::uint8_t>& bytes, std::string name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return Fail("image: '" + name + "' is not an image (" + image.message + ")");
  image.format = PNG_FORMAT_RGBA;
  auto texture = std::make_shared<Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height),
                                             std::move(name));
  if (texture->pixels().size() != PNG_IMAGE_SIZE(image)) {
    png_image_free(&image);
    return Fail("image: '" + texture->name() + "' is too large to decode");
  }
  if (!png_image_finish_read(&image, nullptr, texture->pixels().data(), 0, nullptr)) {
    const std::string why = image.message;
    png_image_free(&image);
    return Fail("image: '" + texture->name() + "' is not an image (" + why + ")");
  }
  texture->MarkChanged();
  return texture;
}

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name) : name_(std::move(name)) {
  Resize(width, height);
}

void Texture2D::Resize(int width, int height) {
  encoded_.clear();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  MarkChanged();
}

Color Texture2D::GetPixel(int x, int y) const {
  DecodeNow();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
  DecodeNow();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  MarkChanged();
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
  DecodeNow();
  const Texture2D* from = nullptr;
  if (RenderTexture::active) {
    from = &RenderTexture::active->contents();
  } else if (ScreenReadback::current) {
    from = ScreenReadback::current->Screen();
  }
  const int w = static_cast<int>(source.width);
  const int h = static_cast<int>(source.height);
  for (int row = 0; row < h; ++row) {
    // Source rows counted from the bottom; texture rows stored from the top.
    const int srcY = from ? from->height() - 1 - (static_cast<int>(source.y) + row) : -1;
    const int dstY = height_ - 1 - (destY + row);
    if (dstY < 0 || dstY >= height_) continue;
    for (int col = 0; col < w; ++col) {
      const int dstX = destX + col;
      if (dstX < 0 || dstX >= width_) continue;
      std::uint8_t* d = &pixels_[(static_cast<std::size_t>(dstY) * width_ + dstX) * 4];
      const int srcX = static_cast<int>(source.x) + col;
      if (from && srcX >= 0 && srcX < from->width() && srcY >= 0 && srcY < from->height()) {
        std::memcpy(d, &from->pixels()[(static_cast<std::size_t>(srcY) * from->width() + srcX) * 4], 4);
      } else {
        std::memset(d, 0, 4);
      }
    }
  }
  MarkChanged();
}

Result<std::vector<std::uint8_t>> Texture2D::EncodeToPNG() const {
  if (width_ == 0 || height_ == 0) return Fail("png: cannot encode the empty texture '" + name_ + "'");
  DecodeNow();
  // libpng's fast mode: the same pixels in a larger file, several times sooner (a 540 x 960
  // screenshot took 20 ms at the default compression).
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGBA;
  image.flags = PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, pixels_.data(), 0, nullptr)) {
    const std::string why = image.message;
    png_image_free(&image);
    return Fail("png: encoding '" + name_ + "' failed: " + why);
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
    const std::string why = image.message;
    png_image_free(&image);
    return Fail("png: encoding '" + name_ + "' failed: " + why);
  }
  out.resize(size);
  return out;
}

Result<std::shared_ptr<Texture2D>> Texture2D::DecodeImage(const std::vector<std::uint8_t>& bytes,
                                                          std::string name) {
  if (bytes.empty()) return Fail("image: '" + name + "' is empty, not an image");
  if (IsPng8(bytes)) return DecodePng(bytes, std::move(name));
  SDL_Surface* loaded = nullptr;
  std::string why;
  {
    std::lock_guard lock(ImageLibraryLock());
    if (const auto load = ImageLoader(why)) {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      loaded = rw ? load(rw, 1) : nullptr;
      if (!loaded) why = IMG_GetError();
    }
  }
  if (!loaded) return Fail("image: '" + name + "' is not an image (" + why + ")");
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return Fail("image: cannot convert '" + name + "' to RGBA: " + SDL_GetError());
  auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h, std::move(name));
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&texture->pixels()[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  return texture;
}

namespace {

constexpr int kMaxLazySide = 16384;

// Width and height from a PNG's IHDR chunk; none when the bytes do not start like a PNG.
std::optional<std::pair<int, int>> PngSize(const std::vector<std::uint8_t>& b) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
    return std::nullopt;
  auto word = [&](std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
  };
  const std::uint32_t w = word(16), h = word(20);
  if (w == 0 || h == 0 || w > kMaxLazySide || h > kMaxLazySide) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace

Result<std::shared_ptr<Texture2D>> Texture2D::FromEncoded(std::vector<std::uint8_t> bytes, std::string name) {
  const auto size = PngSize(bytes);
  if (!size) return DecodeImage(bytes, std::move(name));
  auto texture = std::make_shared<Texture2D>();
  texture->name_ = std::move(name);
  texture->width_ = size->first;
  texture->height_ = size->second;
  texture->encoded_ = std::move(bytes);
  texture->MarkChanged();
  return texture;
}

void Texture2D::DecodeEncoded() const {
  const std::vector<std::uint8_t> bytes = std::move(encoded_);
  encoded_.clear();
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  auto decoded = DecodeImage(bytes, name_);
  if (!decoded) {
    Log::Error("assets: the image '" + name_ + "' could not be decoded when first drawn (" +
               decoded.error().message + "); it shows as transparent. Replace the file.");
    return;
  }
  if ((*decoded)->width() != width_ || (*decoded)->height() != height_) {
    Log::Error("assets: the image '" + name_ +
               "' holds another size than its header says; it shows as "
               "transparent. Replace the file.");
    return;
  }
  pixels_ = std::move((*decoded)->pixels_);
}

RenderTexture::RenderTexture(int width, int height, std::string name)
    : name_(std::move(name)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      contents_(width_, height_, name_) {}

}  // namespace engine
