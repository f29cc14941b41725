// Resources by name: folder index, lazy loads with a cache, sprite sidecars and audio lengths.
#include "engine/Assets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Finds images and sounds by file name without extension and hands out shared objects, kept in one
// cache per kind. The folders are listed once, either on a background thread started by IndexAhead
// or at the first load that needs them, and each loader looks in its cache before the index. A
// sprite is built from a declaration, a sidecar or the whole image, in that order of preference,
// and loads its texture on the way. Clips hold only a path and a length, which is read from the
// file's first and last bytes without decoding.
constexpr std::uintmax_t kMaxImageBytes = 64u << 20;
constexpr std::size_t kHeadBytes = 64 * 1024;
constexpr std::size_t kTailBytes = 64 * 1024;  // an Ogg page is at most 65307 bytes

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool IsImage(const fs::path& p) {
  const std::string ext = Lower(p.extension().string());
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool IsSound(const fs::path& p) {
  const std::string name = p.filename().string();
  // Hidden files and JSON files are left out; other extensions are accepted here, and an
  // unsupported format shows only when its length is read.
  return !name.empty() && name[0] != '.' && Lower(p.extension().string()) != ".json";
}

bool IsSidecar(const fs::path& p) {
  constexpr std::string_view kEnd = ".sprite.json";
  const std::string name = p.filename().string();
  // The strict comparison refuses a file named just ".sprite.json", which would belong to no
  // image.
  return name.size() > kEnd.size() && name.ends_with(kEnd);
}

// Regular files under `folder` that pass `keep`, in path order so duplicates resolve the same way
// on every machine.
std::vector<fs::path> FilesUnder(const fs::path& folder, bool (*keep)(const fs::path&)) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return out;
  // The error codes keep the walk from throwing: a failing step ends it and what was found so far
  // is still returned.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc) && keep(it->path())) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

void IndexByStem(const std::vector<fs::path>& files, const char* what,
                 std::map<std::string, fs::path, std::less<>>& index) {
  for (const fs::path& file : files) {
    std::string stem = file.stem().string();
    // emplace leaves an existing entry alone, so the first file in path order keeps the name. With
    // a/icon.png and b/icon.jpg, "icon" means the PNG.
    auto [it, added] = index.emplace(stem, file);
    if (!added) {
      Log::Info(std::string("assets: two ") + what + " files are named '" + stem + "' (" +
                it->second.string() + " and " + file.string() +
                "); using the first. Rename one to use both.");
    }
  }
}

Result<std::vector<std::uint8_t>> ReadBytes(const fs::path& file, std::uintmax_t offset,
                                            std::uintmax_t count) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("assets: cannot open '" + file.string() + "'; check that it exists and is readable");
  in.seekg(static_cast<std::streamoff>(offset));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  // Shrinks the buffer to what was really read, so a short file gives fewer bytes rather than
  // trailing zeros. Callers must check the size they get.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

// Reads little-endian whatever the machine's byte order. The caller must have checked that four
// bytes follow `at`.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint64_t Le64(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(Le32(b, at)) | static_cast<std::uint64_t>(Le32(b, at + 4)) << 32;
}

