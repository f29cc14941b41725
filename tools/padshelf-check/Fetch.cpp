// Picture downloads for --fetch: one libcurl multi loop, at most the app's parallel cap at once;
// each body goes through the app's own picture check (platform/CurlHttp.h).
#include "tools/padshelf-check/Fetch.h"

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "platform/CurlHttp.h"
#include "platform/UrlResolve.h"
#include "tools/padshelf-check/LinkCheck.h"

namespace padshelf::check {
namespace {

struct Use {
  std::string list;
  int line = 0;
  int field = 0;
  std::string link;  // as written
};

struct Transfer {
  std::string address;  // resolved
  bool local = false;   // a file: link
  std::vector<Use> uses;
  std::vector<std::uint8_t> body;
  std::size_t cap = 0;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
  CURL* easy = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (bytes > t.cap - t.body.size()) {
    t.tooLarge = true;
    return 0;
  }
  t.body.insert(t.body.end(), data, data + bytes);
  return bytes;
}

void AddFailure(CheckResult& checked, const Transfer& t, const char* code, const std::string& why) {
  for (const Use& use : t.uses) {
    Finding f;
    f.severity = Severity::Error;
    f.code = code;
    f.list = use.list;
    f.line = use.line;
    f.field = use.field;
    f.message = "the picture link " + Quote(use.link) +
                (use.link == t.address ? "" : " (" + platform::LinkForDisplay(t.address) + ")") + " " + why;
    f.fix = std::string(code) == "picture-unreachable" ? "publish the picture there, or correct the link"
                                                       : "link a PNG, JPEG or WebP picture";
    checked.report.Add(std::move(f));
  }
}

// Every distinct resolved link once, with every place that uses it. `unplaced` counts the relative
// links left out because there is no document address to resolve them against.
std::map<std::string, Transfer> CollectTransfers(const CheckResult& checked, const std::string& base,
                                                 std::size_t& unplaced) {
  std::map<std::string, Transfer> transfers;
  LinkChecker links(base);
  auto add = [&](const std::string& link, const std::string& list, int line, int field) {
    // A link the link checks report already has its one finding; a download would only echo it.
    if (link.empty() || links.Picture(link, "")) return;
    auto resolved = platform::ParseLink(base, link);
    if (!resolved) {
      // Reported by the link checks, except a relative link when no address is known.
      if (platform::SchemeOf(link).empty() && base.empty()) ++unplaced;
      return;
    }
    // As in the app: a local file only beside a document read from a file (reported by the link checks).
    const bool local = resolved->scheme == "file";
    if (local && !platform::MayNameLocalFiles(base)) return;
    Transfer& t = transfers[resolved->address];
    t.address = resolved->address;
    t.local = local;
    t.uses.push_back({list, line, field, link});
  };
  // A record a stray comma shifted has another field in the picture's place: its one finding is the comma.
  for (std::size_t i = 0; i < checked.lists.games.size(); ++i)
    if (const Origin& o = checked.lists.gameOrigins[i]; !o.shifted)
      add(checked.lists.games[i].urlIcon, o.list, o.line, 5);
  for (std::size_t i = 0; i < checked.lists.videos.size(); ++i)
    if (const Origin& o = checked.lists.videoOrigins[i]; !o.shifted)
      add(checked.lists.videos[i].urlVideoIcon, o.list, o.line, 5);
  for (std::size_t i = 0; i < checked.crossGames.size(); ++i)
    add(checked.crossGames[i].urlIcon, "cross_promotion", static_cast<int>(i) + 1, 0);
  return transfers;
}

// Adds the download of `t` to `multi` under the app's limits; false when libcurl has no handle for it.
bool StartTransfer(CURLM* multi, Transfer& t, const platform::HttpSettings& limits) {
  t.cap = limits.maxBytes;
  t.easy = curl_easy_init();
  if (!t.easy) return false;
  curl_easy_setopt(t.easy, CURLOPT_URL, t.address.c_str());
  // A file: link is a picture beside a document read from a file.
  curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, t.local ? "file" : "http,https");
  curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.error);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
  curl_multi_add_handle(multi, t.easy);
  return true;
}

