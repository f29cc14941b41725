// Image cache files: "padshelf-image 1", one "key value" line per field, an empty line, the body.
#include "platform/HttpImageCache.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "platform/UrlResolve.h"

namespace platform {
namespace {

// Keeps downloaded pictures on disk, one file per link, beside an in-memory index of their sizes
// and use order. Store serialises an entry, writes it under a name hashed from its link and then
// evicts; Find goes the other way, reading the file, parsing it and comparing the stored link with
// the one asked for. The constructor fills the index from the folder, and Find consults that index
// before the disk. Index, byte total and use clock change together under one mutex, which Touch,
// Forget and EvictToFit leave to their callers.
constexpr std::string_view kMagic = "padshelf-image 1";
constexpr std::string_view kSuffix = ".img";

// File names and body checksums both come from this hash, so changing it orphans the files already
// in the folder. Bytes are taken as unsigned so the result does not depend on the sign of char,
// and the multiplication wraps at 64 bits.
std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash = 14695981039346656037ull) {
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::uint64_t Checksum(const std::vector<std::uint8_t>& body) {
  return Fnv1a({reinterpret_cast<const char*>(body.data()), body.size()});
}

std::string Hex(std::uint64_t value) {
  // Sixteen digits and the terminator; padding keeps the width fixed, so 255 gives
  // 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool OneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  // The whole text must be a number: "60" passes, while "60s", an empty text and a value too large
  // for T fail.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::uint8_t> Serialise(const CachedImage& image) {
  std::string head(kMagic);
  // Each key is followed by a space even when its value is empty, so an absent etag still makes a
  // line Parse accepts, and the first empty line is the end of the header.
  head += "\nlink " + image.link + "\netag " + image.etag + "\nlast-modified " + image.lastModified +
          "\nfresh-until " + std::to_string(image.freshUntil) + "\nno-cache " + (image.noCache ? "1" : "0") +
          "\nsize " + std::to_string(image.body.size()) + "\nchecksum " + Hex(Checksum(image.body)) + "\n\n";
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), image.body.begin(), image.body.end());
  return bytes;
}

// The entry in `bytes`, or none when it is cut short, altered or not an entry at all.
std::optional<CachedImage> Parse(const std::string& bytes) {
  // The first empty line ends the header; later ones belong to the body, which may hold any bytes.
  const std::size_t end = bytes.find("\n\n");
  if (end == std::string::npos) return std::nullopt;
  std::istringstream head(bytes.substr(0, end));
  std::string line;
  if (!std::getline(head, line) || line != kMagic) return std::nullopt;
  CachedImage image;
  std::uint64_t size = 0, checksum = 0;
  bool sized = false, summed = false;
  while (std::getline(head, line)) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, space);
    // Only the first space separates key from value, so a value may contain spaces itself. Lines
    // with an unknown key are passed over.
    const std::string_view value = std::string_view(line).substr(space + 1);
    if (key == "link") {
      image.link = value;
    } else if (key == "etag") {
      image.etag = value;
    } else if (key == "last-modified") {
      image.lastModified = value;
    } else if (key == "fresh-until") {
      if (!ParseNumber(value, image.freshUntil)) return std::nullopt;
    } else if (key == "no-cache") {
      image.noCache = value == "1";
    } else if (key == "size") {
      sized = ParseNumber(value, size);
    } else if (key == "checksum") {
      summed = std::from_chars(value.data(), value.data() + value.size(), checksum, 16).ec == std::errc();
    }
  }
  // With the empty line found at 200, the body starts at 202, and a file of 1202 bytes must state
  // a size of 1000. The two line breaks were found, so the subtraction cannot wrap, and an empty
  // body is valid.
  const std::size_t bodyAt = end + 2;
  if (!sized || !summed || bytes.size() - bodyAt != size) return std::nullopt;
  image.body.assign(bytes.begin() + static_cast<std::ptrdiff_t>(bodyAt), bytes.end());
  if (Checksum(image.body) != checksum) return std::nullopt;
  return image;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Takes one directive per round, up to the next comma. For 'public, Max-Age="60"' the first round
// matches nothing; the second is trimmed and lowered to 'max-age="60"', loses its quotes and sets
// maxAge to 60.
CacheControl ParseCacheControl(std::string_view header) {
  CacheControl control;
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    const std::string directive = Lower(Trim(header.substr(0, comma)));
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    if (directive == "no-store") {
      control.noStore = true;
    } else if (directive == "no-cache") {
      control.noCache = true;
    } else if (directive.rfind("max-age=", 0) == 0) {
      std::string_view seconds = std::string_view(directive).substr(8);
      // The length check keeps a lone quote from counting as both the opening and the closing one.
      if (seconds.size() >= 2 && seconds.front() == '"' && seconds.back() == '"')
        seconds = seconds.substr(1, seconds.size() - 2);
      std::int64_t value = 0;
      // A negative or unreadable age leaves maxAge as it was; 0 is a valid age and is kept.
      if (ParseNumber(seconds, value) && value >= 0) control.maxAge = value;
    }
  }
  return control;
}

HttpImageCache::HttpImageCache(std::filesystem::path folder, std::uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    engine::Log::Error("http: cannot create the image cache folder " + folder_.string() + ": " +
                       ec.message() + "; images are downloaded on every start");
    return;
  }
  Scan();
}

