// Resources the scene refers to by name: textures, sprites, audio clips and render targets.
// Texture2D is also the value type through which platform services hand over images.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Result.h"

namespace engine {

class PictureDecoder;
struct PendingDecode;

// Where the bytes of a texture's pixels are counted (the download service's budget of decoded
// pictures). A renderer that keeps copies of those pixels counts the copies there too while it keeps
// them. Any thread.
class PixelBudget {
 public:
  virtual ~PixelBudget() = default;
  virtual void Charge(std::uint64_t bytes) = 0;
  virtual void Give(std::uint64_t bytes) = 0;
};

// Bytes counted in a budget while this is held; given back when it is reset or destroyed. Move-only.
class PixelCharge {
 public:
  PixelCharge() = default;
  PixelCharge(PixelCharge&& other) noexcept
      : budget_(std::move(other.budget_)), bytes_(std::exchange(other.bytes_, 0)) {}
  PixelCharge& operator=(PixelCharge&& other) noexcept {
    if (this != &other) {
      Reset();
      budget_ = std::move(other.budget_);
      bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
  }
  PixelCharge(const PixelCharge&) = delete;
  PixelCharge& operator=(const PixelCharge&) = delete;
  ~PixelCharge() { Reset(); }

  // Gives back what was held and counts `bytes` in `budget` (nothing when it is null).
  // The new bytes are counted before the old go back, so nobody takes the room in between.
  void Set(std::shared_ptr<PixelBudget> budget, std::uint64_t bytes) {
    if (!budget || bytes == 0) {
      Reset();
      return;
    }
    budget->Charge(bytes);
    Reset();
    budget_ = std::move(budget);
    bytes_ = bytes;
  }
  void Reset() {
    if (budget_) budget_->Give(bytes_);
    budget_.reset();
    bytes_ = 0;
  }
  std::uint64_t bytes() const { return bytes_; }

 private:
  std::shared_ptr<PixelBudget> budget_;
  std::uint64_t bytes_ = 0;
};

// RGBA8 pixels, rows from the top.
class Texture2D {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, std::string name = {});
  // A copy of a texture whose decode runs ahead waits for it, so both hold the pixels.
  Texture2D(const Texture2D& other);
  Texture2D& operator=(const Texture2D& other);
  Texture2D(Texture2D&&) noexcept = default;
  Texture2D& operator=(Texture2D&&) noexcept = default;
  ~Texture2D();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const {
    DecodeNow();
    return pixels_;
  }
  std::vector<std::uint8_t>& pixels() {
    DecodeNow();
    return pixels_;
  }
  // Bumped on every pixel change so a renderer re-uploads only what changed.
  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  void Resize(int width, int height);
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Copies `source` (a rectangle of the active render target, origin bottom-left) into this
  // texture at (destX, destY). Without an active target the pixels become transparent.
  void ReadPixels(Rect source, int destX, int destY);
  // Errors name the texture, or `nameInErrors` when given.
  Result<std::vector<std::uint8_t>> EncodeToPNG(std::string_view nameInErrors = {}) const;
  static Result<std::shared_ptr<Texture2D>> DecodeImage(const std::vector<std::uint8_t>& bytes,
                                                        std::string name = {});
  // A PNG whose size is read from its header now and whose pixels are decoded on first use (the
  // first draw); other formats are decoded at once. A body that fails to decode later is logged and
  // leaves the texture transparent.
  static Result<std::shared_ptr<Texture2D>> FromEncoded(std::vector<std::uint8_t> bytes, std::string name);
  bool decoded() const { return encoded_.empty() && !ahead_; }
  // The budget these pixels are counted in, if any; copies of the texture are not counted there.
  const std::shared_ptr<PixelBudget>& budget() const { return budget_; }
  void SetBudget(std::shared_ptr<PixelBudget> budget) { budget_ = std::move(budget); }

 private:
  friend class PictureDecoder;
  void DecodeNow() const {
    if (!encoded_.empty() || ahead_) DecodeEncoded();
  }
  void DecodeEncoded() const;
  // Takes the pixels (or the failure) of a decode that ran ahead, waiting for it.
  void FinishAhead() const;
  void TakeDecoded(Result<std::shared_ptr<Texture2D>> decoded) const;

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  // Decoding on first use changes what is stored, not what the texture is.
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::vector<std::uint8_t> encoded_;     // not yet decoded
  mutable std::shared_ptr<PendingDecode> ahead_;  // a decode of the encoded bytes on another thread
  std::uint64_t version_ = 0;
  std::shared_ptr<PixelBudget> budget_;
};

// A picture cut from a texture; knows its own name.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;                                       // in texture pixels; empty means the whole texture
  float left = 0, right = 0, top = 0, bottom = 0;  // borders for sliced drawing, in pixels
};

// A sound; knows its length. Samples stay with the audio back end.
struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  std::string path;  // file the audio back end loads
};

// An off-screen target a camera draws into.
class RenderTexture {
 public:
  RenderTexture(int width, int height, std::string name = {});
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels last drawn into this target, kept by the renderer; transparent before the first draw.
  Texture2D& contents() { return Sized(); }
  const Texture2D& contents() const { return Sized(); }

  // The target ReadPixels reads from; none means the screen.
  static RenderTexture* active;

 private:
  // The pixels are made on first use: a target that is never drawn costs no memory.
  Texture2D& Sized() const;

  std::string name_;
  int width_;
  int height_;
  mutable Texture2D contents_;
};

// Reads back the screen when no render texture is active; installed by the renderer.
class ScreenReadback {
 public:
  virtual ~ScreenReadback() = default;
  virtual const Texture2D* Screen() const = 0;
  // The frame Screen() reads, handed over to the caller (a writer that outlives the frame); empty
  // before the first frame. The next Screen() reads the frame again.
  virtual Texture2D TakeScreen() {
    const Texture2D* frame = Screen();
    return frame ? *frame : Texture2D();
  }
  static ScreenReadback* current;
};

}  // namespace engine
