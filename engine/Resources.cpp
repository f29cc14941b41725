// Texture pixels, read-back and PNG coding (libpng; SDL_image for other formats), render targets.
#include "engine/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_loadso.h>
#include <png.h>

#include "engine/Log.h"
#include "engine/PictureDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// Keeps textures as RGBA8 bytes, top row first, and converts them to and from encoded pictures.
// FromEncoded stores a PNG's bytes with just the size from its header; the first access to the
// pixels then runs DecodeEncoded, which decodes on the spot or, through FinishAhead, collects the
// work of another thread, and TakeDecoded stores the outcome. DecodeImage sends 8-bit PNGs to
// libpng and other bytes to SDL_image under one lock. ReadPixels takes its source from the two
// pointers defined here: the active render target first, otherwise the screen.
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
  // The initialiser runs once, so a failed load is remembered as well: later calls return null
  // with the same message and do not search again.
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
  // Byte 24 is the bit depth: 8 signature bytes, 4 of chunk length, 4 of chunk type, then 4 each
  // of width and height come before it. The size test therefore has to be "more than 24".
  return bytes.size() > 24 && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) &&
         bytes[24] <= 8;
}

// PNG through libpng's own reader, which keeps no shared state, so any number of threads decode at once.
Result<std::shared_ptr<Texture2D>> DecodePng(const std::vector<std::uint8_t>& bytes, std::string name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return Fail("image: '" + name + "' is not an image (" + image.message + ")");
  // Set after the header is read, because that call fills in the file's own format. Asking for
  // RGBA makes libpng convert grey, palette and RGB files to 4 bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  auto texture = std::make_shared<Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height),
                                             std::move(name));
  // libpng works out its size in 32 bits. A picture of 40000 by 40000 needs 6,400,000,000 bytes,
  // which wraps there, so the two sizes differ and the read is refused.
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

// Clamps before scaling, then rounds: 0.5 gives 127.5 and is stored as 128, 1.7 is stored as 255.
// Rounding also lets a byte read by GetPixel come back unchanged through SetPixel.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name) : name_(std::move(name)) {
  Resize(width, height);
}

Texture2D::Texture2D(const Texture2D& other) { *this = other; }

Texture2D& Texture2D::operator=(const Texture2D& other) {
  if (this == &other) return *this;
  // A running decode belongs to one texture and is not shared, so it is collected first. Bytes
  // that merely wait in encoded_ are copied as they are, and each texture decodes its own.
  if (other.ahead_) other.FinishAhead();
  name_ = other.name_;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  encoded_ = other.encoded_;
  ahead_.reset();
  version_ = other.version_;
  return *this;
}

Texture2D::~Texture2D() = default;

void Texture2D::Resize(int width, int height) {
  // Pending bytes must go, or the next DecodeNow would decode the old picture over the new pixels.
  encoded_.clear();
  ahead_.reset();  // a decode running ahead finishes unseen
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Widened before multiplying, since 30000 by 30000 by 4 is 3,600,000,000 and does not fit an
  // int. The old contents are not kept, even when the size stays the same.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  MarkChanged();
}

Color Texture2D::GetPixel(int x, int y) const {
  DecodeNow();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // Four bytes a pixel, row after row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
  // 1) * 4 = 36.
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
    // destY counts from the bottom too: in a texture 10 high, destY 0 and row 0 give stored row 9,
    // the last one.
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
        // Pixels outside the source are cleared, not left as they were; with no source at all this
        // clears the whole destination area.
        std::memset(d, 0, 4);
      }
    }
  }
  MarkChanged();
}

namespace {

// libpng's write callbacks: bytes to a vector, errors to a message and back to the setjmp.
struct PngOut {
  std::vector<std::uint8_t> bytes;
  // A fixed buffer, so PngError can fill it without creating a string whose destructor the long
  // jump would skip.
  char why[256] = "";
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + length);
}

// Empty but still passed to libpng, whose default flush would treat the io pointer as a FILE.
void PngFlush(png_structp) {}

