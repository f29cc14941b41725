// Desktop image downloads: one libcurl multi handle polled from the main loop (so connections are
// reused), a first-come queue behind the parallel cap, and one decode thread whose results reach the
// main thread through the main-thread queue.
#include "platform/CurlHttp.h"

#include <SDL.h>
#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/UrlResolve.h"

#ifndef PADSHELF_VERSION
#define PADSHELF_VERSION "dev"
#endif

namespace platform {
namespace {

using TexturePtr = std::shared_ptr<engine::Texture2D>;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// ---- Image headers: the format and size are read before any decoding, so a small file that
// claims a huge picture is turned down instead of exhausting memory.

struct ImageSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

std::uint32_t Be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
std::uint32_t Le16(const std::uint8_t* p) { return (std::uint32_t{p[1]} << 8) | p[0]; }
std::uint32_t Le24(const std::uint8_t* p) { return (std::uint32_t{p[2]} << 16) | Le16(p); }
std::uint32_t Le32(const std::uint8_t* p) { return (std::uint32_t{p[3]} << 24) | Le24(p); }

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text) {
  return bytes.size() >= at + text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + at,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::optional<ImageSize> PngSize(const std::vector<std::uint8_t>& b) {
  if (!StartsWith(b, 0, "\x89PNG\r\n\x1a\n") || !StartsWith(b, 12, "IHDR") || b.size() < 24)
    return std::nullopt;
  return ImageSize{Be32(&b[16]), Be32(&b[20])};
}

std::optional<ImageSize> JpegSize(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t pos = 2;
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
    const std::uint32_t length = Be16(&b[pos]);
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (pos + 7 > b.size()) return std::nullopt;
      return ImageSize{Be16(&b[pos + 5]), Be16(&b[pos + 3])};
    }
    pos += length;
  }
  return std::nullopt;
}

std::optional<ImageSize> WebpSize(const std::vector<std::uint8_t>& b) {
  if (!StartsWith(b, 0, "RIFF") || !StartsWith(b, 8, "WEBP") || b.size() < 30) return std::nullopt;
  if (StartsWith(b, 12, "VP8 ") && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A) {
    return ImageSize{Le16(&b[26]) & 0x3FFF, Le16(&b[28]) & 0x3FFF};
  }
  if (StartsWith(b, 12, "VP8L") && b[20] == 0x2F) {
    const std::uint32_t bits = Le32(&b[21]);
    return ImageSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  if (StartsWith(b, 12, "VP8X")) return ImageSize{Le24(&b[24]) + 1, Le24(&b[27]) + 1};
  return std::nullopt;
}

engine::Result<void> CheckImage(const std::vector<std::uint8_t>& bytes, std::int64_t maxPixels,
                                std::string_view shown) {
  std::optional<ImageSize> size = PngSize(bytes);
  if (!size) size = JpegSize(bytes);
  if (!size) size = WebpSize(bytes);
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

// ---- Decoding off the main thread.

// NOTE: one thread on purpose: SDL_image updates its init flags without a lock on every load, so
// two decoders at once would race.
class DecodeWorker {
 public:
  struct Job {
    std::uint64_t id = 0;
    std::vector<std::uint8_t> bytes;
    std::string name;
    std::shared_ptr<std::atomic<bool>> dropped;
  };
  using Done = std::function<void(std::uint64_t, engine::Result<TexturePtr>)>;

  ~DecodeWorker() { Stop(); }

  void Start(Done done) {
    done_ = std::move(done);
    thread_ = std::thread([this] {
      Run();
      SDL_TLSCleanup();  // SDL keeps per-thread error text that only its own threads free
    });
  }

  void Push(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  // Waits for a decode under way and drops the rest.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    jobs_.clear();
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (job.dropped->load()) continue;
      done_(job.id, engine::Texture2D::DecodeImage(job.bytes, job.name));
    }
  }

  Done done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

// ---- One request, from DownloadImage until its task settles.

enum class Stage { Waiting, Transferring, Decoding, Settling };

struct Request {
  Request(engine::MainThreadQueue& queue, std::uint64_t requestId, std::string requestLink, std::size_t limit)
      : id(requestId),
        link(std::move(requestLink)),
        shown(LinkForDisplay(link)),
        maxBytes(limit),
        work(queue) {}

  std::uint64_t id;
  std::string link;
  std::string shown;
  std::size_t maxBytes;
  engine::PendingWork work;
  engine::TaskSource<TexturePtr> source;
  Stage stage = Stage::Waiting;
  CURL* easy = nullptr;
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
  std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  const std::size_t length = size * count;
  if (length > request->maxBytes - request->body.size()) {
    request->tooLarge = true;
    return 0;  // anything but `length` stops the transfer
  }
  request->body.insert(request->body.end(), data, data + length);
  return length;
}

engine::Result<void> CheckLocalFile(const std::string& link, std::string_view shown) {
  const std::string path = TRY(LocalPathOf(link));
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const std::string reason = std::error_code(errno, std::generic_category()).message();
    return engine::Fail("http: cannot read " + Quoted(shown) + ": " + reason + "; check the path");
  }
  // Only plain files: a pipe or a device would block the main loop while curl reads it.
  if (!S_ISREG(info.st_mode)) {
    return engine::Fail("http: cannot read " + Quoted(shown) + ": it is not a regular file");
  }
  return {};
}

}  // namespace

