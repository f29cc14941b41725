// Desktop image downloads: one libcurl multi handle on a thread that waits on its sockets (so
// connections are reused and a slot is free the moment its transfer ends), a first-come queue behind
// the parallel cap, the disk cache, and a few decode threads that wait for room in the budget of decoded
// pixels and whose results reach the main thread through the main-thread queue, where one picture per
// link is shared by every request for it.
#include "platform/CurlHttp.h"

#include <SDL.h>
#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/HttpImageCache.h"
#include "platform/UrlResolve.h"

#ifndef PADSHELF_VERSION
// Used when the build does not define a version; the user agent sent with each transfer then reads
// "padshelf/dev".
#define PADSHELF_VERSION "dev"
#endif

namespace platform {
namespace {

using TexturePtr = std::shared_ptr<engine::Texture2D>;

std::string Quoted(std::string_view text) { return std::string("'").append(text).append("'"); }

// ---- Image headers: the format and size are read before any decoding, so a small file that
// claims a huge picture is turned down instead of exhausting memory.

struct ImageSize {
  // Signed 64-bit, so that a 32-bit PNG dimension never turns negative and both sides compare with
  // maxPixels in the same type.
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// These readers do no bounds check, so the caller must know that the bytes exist. The bytes 01 02
// give 258 through Be16 and 513 through Le16. Widening to an unsigned type first keeps a top byte
// of 0x80 or more from overflowing a signed int when it is shifted by 24.
std::uint32_t Be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
std::uint32_t Le16(const std::uint8_t* p) { return (std::uint32_t{p[1]} << 8) | p[0]; }
std::uint32_t Le24(const std::uint8_t* p) { return (std::uint32_t{p[2]} << 16) | Le16(p); }
std::uint32_t Le32(const std::uint8_t* p) { return (std::uint32_t{p[3]} << 24) | Le24(p); }

// The length is tested first, so callers may probe any offset in a short body and simply get
// false. Characters are compared as unsigned bytes because char may be signed, and 0x89 in the PNG
// signature would then never match.
bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text) {
  return bytes.size() >= at + text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + at,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// The 8-byte signature is followed by the first chunk: its length at 8, its type at 12, the width
// at 16 and the height at 20. That is why 24 bytes are enough.
std::optional<ImageSize> PngSize(const std::vector<std::uint8_t>& b) {
  if (!StartsWith(b, 0, "\x89PNG\r\n\x1a\n") || !StartsWith(b, 12, "IHDR") || b.size() < 24)
    return std::nullopt;
  return ImageSize{Be32(&b[16]), Be32(&b[20])};
}

// Walks the segments from marker to marker until a frame header gives the size. Segments before
// it, such as embedded metadata, are skipped by their length and not searched, so bytes inside
// them cannot be mistaken for a frame.
std::optional<ImageSize> JpegSize(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t pos = 2;
  // Four bytes cover the marker and the length after it, so the Be16 read below stays inside the
  // body once pos has moved past the marker.
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    pos += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // markers without a length
    if (marker == 0xD9) return std::nullopt;                             // end of image before a frame
    // The length counts its own two bytes, so anything below 2 is malformed. A segment of length
    // 16 whose length field is at 4 puts the next marker at 20.
    const std::uint32_t length = Be16(&b[pos]);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie inside the frame range but do not start a frame, so they are skipped like
    // other segments.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (pos + 7 > b.size()) return std::nullopt;
      // After the length come one byte of precision, then the height, then the width, so the
      // height is read from the lower offset.
      return ImageSize{Be16(&b[pos + 5]), Be16(&b[pos + 3])};
    }
    // This may run past the end of a truncated body; the loop condition then ends the walk with no
    // size.
    pos += length;
  }
  return std::nullopt;
}

// Handles the three kinds of first chunk: lossy, lossless and extended. The 30-byte minimum covers
// the furthest read, the three height bytes at 27 to 29 of the extended form.
std::optional<ImageSize> WebpSize(const std::vector<std::uint8_t>& b) {
  if (!StartsWith(b, 0, "RIFF") || !StartsWith(b, 8, "WEBP") || b.size() < 30) return std::nullopt;
  if (StartsWith(b, 12, "VP8 ") && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A) {
    // Only the low 14 bits are the size; the top two bits of each field hold a scaling hint and
    // must be masked off.
    return ImageSize{Le16(&b[26]) & 0x3FFF, Le16(&b[28]) & 0x3FFF};
  }
  if (StartsWith(b, 12, "VP8L") && b[20] == 0x2F) {
    const std::uint32_t bits = Le32(&b[21]);
    // Both sizes are stored minus one in 14 bits each, width first. For a 100 x 50 picture the
    // fields hold 99 and 49.
    return ImageSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  if (StartsWith(b, 12, "VP8X")) return ImageSize{Le24(&b[24]) + 1, Le24(&b[27]) + 1};
  return std::nullopt;
}

std::optional<ImageSize> SizeOf(const std::vector<std::uint8_t>& bytes) {
  std::optional<ImageSize> size = PngSize(bytes);
  if (!size) size = JpegSize(bytes);
  if (!size) size = WebpSize(bytes);
  return size;
}

engine::Result<void> CheckImage(const std::vector<std::uint8_t>& bytes, std::int64_t maxPixels,
                                std::string_view shown) {
  const std::optional<ImageSize> size = SizeOf(bytes);
  if (!size || size->width <= 0 || size->height <= 0) {
    return engine::Fail("http: " + Quoted(shown) + " is not an image (no PNG, JPEG or WebP header in " +
                        std::to_string(bytes.size()) + " bytes); check that the link points at a picture");
  }
  if (size->width > maxPixels / size->height) {
    return engine::Fail("http: " + Quoted(shown) + " is too large: " + std::to_string(size->width) + " x " +
                        std::to_string(size->height) + " pixels, more than the limit of " +
                        std::to_string(maxPixels) + "; use a smaller picture");
  }
  return {};
}

}  // namespace

engine::Result<void> CheckImageHeader(const std::vector<std::uint8_t>& bytes, std::int64_t maxPixels,
                                      std::string_view shown) {
  return CheckImage(bytes, maxPixels, shown);
}

namespace {

// ---- The budget of decoded pixels. The decode threads take room before they decode, under the
// budget's lock, which also guards their queue; a picture gives its room back when its last holder
// lets it go, on whatever thread that is, and wakes them.

// A renderer's copies of a picture count here too (engine::PixelBudget), while it keeps them.
struct PictureBudget final : engine::PixelBudget {
  explicit PictureBudget(std::uint64_t bytes) : limit(bytes) {}