bool HasTag(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  // The length test comes first, so a tag running past the end is a plain mismatch and callers may
  // probe near the end of the buffer.
  return at + tag.size() <= b.size() &&
         std::equal(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// An Ogg page header at `at`: version 0, known flags, and its segment table inside `b`.
struct OggPage {
  std::uint64_t granule;
  std::uint32_t serial;
  std::size_t headerSize;
  std::size_t bodySize;
};

std::optional<OggPage> OggPageAt(std::span<const std::uint8_t> b, std::size_t at) {
  // The size test must precede the indexed reads: the fixed part of a page header is 27 bytes. The
  // version and flag tests weed out "OggS" bytes that merely occur inside audio data.
  if (!HasTag(b, at, "OggS") || at + 27 > b.size() || b[at + 4] != 0 || b[at + 5] > 7) return std::nullopt;
  const std::size_t segments = b[at + 26];
  if (at + 27 + segments > b.size()) return std::nullopt;
  std::size_t body = 0;
  // The body length is the sum of the segment table: entries 255, 255 and 10 give 520 bytes. The
  // body itself need not lie inside `b`.
  for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
  return OggPage{Le64(b, at + 6), Le32(b, at + 14), 27 + segments, body};
}

Result<SpriteDecl> ParseSidecar(const fs::path& file, const std::string& image) {
  // Only the first 64 KiB are read; an object cut off there fails to parse and is reported as not
  // being JSON.
  auto bytes = TRY(ReadBytes(file, 0, 64 * 1024));
  const std::string where = "assets: " + file.string() + ": ";
  // With exceptions off, a syntax error gives a discarded value, which the next test turns into a
  // failure.
  json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    return Fail(where + "not a JSON object; see the sprite sidecar format in Assets.h");
  SpriteDecl decl;
  decl.image = image;
  // Strict on purpose of the format: an unknown key or a wrongly shaped value fails the whole
  // sidecar instead of being skipped, so a misspelt key is noticed.
  for (auto& [key, value] : doc.items()) {
    if (key == "border" && value.is_object()) {
      for (auto& [side, v] : value.items()) {
        float* dst = side == "left"     ? &decl.left
                     : side == "right"  ? &decl.right
                     : side == "top"    ? &decl.top
                     : side == "bottom" ? &decl.bottom
                                        : nullptr;
        if (!dst || !v.is_number() || v.get<double>() < 0 || v.get<double>() > 1e6)
          return Fail(where + "/border/" + side +
                      ": expected left, right, top or bottom with a number of pixels >= 0");
        *dst = v.get<float>();
      }
    } else if (key == "rect" && value.is_array() && value.size() == 4 &&
               std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); })) {
      // Only the count and type of the numbers are checked here; LoadSprite compares the rectangle
      // with the image once its size is known.
      decl.rect = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                   value[3].get<float>()};
    } else {
      return Fail(where + "/" + key +
                  ": expected \"border\": {left, right, top, bottom} or \"rect\": [x, y, w, h]");
    }
  }
  return decl;
}

}  // namespace

Assets::Settings Assets::Settings::UnderRoot(const fs::path& root) {
  return {root / "images", root / "sounds", root / "scenes", root / "prefabs"};
}

Assets::Assets(Settings settings) : settings_(std::move(settings)) {}

Assets::Listing Assets::List(const Settings& settings) {
  Listing listing;
  // One walk serves images and sidecars. Splitting a sorted list leaves both parts sorted, which
  // SidecarOf's binary search relies on.
  for (fs::path& file :
       FilesUnder(settings.images, [](const fs::path& p) { return IsImage(p) || IsSidecar(p); }))
    (IsImage(file) ? listing.images : listing.sidecars).push_back(std::move(file));
  listing.sounds = FilesUnder(settings.sounds, IsSound);
  return listing;
}

void Assets::IndexAhead() {
  // Does nothing once the index exists or a listing is under way, so repeated calls start no
  // second walk.
  if (indexed_ || listing_.valid()) return;
  // The settings are copied into the task, so the thread touches no member of this object.
  listing_ = std::async(std::launch::async, [settings = settings_] { return List(settings); });
}

void Assets::IndexFolders() {
  if (indexed_) return;
  // Set before the work, so the folders are listed once; files added later are not found by name.
  indexed_ = true;
  // get() waits for a listing still running and passes on its result; if IndexAhead was not
  // called, the walk happens here on the calling thread.
  Listing listing = listing_.valid() ? listing_.get() : List(settings_);
  IndexByStem(listing.images, "image", imageFiles_);
  IndexByStem(listing.sounds, "sound", soundFiles_);
  sidecars_ = std::move(listing.sidecars);
}

Result<std::shared_ptr<Texture2D>> Assets::LoadTexture(std::string_view name) {
  // Textures from AddTexture are found here too, so they take precedence over a file of the same
  // name.
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  IndexFolders();
  auto file = imageFiles_.find(name);
  if (file == imageFiles_.end()) {
    return Fail("assets: no image named '" + std::string(name) + "' under '" + settings_.images.string() +
                "' (PNG or JPEG; the name is the file name without its extension)");
  }
  // Opened at its end, the file gives its size without a look-up of its path.
  std::ifstream in(file->second, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  // The size is checked before the buffer is allocated, so an oversized file costs no memory. A
  // failed open arrives here as -1.
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxImageBytes) {
    // The path is looked up only on failure, to tell a missing or oversized file from one that
    // exists but cannot be opened.
    std::error_code ec;
    const std::uintmax_t onDisk = fs::file_size(file->second, ec);
    if (ec || onDisk > kMaxImageBytes)
      return Fail("assets: image '" + file->second.string() + "' is unreadable or larger than 64 MiB");
    return Fail("assets: cannot open '" + file->second.string() + "'; check that it exists and is readable");
  }
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  auto texture = Texture2D::FromEncoded(std::move(bytes), std::string(name));
  // Failures are not cached, so the next request for this name tries the file again.
  if (!texture) return Fail("assets: " + file->second.string() + ": " + texture.error().message);
  textures_.emplace(std::string(name), *texture);
  return *texture;
}