// libpng requires that an error handler does not return; the jump lands at the setjmp in
// WritePngRows.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngOut*>(png_get_error_ptr(png));
  std::snprintf(out->why, sizeof out->why, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// No row filters and zlib's fastest level: a screenshot of the app's flat colours encodes in half
// the time of libpng's own fast mode (level 3) in a file a few per cent larger. A hash table one
// size below zlib's default stays in the cache: 7-17 % faster again, the file as large.
bool WritePngRows(PngOut& out, const std::uint8_t* pixels, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, PngError, PngWarning);
  if (png == nullptr) {
    std::snprintf(out.why, sizeof out.why, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below comes back here with a non-zero value, and the structs are
  // freed. Keep objects with destructors out of the code after this line, because the jump would
  // skip them; png and info keep their values because they are not changed between setjmp and the
  // jump.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    if (info == nullptr) std::snprintf(out.why, sizeof out.why, "out of memory");
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_mem_level(png, 7);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::size_t>(y) * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> Texture2D::EncodeToPNG(std::string_view nameInErrors) const {
  const std::string name = nameInErrors.empty() ? name_ : std::string(nameInErrors);
  // Tested before decoding: the size is already known from the header, so an empty texture costs
  // no work.
  if (width_ == 0 || height_ == 0) return Fail("png: cannot encode the empty texture '" + name + "'");
  DecodeNow();
  PngOut out;
  // A starting guess, not a limit: 1920 by 1080 has 8,294,400 bytes of pixels and reserves
  // 1,036,800.
  out.bytes.reserve(pixels_.size() / 8);
  if (!WritePngRows(out, pixels_.data(), width_, height_)) {
    return Fail("png: encoding '" + name + "' failed: " + out.why);
  }
  return std::move(out.bytes);
}

Result<std::shared_ptr<Texture2D>> Texture2D::DecodeImage(const std::vector<std::uint8_t>& bytes,
                                                          std::string name) {
  if (bytes.empty()) return Fail("image: '" + name + "' is empty, not an image");
  if (IsPng8(bytes)) return DecodePng(bytes, std::move(name));
  SDL_Surface* loaded = nullptr;
  std::string why;
  {
    // Held through the load and the reading of its error text, and released before the conversion,
    // which needs SDL alone.
    std::lock_guard lock(ImageLibraryLock());
    if (const auto load = ImageLoader(why)) {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      // The 1 makes SDL_image close rw itself, on failure too.
      loaded = rw ? load(rw, 1) : nullptr;
      if (!loaded) why = IMG_GetError();
    }
  }
  if (!loaded) return Fail("image: '" + name + "' is not an image (" + why + ")");
  // The format names a packed 32-bit value; on little-endian machines its bytes lie in memory as
  // R, G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return Fail("image: cannot convert '" + name + "' to RGBA: " + SDL_GetError());
  auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h, std::move(name));
  // Copied row by row because a surface's pitch may be larger than width * 4.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&texture->pixels()[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  return texture;
}

namespace {

// A PNG with a longer side is not refused here: PngSize returns none and FromEncoded decodes it at
// once.
constexpr int kMaxLazySide = 16384;

// Width and height from a PNG's IHDR chunk; none when the bytes do not start like a PNG.
std::optional<std::pair<int, int>> PngSize(const std::vector<std::uint8_t>& b) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
    return std::nullopt;
  // PNG numbers are big-endian: the bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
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
  // Here a failure reaches the caller, while a PNG kept for later reports a damaged body only
  // through the log.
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
  if (ahead_) {
    FinishAhead();
    return;
  }
  // The bytes are taken out before decoding, so the texture counts as decoded even after a failure
  // and the same bad picture is not tried on each access.
  const std::vector<std::uint8_t> bytes = std::move(encoded_);
  encoded_.clear();
  TakeDecoded(DecodeImage(bytes, name_));
}

void Texture2D::FinishAhead() const {
  // Cleared first, so that the DecodeEncoded call below decodes directly instead of coming back
  // here.
  const std::shared_ptr<PendingDecode> job = std::move(ahead_);
  ahead_.reset();
  std::unique_lock lock(job->mutex);
  // The condition covers a decode that finished before this wait began, as well as spurious
  // wake-ups.
  job->finishedChanged.wait(lock, [&] { return job->finished; });
  if (!job->result) {  // the decoder stopped before it came to this picture
    encoded_ = std::move(job->bytes);
    // Released before the decode, which can take long and no longer needs the job.
    lock.unlock();
    if (!encoded_.empty()) DecodeEncoded();
    return;
  }
  Result<std::shared_ptr<Texture2D>> decoded = std::move(*job->result);
  lock.unlock();
  TakeDecoded(std::move(decoded));
}

void Texture2D::TakeDecoded(Result<std::shared_ptr<Texture2D>> decoded) const {
  const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  if (!decoded) {
    // Even a failed picture gets width * height * 4 bytes, because GetPixel and SetPixel check
    // only the size before they index.
    pixels_.assign(size, 0);
    Log::Error("assets: the image '" + name_ + "' could not be decoded when first drawn (" +
               decoded.error().message + "); it shows as transparent. Replace the file.");
    return;
  }
  if ((*decoded)->width() != width_ || (*decoded)->height() != height_) {
    pixels_.assign(size, 0);
    Log::Error("assets: the image '" + name_ +
               "' holds another size than its header says; it shows as "
               "transparent. Replace the file.");
    return;
  }
  pixels_ = std::move((*decoded)->pixels_);
}

// At least 1 by 1, because Sized takes a width of 0 to mean "not made yet"; a target 0 wide would
// be resized, and so cleared, on each access.
RenderTexture::RenderTexture(int width, int height, std::string name)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)) {
  contents_.SetName(name_);
}

Texture2D& RenderTexture::Sized() const {
  if (contents_.width() == 0) contents_.Resize(width_, height_);
  return contents_;
}

}  // namespace engine