  // Never waits: what a renderer already holds only keeps later pictures waiting.
  void Charge(std::uint64_t bytes) override {
    std::lock_guard lock(mutex);
    inUse += bytes;
    peak = std::max(peak, inUse);
  }
  void Give(std::uint64_t bytes) override {
    {
      std::lock_guard lock(mutex);
      inUse -= std::min(bytes, inUse);
    }
    room.notify_all();
  }

  const std::uint64_t limit;
  mutable std::mutex mutex;
  std::condition_variable room;
  std::uint64_t inUse = 0;
  std::uint64_t peak = 0;
};

// A picture whose room in the budget goes back when its last holder lets it go.
TexturePtr Budgeted(TexturePtr picture, std::shared_ptr<PictureBudget> budget, std::uint64_t bytes) {
  engine::Texture2D* raw = picture.get();
  raw->SetBudget(budget);
  return TexturePtr(
      raw, [picture = std::move(picture), budget = std::move(budget), bytes](engine::Texture2D*) mutable {
        picture.reset();
        budget->Give(bytes);
      });
}

// ---- Decoding off the main thread.

struct DecodeJob {
  std::uint64_t fetchId = 0;
  std::vector<std::uint8_t> bytes;
  std::string link;
  std::string shown;
  std::shared_ptr<std::atomic<bool>> dropped;
  // Written to the disk cache, with `bytes` as its body, once the picture decodes.
  std::optional<CachedImage> store;
  bool fromCache = false;        // a body that fails to decode is then removed from the cache
  std::uint64_t pixelBytes = 0;  // decoded size, from the checked header
  float rank = 0;
};

// Where a fetch stands in the order of decoding: lower rank first, then the order of request.
struct Place {
  float rank = 0;
  std::uint64_t fetchId = 0;
  auto operator<=>(const Place&) const = default;
};

Place PlaceOf(const DecodeJob& job) { return {job.rank, job.fetchId}; }

// A few threads that decode in parallel (Texture2D::DecodeImage is safe from any thread). The job
// with the first place goes first, and waits while its picture does not fit the budget. While room
// is short, a picture also leaves room for the fetches placed before it that are still on their way,
// so what callers rank first takes the room whichever transfer ends first.
class DecodeWorker {
 public:
  using Done = std::function<void(std::uint64_t, engine::Result<TexturePtr>)>;
  // Hears the rank of the first job when it waits for room, infinity once none does; called with
  // the budget's mutex held, each time that rank changes.
  using Wanted = std::function<void(float)>;

  ~DecodeWorker() { Stop(); }

  void Start(Done done, Wanted wanted, HttpImageCache* cache, std::shared_ptr<PictureBudget> budget,
             int threads) {
    done_ = std::move(done);
    wanted_ = std::move(wanted);
    cache_ = cache;
    budget_ = std::move(budget);
    for (int i = 0; i < std::max(1, threads); ++i) {
      threads_.emplace_back([this] {
        Run();
        SDL_TLSCleanup();  // SDL keeps per-thread error text that only its own threads free
      });
    }
  }

  void Push(DecodeJob job) {
    const std::optional<ImageSize> size = SizeOf(job.bytes);
    job.pixelBytes =
        size ? static_cast<std::uint64_t>(size->width) * static_cast<std::uint64_t>(size->height) * 4u : 0u;
    if (job.pixelBytes > budget_->limit) {
      Forget(job.fetchId);
      done_(job.fetchId,
            engine::Fail("http: " + Quoted(job.shown) + " needs " + std::to_string(job.pixelBytes) +
                         " bytes decoded, more than the whole picture budget of " +
                         std::to_string(budget_->limit) + "; use a smaller picture"));
      return;
    }
    {
      std::lock_guard lock(budget_->mutex);
      // The rank it was last given, which may be newer than the one its transfer started with.
      if (auto found = expected_.find(job.fetchId); found != expected_.end()) job.rank = found->second.rank;
      jobs_.push_back(std::move(job));
    }
    budget_->room.notify_all();
  }

  // A fetch that will bring a job (or fail) later.
  void Expect(std::uint64_t fetchId, float rank, std::shared_ptr<std::atomic<bool>> dropped) {
    std::lock_guard lock(budget_->mutex);
    expected_.emplace(fetchId, Expected{rank, std::move(dropped)});
  }
  // A new rank for a fetch on its way or waiting for room; nothing for one decoded or gone.
  void Rerank(std::uint64_t fetchId, float rank) {
    bool waiting = false;
    {
      std::lock_guard lock(budget_->mutex);
      if (auto found = expected_.find(fetchId); found != expected_.end()) found->second.rank = rank;
      for (DecodeJob& job : jobs_)
        if (job.fetchId == fetchId) job.rank = rank;
      // A thread asleep while jobs are queued waits for room: the new rank may let one go first.
      waiting = sleepers_ > 0 && !jobs_.empty();
    }
    if (waiting) budget_->room.notify_all();
  }
  // A fetch that failed before decoding: the later ones stop leaving room for it.
  void Forget(std::uint64_t fetchId) {
    {
      std::lock_guard lock(budget_->mutex);
      expected_.erase(fetchId);
    }
    budget_->room.notify_all();
  }