Result<SpriteDecl> Assets::SidecarOf(const std::string& name) const {
  auto file = imageFiles_.find(name);
  if (file != imageFiles_.end()) {
    // The sidecar must lie beside the image that won the name; one next to a duplicate in another
    // folder is not used.
    const fs::path sidecar = file->second.parent_path() / (name + ".sprite.json");
    // Searching the sorted listing avoids a disk access for each image that has no sidecar.
    if (std::binary_search(sidecars_.begin(), sidecars_.end(), sidecar)) return ParseSidecar(sidecar, name);
  }
  SpriteDecl whole;
  whole.image = name;
  return whole;
}

Result<std::shared_ptr<Sprite>> Assets::LoadSprite(std::string_view name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  IndexFolders();
  SpriteDecl decl;
  // A declaration replaces the sidecar entirely; the two are not merged.
  if (auto it = spriteDecls_.find(name); it != spriteDecls_.end()) {
    decl = it->second;
  } else {
    decl = TRY(SidecarOf(std::string(name)));
  }
  // The declared image may differ from the sprite's name, so several sprites can cut pieces from
  // one cached texture.
  auto texture = TRY(LoadTexture(decl.image));
  const Rect& r = decl.rect;
  // The bounds are tested only for a rectangle with a positive width. In a 256 x 256 image, x 200
  // with width 64 ends at 264 and is refused.
  if (r.width > 0 && (r.x < 0 || r.y < 0 || r.xMax() > static_cast<float>(texture->width()) ||
                      r.yMax() > static_cast<float>(texture->height()))) {
    return Fail("assets: sprite '" + std::string(name) + "' cuts a rectangle outside its image '" +
                decl.image + "' (" + std::to_string(texture->width()) + " x " +
                std::to_string(texture->height()) + ")");
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  sprite->texture = texture;
  sprite->rect = decl.rect;
  sprite->left = decl.left;
  sprite->right = decl.right;
  sprite->top = decl.top;
  sprite->bottom = decl.bottom;
  sprites_.emplace(std::string(name), sprite);
  return sprite;
}

Result<std::shared_ptr<AudioClip>> Assets::LoadClip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  IndexFolders();
  auto file = soundFiles_.find(name);
  if (file == soundFiles_.end()) {
    return Fail("assets: no sound named '" + std::string(name) + "' under '" + settings_.sounds.string() +
                "' (the name is the file name without its extension)");
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->path = file->second.string();
  // An unreadable length is logged but does not fail the load: the clip is still cached and
  // returned, so code that waits for its length must cope with 0.
  if (auto length = AudioFileLength(file->second)) {
    clip->length = *length;
  } else {
    Log::Info(length.error().message + "; clip '" + clip->name + "' counts as 0 s long");
  }
  clips_.emplace(clip->name, clip);
  return clip;
}

Result<std::shared_ptr<RenderTexture>> Assets::LoadRenderTexture(std::string_view name) {
  if (auto it = renderTextures_.find(name); it != renderTextures_.end()) return it->second;
  auto decl = renderDecls_.find(name);
  if (decl == renderDecls_.end()) {
    return Fail("assets: no render texture named '" + std::string(name) +
                "'; declare it in the scene's \"assets\": {\"renderTextures\": {...}} section");
  }
  // The target is made at the first request, with the declared size, and later callers share it.
  auto target = std::make_shared<RenderTexture>(decl->second.width, decl->second.height, std::string(name));
  renderTextures_.emplace(std::string(name), target);
  return target;
}

void Assets::DeclareSprite(std::string name, SpriteDecl decl) {
  // Drops the cached sprite so the next load uses the new declaration; holders of the old one keep
  // it through their shared pointer.
  sprites_.erase(name);
  spriteDecls_.insert_or_assign(std::move(name), std::move(decl));
}

void Assets::DeclareRenderTexture(std::string name, int width, int height) {
  // The next load makes a target of the new size, while current holders go on with the old one.
  renderTextures_.erase(name);
  renderDecls_.insert_or_assign(std::move(name), RenderDecl{width, height});
}

void Assets::AddTexture(std::shared_ptr<Texture2D> texture) {
  // The name is copied out first because the pointer is moved in the same call that uses the name
  // as key.
  std::string name = texture->name();
  // A cached sprite of this name still points at the old texture, so it is dropped and rebuilt on
  // the next load.
  sprites_.erase(name);
  textures_.insert_or_assign(std::move(name), std::move(texture));
}

void Assets::AddClip(std::shared_ptr<AudioClip> clip) {
  std::string name = clip->name;
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

// ---- audio lengths ----

Result<float> WavLength(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
  if (!HasTag(head, 0, "RIFF") || !HasTag(head, 8, "WAVE")) return Fail("audio: not a RIFF WAVE file");
  std::uint32_t byteRate = 0;
  // The chunks start after the 12 bytes of "RIFF", the size and "WAVE"; each has a 4-byte tag and
  // a 4-byte size before its body.
  std::size_t at = 12;
  while (at + 8 <= head.size()) {
    const std::uint32_t size = Le32(head, at + 4);
    const std::size_t body = at + 8;
    if (HasTag(head, at, "fmt ")) {
      if (size < 16 || body + 16 > head.size()) return Fail("audio: WAV format chunk is cut short");
      // Bytes per second, stored 8 bytes into the format chunk; this one number is enough to turn
      // a data size into a duration.
      byteRate = Le32(head, body + 8);
    } else if (HasTag(head, at, "data")) {
      if (byteRate == 0) return Fail("audio: WAV data comes before a usable format chunk");
      const std::uint64_t available = fileSize > body ? fileSize - body : 0;
      // A data size of 0 is read as "up to the end of the file", and a size larger than the file
      // is cut to what is there. 352800 bytes at 176400 bytes per second give 2 s.
      const std::uint64_t bytes = std::min<std::uint64_t>(size == 0 ? available : size, available);
      return static_cast<float>(static_cast<double>(bytes) / byteRate);
    }
    // Chunks are padded to an even length, so a body of 5 bytes is followed by the next chunk
    // after 6.
    at = body + size + (size & 1u);
    if (at < body) break;  // size wrapped around
  }
  return Fail("audio: WAV file has no data chunk in its first 64 KiB");
}

Result<float> OggVorbisLength(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) {
  auto first = OggPageAt(head, 0);
  if (!first) return Fail("audio: not an Ogg stream");
  const std::size_t packet = first->headerSize;
  // The 7-byte signature, a 4-byte version and a 1-byte channel count put the sample rate at
  // offset 12, and its 4 bytes need the 16 checked here.
  if (!HasTag(head, packet, "\x01vorbis") || packet + 16 > head.size())
    return Fail("audio: Ogg stream does not start with a Vorbis identification header (only Vorbis is read)");
  const std::uint32_t rate = Le32(head, packet + 12);
  if (rate == 0) return Fail("audio: Ogg Vorbis header gives a sample rate of 0");
  // Walks backwards from the last place a 27-byte header fits, so the first page accepted is the
  // last one in the stream. A tail shorter than that skips the loop.
  for (std::size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
    auto page = OggPageAt(tail, at);
    // Pages of another stream are passed over, as are those with all granule bits set, which marks
    // a page where no packet ends.
    if (!page || page->serial != first->serial || page->granule == ~std::uint64_t{0}) continue;
    // A genuine page must fit whole in the tail; this also rejects chance matches whose lengths
    // make no sense.
    if (at + page->headerSize + page->bodySize > tail.size()) continue;
    // The granule position counts samples from the start: 96000 at 48000 Hz is 2 s.
    return static_cast<float>(static_cast<double>(page->granule) / rate);
  }
  return Fail("audio: no Ogg page with a granule position at the end of the stream");
}

Result<float> AudioFileLength(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return Fail("audio: cannot read '" + file.string() + "'");
  auto head = TRY(ReadBytes(file, 0, std::min<std::uintmax_t>(size, kHeadBytes)));
  Result<float> length = Fail("audio: unknown format");
  // The format is told by the first bytes, not the extension, so a misnamed file is still
  // measured.
  if (HasTag(head, 0, "RIFF")) {
    length = WavLength(head, size);
  } else if (HasTag(head, 0, "OggS")) {
    // For files under 64 KiB the tail is the whole file, so the subtraction below cannot go under
    // zero.
    const std::uintmax_t tailSize = std::min<std::uintmax_t>(size, kTailBytes);
    auto tail = TRY(ReadBytes(file, size - tailSize, tailSize));
    length = OggVorbisLength(head, tail);
  } else {
    return Fail("audio: cannot tell the length of '" + file.string() + "': only WAV and Ogg Vorbis are read");
  }
  // The two parsers see only bytes, so the path is added to their message here.
  if (!length) return Fail(length.error().message + " ('" + file.string() + "')");
  if (!std::isfinite(*length)) return Fail("audio: '" + file.string() + "' gives no finite length");
  return length;
}

}  // namespace engine
