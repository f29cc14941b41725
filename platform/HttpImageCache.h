// The on-disk cache of downloaded images: one file per link (a small header of validators and
// freshness, then the body, with a checksum), written to a temporary file and renamed, evicted
// least recently used first once the folder passes its size limit. Safe from any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

// What an answer's Cache-Control, Expires-less headers allow.
struct CacheControl {
  bool noStore = false;
  bool noCache = false;  // stored, but revalidated before every use
  std::optional<std::int64_t> maxAge;
};

// Reads "no-store", "no-cache" and "max-age=N" (case-insensitive; other directives ignored).
CacheControl ParseCacheControl(std::string_view header);

struct CachedImage {
  std::string link;
  std::string etag;
  std::string lastModified;
  std::int64_t freshUntil = 0;  // seconds since the epoch; at or after it the entry is revalidated
  bool noCache = false;
  std::vector<std::uint8_t> body;

  bool IsFresh(std::int64_t now) const { return !noCache && now < freshUntil; }
};

class HttpImageCache {
 public:
  // Creates `folder` when missing, removes temporary files a crash left and reads the sizes of the
  // entries there. `maxBytes` bounds the bodies and headers kept.
  HttpImageCache(std::filesystem::path folder, std::uint64_t maxBytes);

  // The entry for `link`, marked as just used; a damaged entry is removed and reads as absent, and
  // one stored for another link reads as absent and is logged once.
  std::optional<CachedImage> Find(const std::string& link);
  // Writes (or replaces) the entry for `image.link`, then evicts the least recently used entries
  // until the folder fits. Returns the reason when the entry could not be written, except in a
  // folder that cannot be written at all: that is logged here, once per cache.
  std::optional<std::string> Store(const CachedImage& image);
  void Remove(const std::string& link);

  std::uint64_t TotalBytes() const;
  const std::filesystem::path& folder() const { return folder_; }
  // The file that holds the entry for `link`.
  std::filesystem::path PathFor(const std::string& link) const;

 private:
  struct Entry {
    std::uint64_t bytes = 0;
    std::uint64_t lastUse = 0;
  };
  void Scan();
  void Touch(const std::string& file);
  void Forget(const std::string& file);
  void EvictToFit(const std::string& keep);

  std::filesystem::path folder_;
  std::uint64_t maxBytes_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;  // by file name
  std::uint64_t total_ = 0;
  std::uint64_t clock_ = 0;  // use order; starts above every entry found at start
  bool readOnlyTold_ = false;
  std::unordered_set<std::string> mismatchTold_;  // entry files stored for another link, logged
};

}  // namespace platform