  // A job was dropped: it leaves the queue even while it waits for room.
  void Dropped() {
    if (!budget_) return;
    { std::lock_guard lock(budget_->mutex); }
    budget_->room.notify_all();
  }

  // Waits for the decodes under way and drops the rest.
  void Stop() {
    if (budget_) {
      {
        std::lock_guard lock(budget_->mutex);
        stopping_ = true;
      }
      budget_->room.notify_all();
    }
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
    threads_.clear();
    jobs_.clear();
  }

 private:
  void Run() {
    for (;;) {
      DecodeJob job;
      {
        std::unique_lock lock(budget_->mutex);
        std::deque<DecodeJob>::iterator next;
        ++sleepers_;
        budget_->room.wait(lock, [&] {
          if (stopping_) return true;
          next = First();
          if (next != jobs_.end() && Admits(*next)) return true;
          Report(next == jobs_.end() ? kNoneWaits : next->rank);
          return false;
        });
        --sleepers_;
        if (stopping_) return;
        job = std::move(*next);
        jobs_.erase(next);
        expected_.erase(job.fetchId);
        budget_->inUse += job.pixelBytes;
        budget_->peak = std::max(budget_->peak, budget_->inUse);
        next = First();
        Report(next == jobs_.end() || Admits(*next) ? kNoneWaits : next->rank);
      }
      Decode(job);
    }
  }

  static constexpr float kNoneWaits = std::numeric_limits<float>::infinity();

  // The job placed first, after the dropped ones leave (with the budget's mutex held).
  std::deque<DecodeJob>::iterator First() {
    std::erase_if(jobs_, [](const DecodeJob& j) { return j.dropped->load(); });
    return std::min_element(jobs_.begin(), jobs_.end(),
                            [](const DecodeJob& a, const DecodeJob& b) { return PlaceOf(a) < PlaceOf(b); });
  }

  // Tells the listener when the rank of the first job that waits for room changed (mutex held).
  void Report(float rank) {
    if (rank == reported_) return;
    reported_ = rank;
    if (wanted_) wanted_(rank);
  }

  // Whether `job` may take its room now (with the budget's mutex held): its own picture and, for
  // each fetch placed before it and still on its way, one more of its size must fit. Only counted
  // when room is short.
  bool Admits(const DecodeJob& job) {
    if (job.pixelBytes == 0) return true;
    // A renderer's copies may take the budget past its limit.
    const std::uint64_t room = budget_->inUse < budget_->limit ? budget_->limit - budget_->inUse : 0;
    if (job.pixelBytes > room) return false;
    const std::uint64_t fit = room / job.pixelBytes;
    if (expected_.size() < fit) return true;
    std::erase_if(expected_, [](const auto& item) { return item.second.dropped->load(); });
    const Place place = PlaceOf(job);
    std::uint64_t earlier = 0;
    for (const auto& [fetchId, e] : expected_)
      if (fetchId != job.fetchId && Place{e.rank, fetchId} < place) ++earlier;
    return earlier < fit;
  }

  void Decode(DecodeJob& job) {
    engine::Result<TexturePtr> result = engine::Texture2D::DecodeImage(job.bytes, job.link);
    const bool decoded = result.has_value();
    if (decoded) {
      result = Budgeted(std::move(*result), budget_, job.pixelBytes);
    } else {
      budget_->Give(job.pixelBytes);
      result =
          engine::Fail("http: " + Quoted(job.shown) + " could not be decoded: " + result.error().message);
    }
    done_(job.fetchId, std::move(result));
    if (!cache_) return;
    if (!decoded && job.fromCache) cache_->Remove(job.link);
    if (!decoded || !job.store) return;
    job.store->body = std::move(job.bytes);
    if (auto why = cache_->Store(*job.store))
      engine::Log::Info("http: cannot keep " + Quoted(job.shown) + " in the image cache: " + *why);
  }