// Runs from the constructor, before another thread can hold the cache, so it takes no lock.
void HttpImageCache::Scan() {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with(".") && name.find(".tmp-") != std::string::npos) {
      std::filesystem::remove(item.path(), ec);  // a write cut short by a crash
      continue;
    }
    if (!name.ends_with(kSuffix) || !item.is_regular_file(ec)) continue;
    const auto size = item.file_size(ec);
    if (ec) continue;
    entries_[name].bytes = size;
    total_ += size;
    found.emplace_back(item.last_write_time(ec), name);
  }
  std::sort(found.begin(), found.end());
  // Oldest first, ties by name: three files get 1, 2 and 3, and the next use gets 4. File times
  // are thus needed just once, and later ordering does not depend on the wall clock.
  for (const auto& [time, name] : found) entries_[name].lastUse = ++clock_;
  // The folder may already be over the limit, for instance when maxBytes is lower than in an
  // earlier run.
  EvictToFit({});
}

std::filesystem::path HttpImageCache::PathFor(const std::string& link) const {
  // Sixteen hex digits plus the suffix, whatever the length or characters of the link. Different
  // links can share a hash, which is why Find compares the link stored inside.
  return folder_ / (Hex(Fnv1a(link)) + std::string(kSuffix));
}

std::optional<CachedImage> HttpImageCache::Find(const std::string& link) {
  const std::filesystem::path path = PathFor(link);
  const std::string file = path.filename().string();
  // Held through the read and the parse, so a Store or Remove on this cache cannot change the file
  // between the index check and the result.
  std::lock_guard lock(mutex_);
  if (!entries_.count(file)) return std::nullopt;
  const auto bytes = ReadWhole(path);
  std::optional<CachedImage> image = bytes ? Parse(*bytes) : std::nullopt;
  if (!image) {
    engine::Log::Info("http: dropped a damaged image cache entry " + path.string());
    std::error_code ec;
    std::filesystem::remove(path, ec);
    Forget(file);
    return std::nullopt;
  }
  if (image->link != link) {  // another link with the same hash, or a file copied in
    if (mismatchTold_.insert(file).second) {
      engine::Log::Info("http: the image cache entry " + path.string() + " was stored for the link '" +
                        LinkForDisplay(image->link) + "', not for '" + LinkForDisplay(link) +
                        "'; it is not used, and the next download of the picture replaces it");
    }
    return std::nullopt;
  }
  Touch(file);
  return image;
}

std::optional<std::string> HttpImageCache::Store(const CachedImage& image) {
  // The header is line based: a line break inside a value would start a new field or end the
  // header early.
  if (!OneLine(image.link) || !OneLine(image.etag) || !OneLine(image.lastModified))
    return "a header holds a line break";
  const std::vector<std::uint8_t> bytes = Serialise(image);
  // Checked before anything is written, so that evicting all the other entries is enough to make
  // room for this one.
  if (bytes.size() > maxBytes_) return "the image is larger than the whole cache";
  const std::filesystem::path path = PathFor(image.link);
  const std::string file = path.filename().string();
  std::lock_guard lock(mutex_);
  // Not synced: an entry a power cut loses is fetched again, and one it tears fails its checksum.
  if (auto written = engine::WriteFileAtomically(path, bytes, 0600, engine::FileDurability::Unsynced);
      !written) {
    // These codes mean a read-only file system or missing permission; other failures go back to
    // the caller as a reason.
    const int code = written.error().code;
    if (code != EROFS && code != EACCES && code != EPERM)
      return "writing " + path.string() + ": " + written.error().Describe() + "; check free disk space";
    // Every entry would fail alike: the folder is told once, not each picture.
    if (!readOnlyTold_) {
      readOnlyTold_ = true;
      engine::Log::Error(
          "http: the image cache folder " + folder_.string() + " cannot be written (" +
          written.error().Reason() +
          "); pictures are downloaded again on the next start; check the folder's permissions");
    }
    return std::nullopt;
  }
  // A replaced entry leaves the total before the new size is added: with 1000 bytes in total,
  // replacing 300 by 500 goes through 700 to 1200.
  Forget(file);
  entries_[file] = {bytes.size(), ++clock_};
  total_ += bytes.size();
  EvictToFit(file);
  return std::nullopt;
}

void HttpImageCache::Remove(const std::string& link) {
  const std::filesystem::path path = PathFor(link);
  std::lock_guard lock(mutex_);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  Forget(path.filename().string());
}

std::uint64_t HttpImageCache::TotalBytes() const {
  std::lock_guard lock(mutex_);
  return total_;
}

// Expects a file already in the index, since the lookup would otherwise create an entry of zero
// bytes.
void HttpImageCache::Touch(const std::string& file) {
  entries_[file].lastUse = ++clock_;
  // The file's time carries the use order to the next start.
  std::error_code ec;
  std::filesystem::last_write_time(folder_ / file, std::filesystem::file_time_type::clock::now(), ec);
}

// Takes the size off the total before erasing the entry that holds it; an unknown name changes
// nothing, so Store and Remove can call it without checking.
void HttpImageCache::Forget(const std::string& file) {
  if (auto found = entries_.find(file); found != entries_.end()) {
    total_ -= found->second.bytes;
    entries_.erase(found);
  }
}

// Removes the oldest entries until the total fits, passing over `keep`, the file Store has just
// written. With a limit of 100, a total of 130 and sizes 20, 15 and 40 from oldest to newest, the
// total falls to 110, then 95, and the third stays.
void HttpImageCache::EvictToFit(const std::string& keep) {
  if (total_ <= maxBytes_) return;
  std::vector<std::pair<std::uint64_t, std::string>> byAge;
  // Names are copied out first because Forget erases from entries_, which must not happen while
  // looping over it.
  for (const auto& [file, entry] : entries_)
    if (file != keep) byAge.emplace_back(entry.lastUse, file);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [use, file] : byAge) {
    if (total_ <= maxBytes_) break;
    std::error_code ec;
    std::filesystem::remove(folder_ / file, ec);
    Forget(file);
  }
}

}  // namespace platform