// The findings of one finished download: too large, not downloaded, an HTTP failure, or not a picture.
void JudgeTransfer(CheckResult& checked, const Transfer& t, CURLcode result, long status,
                   const platform::HttpSettings& limits) {
  if (t.tooLarge) {
    AddFailure(checked, t, "picture-unreachable",
               "answers with more than " + std::to_string(limits.maxBytes) + " bytes, the app's cap");
  } else if (result != CURLE_OK) {
    AddFailure(
        checked, t, "picture-unreachable",
        std::string("cannot be downloaded (") + (t.error[0] ? t.error : curl_easy_strerror(result)) + ")");
  } else if (!t.local && (status < 200 || status >= 300)) {
    AddFailure(checked, t, "picture-unreachable", "answers with HTTP " + std::to_string(status));
  } else if (auto image = platform::CheckImageHeader(t.body, limits.maxPixels, t.address); !image) {
    AddFailure(checked, t, "picture-not-image",
               "answers with " + std::to_string(t.body.size()) +
                   " bytes that the app does not take as a picture (" + image.error().message + ")");
  }
}

// Counts finished downloads and reports them at most once a second, and once at the end.
class FetchProgress {
 public:
  FetchProgress(std::ostream& out, std::size_t total) : out_(out), total_(total) {}

  void Finished(bool failed) {
    ++done_;
    if (failed) ++failed_;
    if (const auto now = std::chrono::steady_clock::now(); now >= next_ || done_ == total_) {
      out_ << "check: fetched " << done_ << " of " << total_ << " pictures, " << failed_ << " failed\n";
      next_ = now + std::chrono::seconds(1);
    }
  }

 private:
  std::ostream& out_;
  std::size_t total_;
  std::size_t done_ = 0, failed_ = 0;
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// Judges and releases every download that has finished; returns how many did.
int FinishTransfers(CURLM* multi, CheckResult& checked, const platform::HttpSettings& limits,
                    FetchProgress& counted) {
  int finished = 0;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
    long status = 0;
    curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    const std::size_t before = checked.report.findings.size();
    JudgeTransfer(checked, *t, message->data.result, status, limits);
    curl_multi_remove_handle(multi, message->easy_handle);
    curl_easy_cleanup(message->easy_handle);
    t->body.clear();
    t->body.shrink_to_fit();
    ++finished;
    counted.Finished(checked.report.findings.size() != before);
  }
  return finished;
}

}  // namespace

void FetchPictures(CheckResult& checked, const std::string& base, std::ostream& progress) {
  const platform::HttpSettings limits;
  std::size_t unplaced = 0;
  std::map<std::string, Transfer> transfers = CollectTransfers(checked, base, unplaced);
  const std::size_t total = transfers.size();
  if (unplaced > 0)
    progress << "check: " << unplaced << " relative picture link" << (unplaced == 1 ? "" : "s")
             << " not fetched: no document address to resolve against; give it with --base URL\n";
  progress << "check: fetching " << total << " picture" << (total == 1 ? "" : "s") << ", "
           << limits.maxParallel << " at once\n";
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
  if (!multi) {
    progress << "check: libcurl could not start; no picture was fetched\n";
    return;
  }
  curl_multi_setopt(multi.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(limits.maxParallel));
  FetchProgress counted(progress, total);
  auto pending = transfers.begin();
  int running = 0;
  while (pending != transfers.end() || running > 0) {
    while (pending != transfers.end() && running < limits.maxParallel)
      if (StartTransfer(multi.get(), (pending++)->second, limits)) ++running;
    int still = 0;
    curl_multi_perform(multi.get(), &still);
    running -= FinishTransfers(multi.get(), checked, limits, counted);
    if (running > 0) curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
  }
}

}  // namespace padshelf::check