  Done done_;
  Wanted wanted_;
  float reported_ = kNoneWaits;  // guarded by the budget's mutex
  HttpImageCache* cache_ = nullptr;
  std::shared_ptr<PictureBudget> budget_;
  std::deque<DecodeJob> jobs_;  // guarded by the budget's mutex
  // Fetches on their way, by id, with their dropped flags; likewise guarded.
  struct Expected {
    float rank = 0;
    std::shared_ptr<std::atomic<bool>> dropped;
  };
  std::unordered_map<std::uint64_t, Expected> expected_;
  int sleepers_ = 0;       // decode threads waiting for a job or for room; likewise
  bool stopping_ = false;  // likewise
  std::vector<std::thread> threads_;
};

// ---- Transfers, on a thread that waits on their sockets.

// One link to fetch; requests for the same link share it.
struct FetchJob {
  std::uint64_t id = 0;
  std::string link;
  std::string shown;
  bool online = true;
  bool cacheable = false;  // an http(s) link with a disk cache
  std::shared_ptr<std::atomic<bool>> dropped;
  float rank = 0;
  bool local = false;  // a file: link; any other is fetched over http or https only
};

// curl holds pointers into this object (its own address, the error buffer), so it must not move
// while the handle exists; it therefore lives behind a unique_ptr. It has no destructor that frees
// the curl objects: every path that ends a transfer must go through Drop or Release.
struct Transfer {
  Transfer(FetchJob fetch, std::size_t limit) : job(std::move(fetch)), maxBytes(limit) {}
  FetchJob job;
  std::size_t maxBytes;
  CURL* easy = nullptr;
  curl_slist* conditions = nullptr;
  std::vector<std::uint8_t> body;
  // Tells a stop at the size limit apart from other write errors, since curl reports both with the
  // same code.
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
  std::string etag;
  std::string lastModified;
  std::string cacheControl;
  std::optional<CachedImage> cached;  // revalidated by this transfer
};

// Called by curl on the transfer thread for each piece of the body. It enforces the byte limit for
// answers that did not announce their length beforehand.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  // The body never grows beyond maxBytes, so the subtraction cannot wrap. With a limit of 10 and 7
  // bytes kept, a piece of 3 is taken and a piece of 4 stops the transfer.
  if (length > transfer->maxBytes - transfer->body.size()) {
    transfer->tooLarge = true;
    return 0;  // anything but `length` stops the transfer
  }
  transfer->body.insert(transfer->body.end(), data, data + length);
  return length;
}

// The value of header `line` when it is the header `name` (lower case).
std::optional<std::string> HeaderValue(std::string_view line, std::string_view name) {
  // Requiring the colon right after the name keeps a longer header that merely begins with it from
  // matching.
  if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return std::nullopt;
  // Trimming also removes the line break that curl leaves at the end of each header line.
  std::string_view value = line.substr(name.size() + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
  return std::string(value);
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  const std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {  // a new answer, after a redirect: only the last one counts
    transfer->etag.clear();
    transfer->lastModified.clear();
    transfer->cacheControl.clear();
  } else if (auto etag = HeaderValue(line, "etag")) {
    transfer->etag = std::move(*etag);
  } else if (auto modified = HeaderValue(line, "last-modified")) {
    transfer->lastModified = std::move(*modified);
  } else if (auto control = HeaderValue(line, "cache-control")) {
    // Repeated headers form one list: "no-cache" followed by "max-age=60" becomes
    // "no-cache,max-age=60", so neither directive is lost.
    transfer->cacheControl += (transfer->cacheControl.empty() ? "" : ",") + *control;
  }
  // curl aborts the transfer on any other value, so lines of no interest must report their full
  // length too.
  return length;
}

// Wall-clock seconds and not a steady clock, because freshUntil is kept with the cache entry and
// must still mean something in a later run.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The cache entry an answer's headers describe; none when it may not be stored.
std::optional<CachedImage> EntryFor(const Transfer& transfer, const CachedImage* before) {
  const CacheControl control = ParseCacheControl(transfer.cacheControl);
  if (control.noStore) return std::nullopt;
  // The body stays empty here; the decode thread fills it in once the picture has decoded.
  CachedImage entry;
  entry.link = transfer.job.link;
  entry.etag = transfer.etag;
  entry.lastModified = transfer.lastModified;
  entry.noCache = control.noCache;
  // `before` is the stored entry when the server confirmed it, and null for a full answer, which
  // must stand on its own headers.
  if (before) {  // a 304 may leave out what did not change
    if (entry.etag.empty()) entry.etag = before->etag;
    if (entry.lastModified.empty()) entry.lastModified = before->lastModified;
    if (transfer.cacheControl.empty()) entry.noCache = before->noCache;
  }
  // With max-age=3600 the entry is marked fresh for an hour; without a max-age the mark is the
  // current second. An earlier freshness is not carried over.
  entry.freshUntil = Now() + control.maxAge.value_or(0);
  return entry;
}

// Whether a 304's headers tell anything the stored entry lacks (new validators, a new policy or a
// freshness to keep); if not, the entry is not written again.
bool Changes(const CachedImage& refreshed, const CachedImage& stored) {
  return refreshed.etag != stored.etag || refreshed.lastModified != stored.lastModified ||
         refreshed.noCache != stored.noCache || refreshed.IsFresh(Now());
}

// Failures where no server was reached. Finish then falls back to a stale cached copy; a timeout
// is not among them and is reported as an error even when a copy exists.
bool IsConnectionFailure(CURLcode code) {
  return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
         code == CURLE_COULDNT_CONNECT;
}

class TransferWorker {
 public:
  using Fail = std::function<void(std::uint64_t, std::string)>;

  TransferWorker(const HttpSettings& settings, HttpImageCache* cache, DecodeWorker& decoder)
      : settings_(settings), cache_(cache), decoder_(decoder) {}
  ~TransferWorker() { Stop(); }
  TransferWorker(const TransferWorker&) = delete;
  TransferWorker& operator=(const TransferWorker&) = delete;

  // libcurl, the multi handle and the thread start with the first request (on the main thread), so
  // a start loads no libcurl before it asks for a download.
  bool Ready() {
    if (!launched_) {
      launched_ = true;
      globalInit_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
      multi_ = curl_multi_init();
      if (multi_) thread_ = std::thread([this] { Run(); });
    }
    return multi_ != nullptr;
  }

  // `fail` is called on this worker's thread.
  void Start(Fail fail) { fail_ = std::move(fail); }

  // The worker takes everything asked so far when it wakes, so only the first of a run of requests
  // needs to wake it (many are asked in one frame).
  void Add(FetchJob job) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      wake = added_.empty() && cancelled_.empty();
      added_.push_back(std::move(job));
    }
    if (wake && multi_) curl_multi_wakeup(multi_);
  }