struct CurlHttp::Core {
  Core(engine::MainThreadQueue& mainQueue, HttpSettings httpSettings)
      : queue(mainQueue), settings(std::move(httpSettings)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }

  ~Core() {
    decoder.Stop();
    for (auto& [id, request] : requests) {
      if (request->easy) DropTransfer(*request);
      request->source.Cancel("http: the download of " + Quoted(request->shown) +
                             " stopped: the service shut down");
    }
    requests.clear();
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }

  ImageDownload Download(const std::string& link, std::weak_ptr<Core> self) {
    const std::uint64_t id = nextId++;
    auto resolved = ResolveLink(settings.baseLink, link);
    auto owned = std::make_unique<Request>(queue, id, resolved ? *resolved : link, settings.maxBytes);
    Request& request = *owned;
    requests.emplace(id, std::move(owned));
    ImageDownload download(request.source.task(), [self, id] {
      if (auto core = self.lock()) core->Release(id);
    });

    std::optional<std::string> failure;
    if (!multi) {
      failure = "http: cannot download " + Quoted(request.shown) + ": libcurl did not start (out of memory?)";
    } else if (settings.networkReachable && !settings.networkReachable()) {
      failure = "http: cannot download " + Quoted(request.shown) + ": the network is unreachable";
    } else if (!resolved) {
      failure = resolved.error().message;
    } else if (SchemeOf(request.link) == "file") {
      if (auto readable = CheckLocalFile(request.link, request.shown); !readable)
        failure = readable.error().message;
    }
    if (failure) {
      PostFailure(request, std::move(*failure), self);
    } else {
      waiting.push_back(id);
    }
    return download;
  }