  void Cancel(std::uint64_t id) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      wake = added_.empty() && cancelled_.empty();
      cancelled_.push_back(id);
    }
    if (wake && multi_) curl_multi_wakeup(multi_);
  }

  // Ends every transfer and the thread.
  void Stop() {
    if (multi_) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      curl_multi_wakeup(multi_);
      if (thread_.joinable()) thread_.join();
      for (auto& [id, transfer] : active_) Drop(*transfer);
      active_.clear();
      curl_multi_cleanup(std::exchange(multi_, nullptr));
    }
    if (std::exchange(globalInit_, false)) curl_global_cleanup();
  }

 private:
  // Each round takes new requests, fills free slots, lets curl move data and collects what ended.
  // It sleeps only when nothing ended.
  void Run() {
    while (TakeRequests()) {
      StartWaiting();
      int running = 0;
      curl_multi_perform(multi_, &running);
      if (FinishDone()) continue;  // slots are free: the next transfers start at once
      // Sleeps until a socket is ready, a wake-up arrives or a second has passed. A wake-up sent
      // just before this call is not lost: it makes the call return at once.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  // Takes what the main thread asked for; false once the worker is stopping.
  bool TakeRequests() {
    std::vector<FetchJob> added;
    std::vector<std::uint64_t> cancelled;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return false;
      // Swapping keeps the lock short, so the main thread is not held up while the lists are
      // worked through.
      added.swap(added_);
      cancelled.swap(cancelled_);
    }
    // Additions go before cancellations: a fetch added and cancelled within one round must already
    // be known when its cancellation is handled.
    for (FetchJob& job : added) {
      waitingIds_.insert(job.id);
      waiting_.push_back(std::move(job));
    }
    for (std::uint64_t id : cancelled) {
      if (auto found = active_.find(id); found != active_.end()) {
        Drop(*found->second);
        active_.erase(found);
      } else {
        waitingIds_.erase(id);  // skipped when its turn comes
      }
    }
    return true;
  }

  void StartWaiting() {
    // A setting of zero or less still allows one transfer; otherwise the queue would never move.
    const std::size_t cap = static_cast<std::size_t>(std::max(1, settings_.maxParallel));
    // Jobs answered from the cache or failing at once take no slot, so the loop goes on to the
    // next one.
    while (active_.size() < cap && !waiting_.empty()) {
      FetchJob job = std::move(waiting_.front());
      waiting_.pop_front();
      // The erase returns 0 for a cancelled fetch. The flag also catches one dropped so recently
      // that its cancellation has not been taken from the list yet.
      if (waitingIds_.erase(job.id) && !job.dropped->load()) Begin(std::move(job));
    }
  }

  // Serves the job from the cache when it may, else starts its transfer (a conditional one when
  // the cache holds a stale copy).
  void Begin(FetchJob job) {
    std::optional<CachedImage> cached = job.cacheable ? FindUsable(job) : std::nullopt;
    // Offline, a cached copy is served whatever its age.
    if (!job.online) {
      if (cached) return Serve(job, std::move(*cached), std::nullopt);
      return fail_(job.id, "http: cannot download " + Quoted(job.shown) + ": the network is unreachable");
    }
    if (cached && cached->IsFresh(Now())) return Serve(job, std::move(*cached), std::nullopt);
    auto transfer = std::make_unique<Transfer>(std::move(job), settings_.maxBytes);
    // A stale copy travels with the transfer, which asks the server whether it is still current.
    transfer->cached = std::move(cached);
    if (auto started = SetUp(*transfer); !started)
      return fail_(transfer->job.id, std::move(started.error().message));
    const std::uint64_t id = transfer->job.id;
    // Registering after SetUp is early enough: curl reports nothing until the next perform, which
    // runs on this same thread.
    active_.emplace(id, std::move(transfer));
  }

  // The cached copy of the job's link when it passes the checks a download passes (a file in the
  // cache folder is outside input too); one that does not is removed.
  std::optional<CachedImage> FindUsable(const FetchJob& job) {
    std::optional<CachedImage> cached = cache_->Find(job.link);
    if (!cached) return std::nullopt;
    // The limits are applied again because the copy may have been stored under larger ones.
    if (cached->body.size() <= settings_.maxBytes && CheckImage(cached->body, settings_.maxPixels, job.shown))
      return cached;
    engine::Log::Info("http: dropped the cached copy of " + Quoted(job.shown) +
                      ": it is too large or not an image; it is downloaded again");
    cache_->Remove(job.link);
    return std::nullopt;
  }

  void Serve(const FetchJob& job, CachedImage image, std::optional<CachedImage> store) {
    decoder_.Push({job.id, std::move(image.body), job.link, job.shown, job.dropped, std::move(store), true, 0,
                   job.rank});
  }

  engine::Result<void> SetUp(Transfer& transfer) {
    const std::string& shown = transfer.job.shown;
    CURL* easy = curl_easy_init();
    if (!easy) return engine::Fail("http: cannot start the download of " + Quoted(shown) + ": out of memory");
    transfer.easy = easy;
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
      if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, transfer.job.link.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    set(CURLOPT_ERRORBUFFER, transfer.errorText);
    set(CURLOPT_NOSIGNAL, 1L);
    // Only the protocol of the scheme that was checked, and never a redirect to a local file.
    set(CURLOPT_PROTOCOLS_STR, transfer.job.local ? "file" : "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, settings_.maxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBytes));
    set(CURLOPT_FAILONERROR, 1L);
    set(CURLOPT_USERAGENT, "padshelf/" PADSHELF_VERSION);
    if (transfer.cached) {
      if (!transfer.cached->etag.empty())
        transfer.conditions =
            curl_slist_append(transfer.conditions, ("If-None-Match: " + transfer.cached->etag).c_str());
      if (!transfer.cached->lastModified.empty())
        transfer.conditions = curl_slist_append(
            transfer.conditions, ("If-Modified-Since: " + transfer.cached->lastModified).c_str());
      if (transfer.conditions) set(CURLOPT_HTTPHEADER, transfer.conditions);
    }
    if (rc != CURLE_OK) {
      Release(transfer);
      return engine::Fail("http: cannot set up the download of " + Quoted(shown) + ": " +
                          curl_easy_strerror(rc));
    }
    if (const CURLMcode added = curl_multi_add_handle(multi_, easy); added != CURLM_OK) {
      Release(transfer);
      return engine::Fail("http: cannot start the download of " + Quoted(shown) + ": " +
                          curl_multi_strerror(added));
    }
    return {};
  }

  // Returns whether any transfer ended.
  bool FinishDone() {
    bool any = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      // DONE messages are the ones that carry a result code, so other kinds are passed over.
      if (message->msg != CURLMSG_DONE) continue;
      void* user = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
      // Copied now because the message becomes invalid once Finish removes the handle from the
      // multi handle.
      const CURLcode code = message->data.result;
      auto found = active_.find(static_cast<Transfer*>(user)->job.id);
      // Taking the transfer out of the active list before finishing it frees its slot, and the
      // local pointer keeps it alive until Finish returns.
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      active_.erase(found);
      Finish(*transfer, code);
      any = true;
    }
    return any;
  }

  void Finish(Transfer& transfer, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    Drop(transfer);
    const FetchJob& job = transfer.job;
    if (code == CURLE_OK && status == 304 && transfer.cached) {
      std::optional<CachedImage> refreshed = EntryFor(transfer, &*transfer.cached);
      if (!refreshed) cache_->Remove(job.link);
      if (refreshed && !Changes(*refreshed, *transfer.cached)) refreshed.reset();
      return Serve(job, std::move(*transfer.cached), std::move(refreshed));
    }
    if (code != CURLE_OK) {
      if (transfer.cached && IsConnectionFailure(code))
        return Serve(job, std::move(*transfer.cached), std::nullopt);
      return fail_(job.id, Describe(transfer, code, status));
    }
    if (auto checked = CheckImage(transfer.body, settings_.maxPixels, job.shown); !checked)
      return fail_(job.id, std::move(checked.error().message));
    std::optional<CachedImage> store = job.cacheable ? EntryFor(transfer, nullptr) : std::nullopt;
    if (job.cacheable && !store && transfer.cached) cache_->Remove(job.link);
    decoder_.Push({job.id, std::move(transfer.body), job.link, job.shown, job.dropped, std::move(store),
                   false, 0, job.rank});
  }

  std::string Describe(const Transfer& transfer, CURLcode code, long status) const {
    const std::string link = Quoted(transfer.job.shown);
    // curl may leave the buffer empty; the general text for the code is used then.
    const std::string detail = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
    switch (code) {
      case CURLE_HTTP_RETURNED_ERROR:
        return "http: the server answered HTTP " + std::to_string(status) + " for " + link +
               "; check the link";
      case CURLE_OPERATION_TIMEDOUT:
        return "http: " + link + " timed out (" + detail + "); check the network or try again later";
      case CURLE_FILESIZE_EXCEEDED:
        return TooLarge(link);
      case CURLE_WRITE_ERROR:
        // OnBody refusing a piece shows up as a write error, and its flag tells whether the size
        // limit was the cause.
        return transfer.tooLarge ? TooLarge(link)
                                 : "http: cannot keep the download of " + link + ": " + detail;
      case CURLE_TOO_MANY_REDIRECTS:
        return "http: " + link + " redirected more than " + std::to_string(settings_.maxRedirects) +
               " times (a redirect loop?); check the link";
      case CURLE_UNSUPPORTED_PROTOCOL:
        return "http: refused " + link +
               " or the link it redirected to: only http, https and file links are "
               "downloaded (" +
               detail + ")";
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
        return "http: connection failure for " + link + " (" + detail + "); check the network";
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CONNECT_ERROR:
        return "http: the secure connection for " + link + " failed (" + detail +
               "); the server's certificate "
               "is not trusted";
      case CURLE_FILE_COULDNT_READ_FILE:
        return "http: cannot read " + link + " (" + detail + "); check that the file exists";
      default:
        return "http: downloading " + link + " failed (" + detail + ")";
    }
  }

  std::string TooLarge(const std::string& link) const {
    return "http: " + link + " is too large: more than the limit of " + std::to_string(settings_.maxBytes) +
           " bytes; use a smaller picture";
  }

  // Takes the transfer out of the multi handle and frees its curl objects.
  void Drop(Transfer& transfer) {
    // curl requires the handle to leave the multi handle before it is cleaned up, so this must
    // come first.
    if (transfer.easy) curl_multi_remove_handle(multi_, transfer.easy);
    Release(transfer);
  }

  // Setting both pointers to null makes a second call harmless.
  static void Release(Transfer& transfer) {
    if (transfer.easy) curl_easy_cleanup(std::exchange(transfer.easy, nullptr));
    if (transfer.conditions) curl_slist_free_all(std::exchange(transfer.conditions, nullptr));
  }

  const HttpSettings& settings_;
  HttpImageCache* cache_;
  DecodeWorker& decoder_;
  CURLM* multi_ = nullptr;
  bool launched_ = false;
  bool globalInit_ = false;
  Fail fail_;
  std::thread thread_;

  std::mutex mutex_;  // guards the three below
  std::vector<FetchJob> added_;
  std::vector<std::uint64_t> cancelled_;
  bool stopping_ = false;

  // The worker thread's own.
  std::deque<FetchJob> waiting_;
  // Ids in waiting_ that are still wanted. Cancelling removes only the id, which avoids searching
  // the queue for the job.
  std::unordered_set<std::uint64_t> waitingIds_;
  // Its size is what the parallel cap is compared with.
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active_;
};

// ---- The main thread's side: requests, the fetch each waits on, and the pictures in use.

struct Request {
  Request(engine::MainThreadQueue& queue, std::string shownLink) : shown(std::move(shownLink)), work(queue) {}
  // The link in the form made for display, used in messages in place of the real one.
  std::string shown;
  std::uint64_t fetchId = 0;  // none: settled without a transfer
  engine::PendingWork work;
  engine::TaskSource<TexturePtr> source;
};

// Belongs to the main thread; the worker sees only a FetchJob made from it and the shared flag. It
// lasts until its outcome is delivered or its last waiter is released.
struct Fetch {
  std::string link;
  std::vector<std::uint64_t> waiters;  // requests
  std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
};

// Lets a missing file or a folder fail at once with a clear reason, without occupying a transfer
// slot.
engine::Result<void> CheckLocalFile(const std::string& link, std::string_view shown) {
  const std::string path = TRY(LocalPathOf(link));
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const std::string reason = std::error_code(errno, std::generic_category()).message();
    return engine::Fail("http: cannot read " + Quoted(shown) + ": " + reason + "; check the path");
  }
  // Only plain files: a pipe or a device would block the transfer thread while curl reads it.
  if (!S_ISREG(info.st_mode)) {
    return engine::Fail("http: cannot read " + Quoted(shown) + ": it is not a regular file");
  }
  return {};
}