  void Poll(const std::weak_ptr<Core>& self) {
    StartWaiting(self);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      FinishTransfer(easy, code, self);
    }
    StartWaiting(self);
  }

  // Drops the caller's interest: the task is cancelled and any later delivery is ignored.
  void Release(std::uint64_t id) {
    auto found = requests.find(id);
    if (found == requests.end()) return;
    Request& request = *found->second;
    switch (request.stage) {
      case Stage::Waiting:
        waiting.erase(std::remove(waiting.begin(), waiting.end(), id), waiting.end());
        break;
      case Stage::Transferring:
        DropTransfer(request);
        --busy;
        break;
      case Stage::Decoding:
        request.dropped->store(true);
        --busy;
        break;
      case Stage::Settling:
        break;
    }
    request.source.Cancel("http: the download of " + Quoted(request.shown) +
                          " was released before it finished");
    requests.erase(found);
  }

  // A decode result from the worker, on the main thread.
  void Decoded(std::uint64_t id, engine::Result<TexturePtr> result) {
    auto found = requests.find(id);
    if (found == requests.end()) return;  // released meanwhile
    if (!result) {
      result = engine::Fail("http: " + Quoted(found->second->shown) +
                            " could not be decoded: " + result.error().message);
    }
    Settle(id, std::move(result));
  }

  void Settle(std::uint64_t id, engine::Result<TexturePtr> result) {
    auto found = requests.find(id);
    if (found == requests.end()) return;  // released meanwhile
    Request& request = *found->second;
    if (request.stage == Stage::Decoding) --busy;
    if (result) {
      request.source.Complete(std::move(*result));
    } else {
      request.source.Fail(std::move(result.error().message));
    }
    requests.erase(found);
  }

 private:
  void StartWaiting(const std::weak_ptr<Core>& self) {
    while (busy < std::max(1, settings.maxParallel) && !waiting.empty()) {
      Request& request = *requests.at(waiting.front());
      waiting.pop_front();
      if (auto started = BeginTransfer(request); !started) {
        PostFailure(request, started.error().message, self);
      } else {
        request.stage = Stage::Transferring;
        ++busy;
      }
    }
  }

  engine::Result<void> BeginTransfer(Request& request) {
    CURL* easy = curl_easy_init();
    if (!easy)
      return engine::Fail("http: cannot start the download of " + Quoted(request.shown) + ": out of memory");
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
      if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, request.link.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(&request));
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&request));
    set(CURLOPT_ERRORBUFFER, request.errorText);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https,file");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, settings.maxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
    set(CURLOPT_FAILONERROR, 1L);
    set(CURLOPT_USERAGENT, "padshelf/" PADSHELF_VERSION);
    if (rc == CURLE_OK) {
      const CURLMcode added = curl_multi_add_handle(multi, easy);
      if (added != CURLM_OK) {
        curl_easy_cleanup(easy);
        return engine::Fail("http: cannot start the download of " + Quoted(request.shown) + ": " +
                            curl_multi_strerror(added));
      }
      request.easy = easy;
      return {};
    }
    curl_easy_cleanup(easy);
    return engine::Fail("http: cannot set up the download of " + Quoted(request.shown) + ": " +
                        curl_easy_strerror(rc));
  }

  void FinishTransfer(CURL* easy, CURLcode code, const std::weak_ptr<Core>& self) {
    void* user = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &user);
    Request& request = *static_cast<Request*>(user);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    DropTransfer(request);
    --busy;

    engine::Result<void> outcome = code == CURLE_OK
                                       ? CheckImage(request.body, settings.maxPixels, request.shown)
                                       : engine::Fail(Describe(request, code, status));
    if (!outcome) {
      PostFailure(request, outcome.error().message, self);
      return;
    }
    request.stage = Stage::Decoding;
    ++busy;
    decoder.Push({request.id, std::move(request.body), request.link, request.dropped});
  }

  std::string Describe(const Request& request, CURLcode code, long status) const {
    const std::string link = Quoted(request.shown);
    const std::string detail = request.errorText[0] ? request.errorText : curl_easy_strerror(code);
    switch (code) {
      case CURLE_HTTP_RETURNED_ERROR:
        return "http: the server answered HTTP " + std::to_string(status) + " for " + link +
               "; check the link";
      case CURLE_OPERATION_TIMEDOUT:
        return "http: " + link + " timed out (" + detail + "); check the network or try again later";
      case CURLE_FILESIZE_EXCEEDED:
        return TooLarge(link);
      case CURLE_WRITE_ERROR:
        return request.tooLarge ? TooLarge(link)
                                : "http: cannot keep the download of " + link + ": " + detail;
      case CURLE_TOO_MANY_REDIRECTS:
        return "http: " + link + " redirected more than " + std::to_string(settings.maxRedirects) +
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
    return "http: " + link + " is too large: more than the limit of " + std::to_string(settings.maxBytes) +
           " bytes; use a smaller picture";
  }

  void DropTransfer(Request& request) {
    curl_multi_remove_handle(multi, request.easy);
    curl_easy_cleanup(request.easy);
    request.easy = nullptr;
  }

  // Failures travel through the queue like successes, so a caller never sees a task settle inside
  // DownloadImage or Poll.
  void PostFailure(Request& request, std::string error, const std::weak_ptr<Core>& self) {
    request.stage = Stage::Settling;
    const std::uint64_t id = request.id;
    queue.Post([self, id, error = std::move(error)] {
      if (auto core = self.lock()) core->Settle(id, engine::Fail(error));
    });
  }

 public:
  engine::MainThreadQueue& queue;
  HttpSettings settings;
  CURLM* multi = nullptr;
  std::uint64_t nextId = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Request>> requests;
  std::deque<std::uint64_t> waiting;
  int busy = 0;  // requests transferring or decoding
  DecodeWorker decoder;
};

CurlHttp::CurlHttp(engine::MainThreadQueue& queue, HttpSettings settings)
    : core_(std::make_shared<Core>(queue, std::move(settings))) {
  std::weak_ptr<Core> self = core_;
  engine::MainThreadQueue* mainQueue = &queue;
  core_->decoder.Start([self, mainQueue](std::uint64_t id, engine::Result<TexturePtr> result) {
    mainQueue->Post([self, id, result = std::move(result)] {
      if (auto core = self.lock()) core->Decoded(id, result);
    });
  });
}

CurlHttp::~CurlHttp() = default;

ImageDownload CurlHttp::DownloadImage(const std::string& link) { return core_->Download(link, core_); }

void CurlHttp::Poll() { core_->Poll(core_); }

}  // namespace platform