// A null result means that no disk cache is used.
std::unique_ptr<HttpImageCache> OpenCache(const HttpSettings& settings) {
  if (settings.cacheFolder.empty()) return nullptr;
  return std::make_unique<HttpImageCache>(settings.cacheFolder, settings.cacheMaxBytes);
}

}  // namespace

struct CurlHttp::Core {
  Core(engine::MainThreadQueue& mainQueue, HttpSettings httpSettings)
      : queue(mainQueue),
        settings(std::move(httpSettings)),
        cache(OpenCache(settings)),
        budget(std::make_shared<PictureBudget>(settings.pictureBudgetBytes)),
        transfers(settings, cache.get(), decoder) {}

  ~Core() {
    // The transfer worker feeds the decoder, so it must stop first; otherwise it could push into a
    // decoder that is being torn down.
    transfers.Stop();
    decoder.Stop();
    // Results still in the queue can no longer lock their weak pointer, so the remaining tasks are
    // settled here or they would wait forever.
    for (auto& [id, request] : requests) {
      request->source.Cancel("http: the download of " + Quoted(request->shown) +
                             " stopped: the service shut down");
    }
    requests.clear();
  }

  void Start(const std::weak_ptr<Core>& self) {
    engine::MainThreadQueue* mainQueue = &queue;
    auto deliver = [self, mainQueue](std::uint64_t fetchId, engine::Result<TexturePtr> result) {
      mainQueue->Post([self, fetchId, result = std::move(result)] {
        if (auto core = self.lock()) core->Delivered(fetchId, result);
      });
    };
    auto wanted = [self, mainQueue](float rank) {
      mainQueue->Post([self, rank] {
        if (auto core = self.lock(); core && core->roomListener) core->roomListener(rank);
      });
    };
    decoder.Start(deliver, wanted, cache.get(), budget, settings.decodeThreads);
    transfers.Start([this, deliver](std::uint64_t fetchId, std::string error) {
      decoder.Forget(fetchId);
      deliver(fetchId, engine::Fail(std::move(error)));
    });
  }

  ImageDownload Download(const std::string& link, float rank, const std::weak_ptr<Core>& self) {
    const std::uint64_t id = nextId++;
    const std::string base = settings.currentBaseLink ? settings.currentBaseLink() : settings.baseLink;
    auto resolved = ParseLink(base, link);
    auto owned = std::make_unique<Request>(queue, LinkForDisplay(resolved ? resolved->address : link));
    Request& request = *owned;
    requests.emplace(id, std::move(owned));
    ImageDownload download(
        request.source.task(),
        [self, id] {
          if (auto core = self.lock()) core->Release(id);
        },
        [self, id](float rank) {
          if (auto core = self.lock()) core->Rerank(id, rank);
        });

    // A local file needs no network.
    const bool online =
        (resolved && resolved->scheme == "file") || !settings.networkReachable || settings.networkReachable();
    const std::string unreachable =
        "http: cannot download " + Quoted(request.shown) + ": the network is unreachable";
    std::optional<std::string> failure;
    if (!transfers.Ready()) {
      failure = "http: cannot download " + Quoted(request.shown) + ": libcurl did not start (out of memory?)";
    } else if (!online && !cache) {
      failure = unreachable;
    } else if (!resolved) {
      failure = resolved.error().message;
    } else if (resolved->scheme == "file") {
      if (!MayNameLocalFiles(base)) {
        failure = "http: refused the link " + Quoted(request.shown) +
                  ": a document fetched over http or https may not point at local files; use an http or "
                  "https link";
      } else if (auto readable = CheckLocalFile(resolved->address, request.shown); !readable) {
        failure = readable.error().message;
      }
    }
    if (failure) {
      PostSettle(id, engine::Fail(std::move(*failure)), self);
    } else if (TexturePtr picture = InUse(resolved->address)) {
      PostSettle(id, picture, self);
    } else {
      Join(request, id, *resolved, online, rank);
    }
    return download;
  }

  // Drops the caller's interest: the task is cancelled and any later delivery is ignored; the
  // transfer stops when no other request waits for the same link.
  void Release(std::uint64_t id) {
    auto found = requests.find(id);
    if (found == requests.end()) return;
    Request& request = *found->second;
    request.source.Cancel("http: the download of " + Quoted(request.shown) +
                          " was released before it finished");
    if (auto fetch = fetches.find(request.fetchId); fetch != fetches.end()) {
      auto& waiters = fetch->second.waiters;
      waiters.erase(std::remove(waiters.begin(), waiters.end(), id), waiters.end());
      if (waiters.empty()) {
        fetch->second.dropped->store(true);
        transfers.Cancel(fetch->first);
        decoder.Dropped();
        byLink.erase(fetch->second.link);
        fetches.erase(fetch);
      }
    }
    requests.erase(found);
  }

  // The request's fetch takes the rank (the last word of any request that waits for it counts).
  void Rerank(std::uint64_t id, float rank) {
    auto found = requests.find(id);
    if (found == requests.end() || std::isnan(rank)) return;
    if (fetches.count(found->second->fetchId)) decoder.Rerank(found->second->fetchId, rank);
  }

  // A fetch's outcome, on the main thread: every request that waits for it settles in request order.
  void Delivered(std::uint64_t fetchId, const engine::Result<TexturePtr>& result) {
    auto found = fetches.find(fetchId);
    if (found == fetches.end()) return;  // released meanwhile
    // The fetch leaves both maps before any waiter settles, so that a new request for the link
    // made from then on cannot join a finished fetch.
    const Fetch fetch = std::move(found->second);
    fetches.erase(found);
    byLink.erase(fetch.link);
    // Failures are not remembered, so the next request for the link tries again.
    if (result) Remember(fetch.link, *result);
    for (std::uint64_t waiter : fetch.waiters) Settle(waiter, result);
  }

  void Settle(std::uint64_t id, const engine::Result<TexturePtr>& result) {
    auto found = requests.find(id);
    if (found == requests.end()) return;  // released meanwhile
    Request& request = *found->second;
    if (result) {
      request.source.Complete(*result);
    } else {
      request.source.Fail(result.error().message);
    }
    requests.erase(found);
  }

 private:
  void Join(Request& request, std::uint64_t id, const ParsedLink& parsed, bool online, float rank) {
    const std::string& link = parsed.address;
    if (std::isnan(rank)) rank = 0;
    if (auto under = byLink.find(link); under != byLink.end()) {
      request.fetchId = under->second;
      fetches.at(under->second).waiters.push_back(id);
      return;
    }
    const std::uint64_t fetchId = nextFetchId++;
    request.fetchId = fetchId;
    Fetch& fetch = fetches[fetchId];
    fetch.link = link;
    fetch.waiters.push_back(id);
    byLink.emplace(link, fetchId);
    // Known to the decoder from now on, so a picture ranked after it that arrives first leaves it room.
    decoder.Expect(fetchId, rank, fetch.dropped);
    // A link that carries a password is never written to disk.
    const bool local = parsed.scheme == "file";
    const bool cacheable = cache && !local && request.shown == link;
    transfers.Add({fetchId, link, request.shown, online, cacheable, fetch.dropped, rank, local});
  }

  // The picture of `link` while something still shows it.
  TexturePtr InUse(const std::string& link) {
    auto found = pictures.find(link);
    if (found == pictures.end()) return nullptr;
    TexturePtr picture = found->second.lock();
    // The texture is gone, so its entry is removed and the caller goes on to fetch the link again.
    if (!picture) pictures.erase(found);
    return picture;
  }

  void Remember(const std::string& link, const TexturePtr& picture) {
    pictures[link] = picture;
    // Links whose pictures nobody shows any more are swept now and then.
    if (pictures.size() < 2 * sweptSize + 64) return;
    std::erase_if(pictures, [](const auto& item) { return item.second.expired(); });
    // The next sweep waits until the map has more than doubled. Starting from 0, the first sweep
    // comes at 64 entries; if 50 survive it, the next comes at 164. The cost of sweeping thus
    // stays small per picture.
    sweptSize = pictures.size();
  }

  // Outcomes known at once still travel through the queue, so a caller never sees a task settle
  // inside DownloadImage.
  void PostSettle(std::uint64_t id, engine::Result<TexturePtr> result, const std::weak_ptr<Core>& self) {
    queue.Post([self, id, result = std::move(result)] {
      if (auto core = self.lock()) core->Settle(id, result);
    });
  }

 public:
  engine::MainThreadQueue& queue;
  HttpSettings settings;
  std::unique_ptr<HttpImageCache> cache;
  std::shared_ptr<PictureBudget> budget;
  DecodeWorker decoder;
  TransferWorker transfers;
  std::uint64_t nextId = 1;
  std::uint64_t nextFetchId = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Request>> requests;
  std::unordered_map<std::uint64_t, Fetch> fetches;
  std::unordered_map<std::string, std::uint64_t> byLink;  // fetches under way
  std::unordered_map<std::string, std::weak_ptr<engine::Texture2D>> pictures;
  std::size_t sweptSize = 0;
  std::function<void(float)> roomListener;  // main thread
};

CurlHttp::CurlHttp(engine::MainThreadQueue& queue, HttpSettings settings)
    : core_(std::make_shared<Core>(queue, std::move(settings))) {
  // The workers start only now, when core_ exists and can be handed on as a weak pointer.
  core_->Start(core_);
}

// Releasing the Core joins its threads, so this can wait for a decode that is under way.
CurlHttp::~CurlHttp() = default;

ImageDownload CurlHttp::DownloadImage(const std::string& link, float rank) {
  return core_->Download(link, rank, core_);
}

void CurlHttp::OnRoomWanted(std::function<void(float)> listener) {
  core_->roomListener = std::move(listener);
}

PictureUse CurlHttp::pictureUse() const {
  std::lock_guard lock(core_->budget->mutex);
  return {core_->budget->inUse, core_->budget->peak};
}

// Transfers and decoding run on their own threads; completions arrive through the main-thread queue.
void CurlHttp::Poll() {}

}  // namespace platform
