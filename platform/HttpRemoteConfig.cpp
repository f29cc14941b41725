// The desktop remote configuration service: a worker thread fetches with libcurl and writes the
// data folder's files; every task settles on the main thread through the main-thread queue.
#include "platform/HttpRemoteConfig.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Result.h"
#include "platform/UrlResolve.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::system_clock;
using Entries = RemoteConfigEntries;

// Fetches a key and value document with libcurl, keeps fetched and activated values apart, and
// answers lookups from the activated ones with the defaults behind them. Fetch settles from the
// cache, by a refusal or by a transfer; FinishFetch takes new values into State, and Activate
// makes them visible to GetValue. State belongs to the main thread: jobs work on copies, run in
// order on one Worker thread, write the files and post their completion to the main-thread queue.
// The constructor loads the stored files before the worker exists, and the destructor stops and
// joins it.
constexpr const char* kFetchedFile = "remote-config-fetched.json";
constexpr const char* kActiveFile = "remote-config-active.json";
constexpr const char* kInfoFile = "remote-config-fetch-info.json";

// ---- Small helpers ----------------------------------------------------------------------------

std::string_view Trim(std::string_view text) {
  // Carriage return and line feed count as blank because libcurl hands OnHeader each line with its
  // line end still on it.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// ASCII only and independent of the locale, which suits header names.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// An entity tag goes back to the server as a header, so it must be one plain line.
bool UsableEtag(std::string_view etag) {
  // Applied when an answer arrives and again when Load reads the stored tag, since the file may
  // have changed in between. The cast makes bytes from 0x80 up count as large instead of negative,
  // so they pass.
  return !etag.empty() && etag.size() <= 1024 && std::none_of(etag.begin(), etag.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

std::int64_t ToMillis(Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Stored times are outside input: hold them to a range the clock can add to without overflow.
Clock::time_point FromMillis(std::int64_t millis) {
  constexpr std::int64_t kLatest = 4'000'000'000'000;  // about the year 2096
  // A negative time becomes the epoch, which CacheIsFresh takes as "never fetched" and which is
  // too early to throttle anything.
  return Clock::time_point(std::chrono::milliseconds(std::clamp<std::int64_t>(millis, 0, kLatest)));
}

std::string TimeText(Clock::time_point time) {
  const std::time_t seconds = Clock::to_time_t(time);
  std::tm parts{};
  // gmtime_r fills the caller's own struct. That matters because both the worker (Interpret) and
  // the main thread (RefuseWhileThrottled) format times.
  gmtime_r(&seconds, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// By default dump throws on text that is not valid UTF-8, and an entity tag may hold such bytes.
// Replacing them keeps an exception from leaving a worker job, which would end the process.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

DependencyStatus StatusFor(const std::string& url) {
  if (url.empty()) return DependencyStatus::UnavailableMissing;
  return ParseLink("", url) ? DependencyStatus::Available : DependencyStatus::UnavailableInvalid;
}

// ---- Files in the data folder -----------------------------------------------------------------

engine::Result<> SaveFile(const fs::path& path, std::string_view contents) {
  // A bare file name has an empty parent path, which create_directories cannot take, so the
  // current folder stands in.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const auto failure = [&](const std::string& why) {
    return engine::Fail(
        "remote-config: could not save " + path.string() + " (" + why +
        "); the values stay in use for this run but will not survive a restart; check that the "
        "data folder can be written");
  };
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return failure(error.message());

  if (auto written = engine::WriteFileAtomically(path, contents); !written)
    return failure(written.error().Reason());
  return {};
}

// For callers that go on without the file: a failed save costs the values at the next start, not
// the running fetch.
void SaveOrLog(const fs::path& path, const json& document) {
  if (auto saved = SaveFile(path, Dump(document)); !saved) engine::Log::Error(saved.error().message);
}

void LogDamaged(const fs::path& path, std::string_view why) {
  engine::Log::Error("remote-config: the stored file " + path.string() + " is damaged (" + std::string(why) +
                     "); going on without it; the next fetch and activate write it again");
}

// A stored JSON object; nothing when the file does not exist or is damaged (logged).
std::optional<json> ReadStoredObject(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  // One read of the whole file: the stored document can hold megabytes of list text.
  std::string text;
  if (in.is_open()) {
    const auto size = fs::file_size(path, error);
    if (!error) {
      text.resize(static_cast<std::size_t>(size));
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<std::size_t>(in.gcount()));
    }
  }
  if (in.bad() || !in.is_open() || error) {
    LogDamaged(path, "cannot be read");
    return std::nullopt;
  }
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    LogDamaged(path, "not a JSON object");
    return std::nullopt;
  }
  return document;
}

// A missing member and one of another type both read as empty, so callers need no separate check
// for a file that was edited by hand.
std::string TextMember(const json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t WholeMember(const json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// The texts are moved out of `document`.
std::optional<Entries> StoredEntries(json& document, const fs::path& path) {
  const auto it = document.find("entries");
  if (it == document.end() || !it->is_object()) {
    LogDamaged(path, "no \"entries\" object");
    return std::nullopt;
  }
  Entries entries;
  for (const auto& [key, value] : it->items()) {
    if (!value.is_string()) {
      LogDamaged(path, "a value is not a text");
      return std::nullopt;
    }
    entries.emplace(key, std::move(value.get_ref<std::string&>()));
  }
  return entries;
}

json EntriesJson(const Entries& entries) {
  json object = json::object();
  for (const auto& [key, value] : entries) object[key] = value;
  return object;
}

// The address is saved with the record so that Load can ignore a record made for another one. A
// status other than success or failure is written as "pending", a word InfoFromJson does not look
// for, so it reads back as the default.
json InfoJson(const FetchInfo& info, const std::string& url) {
  const char* status = info.status == LastFetchStatus::Success   ? "success"
                       : info.status == LastFetchStatus::Failure ? "failure"
                                                                 : "pending";
  const char* reason = info.reason == FetchFailureReason::Throttled ? "throttled"
                       : info.reason == FetchFailureReason::Error   ? "error"
                                                                    : "none";
  return json{{"url", url},
              {"status", status},
              {"reason", reason},
              {"fetch_time_ms", ToMillis(info.fetchTime)},
              {"throttled_until_ms", ToMillis(info.throttledEndTime)}};
}

// The stored throttle end in milliseconds; none for a record without one (an unthrottled record
// holds 0) and for a value that is no time after 1970 in whole milliseconds.
std::optional<std::int64_t> StoredThrottleEnd(const json& document) {
  const auto it = document.find("throttled_until_ms");
  if (it == document.end() || !it->is_number_integer()) return std::nullopt;
  // JSON reads a value past the signed range as unsigned: a far future, capped when read.
  const std::int64_t millis = it->is_number_unsigned()
                                  ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                        it->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                                  : it->get<std::int64_t>();
  return millis > 0 ? std::optional(millis) : std::nullopt;
}

// A stored record; a throttle end that makes no sense reads as none (and a throttled record without
// an end as a failure of no known reason), said once, so the next fetch is not held back by it.
FetchInfo InfoFromJson(const json& document, const fs::path& path) {
  FetchInfo info;
  const std::string status = TextMember(document, "status");
  const std::string reason = TextMember(document, "reason");
  if (status == "success") info.status = LastFetchStatus::Success;
  if (status == "failure") info.status = LastFetchStatus::Failure;
  if (reason == "throttled") info.reason = FetchFailureReason::Throttled;
  if (reason == "error") info.reason = FetchFailureReason::Error;
  info.fetchTime = FromMillis(WholeMember(document, "fetch_time_ms"));
  const auto stored = document.find("throttled_until_ms");
  const bool present = stored != document.end();
  const std::optional<std::int64_t> throttledUntil = StoredThrottleEnd(document);
  if (throttledUntil) info.throttledEndTime = FromMillis(*throttledUntil);
  // 0 is what a record that was never throttled holds.
  const bool none = !present || (stored->is_number_integer() && *stored == 0);
  if (!throttledUntil && (info.reason == FetchFailureReason::Throttled || !none)) {
    engine::Log::Error(
        "remote-config: ignored the stored end of the wait before the next fetch "
        "(\"throttled_until_ms\": " +
        (present ? Dump(*stored) : std::string("none")) + " in " + path.string() +
        "), which is no time; the next fetch goes ahead");
    if (info.reason == FetchFailureReason::Throttled) info.reason = FetchFailureReason::None;
  }
  return info;
}

// ---- The published document -------------------------------------------------------------------

// The text the phone service would give for a value: numbers in their shortest form.
// A text is moved out of `value`.
std::optional<std::string> ValueText(json& value) {
  switch (value.type()) {
    case json::value_t::string:
      return std::move(value.get_ref<std::string&>());
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case json::value_t::number_float: {
      char text[32];
      const auto end = std::to_chars(text, text + sizeof text, value.get<double>()).ptr;
      return std::string(text, end);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

engine::Result<Entries> ParseRemoteConfigDocument(std::string_view body, const std::string& url) {
  json document;
  try {
    document = json::parse(body);
  } catch (const json::parse_error& error) {
    return engine::Fail("remote-config: the document at " + url + " is not valid JSON (error at byte " +
                        std::to_string(error.byte) +
                        "); the values fetched before stay in use; fix the document");
  } catch (const json::exception& error) {
    // A number out of range (1e400) is not a parse error but must not escape either.
    return engine::Fail("remote-config: the document at " + url + " cannot be read (" + error.what() +
                        "); the values fetched before stay in use; fix the document");
  }
  if (!document.is_object()) {
    return engine::Fail("remote-config: the document at " + url + " is a JSON " + document.type_name() +
                        ", not an object of keys; the values fetched before stay in use; fix the document");
  }
  json* keys = &document;
  if (const auto it = document.find("entries"); it != document.end() && it->is_object()) keys = &*it;
  Entries entries;
  for (const auto& [key, value] : keys->items()) {
    auto text = ValueText(value);
    if (!text) {
      return engine::Fail(
          "remote-config: the key " + Dump(json(key)) + " in the document at " + url + " holds a JSON " +
          value.type_name() +
          "; values must be texts, numbers or booleans; the values fetched before stay in use");
    }
    entries.emplace(key, std::move(*text));
  }
  return entries;
}

namespace {

// ---- One fetch over libcurl -------------------------------------------------------------------

enum class FetchKind { Fetched, NotModified, Throttled, Failed, Stopped };

struct FetchOutcome {
  FetchKind kind = FetchKind::Failed;
  Entries entries;
  std::string etag;
  // The active values of the same address when the entries and the tag equal them.
  std::shared_ptr<const Entries> sameAsActive;
  Clock::time_point throttledUntil{};
  std::string error;
};

// A copy made on the main thread, so the transfer reads nothing from State while the main thread
// may change it.
struct FetchJob {
  HttpRemoteConfigSettings settings;
  std::string etag;  // of the values held, sent for revalidation
};

// What libcurl's callbacks fill while the transfer runs.
struct Transfer {
  std::size_t maxBytes = 0;
  // Points at the worker's stop flag, which outlives the transfer because the worker joins its
  // thread before its members go.
  const std::atomic<bool>* stop = nullptr;
  std::string body;
  bool tooLarge = false;
  std::string etag;
  std::string retryAfter;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The body never grows past maxBytes, so the subtraction cannot wrap. With a cap of 1000 and 900
  // bytes held, a block of 100 is taken and one of 101 refused.
  if (bytes > transfer.maxBytes - transfer.body.size()) {
    transfer.tooLarge = true;
    return 0;  // stops the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {  // a new answer (after a redirect): forget the last one's headers
    transfer.etag.clear();
    transfer.retryAfter.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    const std::string_view name = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    // When a header is repeated within one answer, the last one stays.
    if (SameNameIgnoringCase(name, "etag")) transfer.etag = value;
    if (SameNameIgnoringCase(name, "retry-after")) transfer.retryAfter = value;
  }
  // libcurl treats any other count as an error and ends the transfer, so lines of no interest must
  // be reported as consumed too.
  return bytes;
}

// libcurl calls this again and again during a transfer, also while no data arrives, so closing the
// service does not have to wait for a slow server. A result other than zero aborts.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

// Retry-After holds seconds or an HTTP date; a missing or unreadable one gives the default throttle.
Clock::time_point ThrottleEnd(std::string_view retryAfter, Clock::time_point now,
                              const HttpRemoteConfigSettings& settings) {
  // Copied because curl_getdate needs a terminated string, which a view does not promise.
  const std::string value(Trim(retryAfter));
  std::chrono::seconds delay = settings.defaultThrottle;
  std::uint64_t seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // True when the text is digits to its end, even if the number overflows: from_chars then still
  // moves `end` past the digits and reports the error separately. So "120" waits 120 seconds when
  // that is below the maximum, and a number of thirty digits waits the maximum instead of being
  // tried as a date.
  if (!value.empty() && end == value.data() + value.size()) {
    const bool fits =
        error == std::errc() && seconds < static_cast<std::uint64_t>(settings.maxThrottle.count());
    delay = fits ? std::chrono::seconds(seconds) : settings.maxThrottle;
  } else if (!value.empty()) {
    if (const std::time_t at = curl_getdate(value.c_str(), nullptr); at != -1) {
      // A date already past gives a delay of 0 instead of a negative one.
      delay = std::chrono::seconds(std::max<std::time_t>(0, at - Clock::to_time_t(now)));
    }
  }
  // The clamp also holds dates and the default throttle to the maximum, so no answer can block
  // fetching for longer than the settings allow.
  return now + std::clamp(delay, std::chrono::seconds(0), settings.maxThrottle);
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlHeaders = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// curl_slist_append returns the head of the list, usually the pointer already held. Ownership is
// released first because reset would otherwise free the very list it is about to keep. On failure
// it returns null, and the old list stays without the new header.
void AddHeader(CurlHeaders& headers, const std::string& header) {
  if (curl_slist* list = curl_slist_append(headers.get(), header.c_str())) {
    (void)headers.release();
    headers.reset(list);
  }
}

void SetOptions(CURL* curl, const ParsedLink& address, const HttpRemoteConfigSettings& settings,
                Transfer& transfer, curl_slist* headers, char* errorText) {
  curl_easy_setopt(curl, CURLOPT_URL, address.address.c_str());
  // Only the protocol of the scheme that was checked, and never a redirect to a local file.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, address.scheme == "file" ? "file" : "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "padshelf/" PADSHELF_VERSION);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

FetchOutcome Failed(std::string error) {
  FetchOutcome outcome;
  outcome.error = std::move(error);
  return outcome;
}

// Reads the answer of a finished transfer.
FetchOutcome Interpret(long status, const Transfer& transfer, const FetchJob& job) {
  const std::string& url = job.settings.url;
  FetchOutcome outcome;
  // Only an answer to our own If-None-Match means "keep what you hold". A 304 nobody asked for
  // falls through to the status check below and fails, because there may be no values to keep.
  if (status == 304 && !job.etag.empty()) {
    outcome.kind = FetchKind::NotModified;
    return outcome;
  }
  // Tested before the general status check, which would report it as a plain failure and lose the
  // time to wait until.
  if (status == 429) {
    outcome.kind = FetchKind::Throttled;
    outcome.throttledUntil = ThrottleEnd(transfer.retryAfter, Clock::now(), job.settings);
    outcome.error = "remote-config: " + url + " asked to wait until " + TimeText(outcome.throttledUntil) +
                    " before the next fetch (HTTP 429); the values fetched before stay in use";
    return outcome;
  }
  if (status < 200 || status > 299) {
    return Failed("remote-config: " + url + " answered HTTP " + std::to_string(status) +
                  "; check the address; the values fetched before stay in use");
  }
  auto entries = ParseRemoteConfigDocument(transfer.body, url);
  if (!entries) return Failed(entries.error().message);
  outcome.kind = FetchKind::Fetched;
  outcome.entries = std::move(*entries);
  // A tag that cannot be sent back is dropped while the values are kept; the next fetch then asks
  // for the whole document.
  outcome.etag = UsableEtag(transfer.etag) ? transfer.etag : std::string();
  return outcome;
}

FetchOutcome RunFetch(const FetchJob& job, const std::atomic<bool>& stop) {
  const std::string& url = job.settings.url;
  if (url.empty())
    return Failed("remote-config: no configuration address is set; give one with --config-url");
  const auto address = ParseLink("", url);
  if (!address) {
    std::string why = address.error().message;
    if (why.starts_with("http: ")) why.erase(0, 6);
    return Failed("remote-config: cannot fetch " + url + " (" + why +
                  "); only http, https and file addresses are supported");
  }
  const std::string& scheme = address->scheme;
  FetchOutcome stopped;
  stopped.kind = FetchKind::Stopped;
  stopped.error = "remote-config: the fetch of " + url + " was stopped because the service closed";
  if (stop.load()) return stopped;

  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl)
    return Failed("remote-config: could not start a transfer for " + url + " (libcurl failed to start)");
  CurlHeaders headers(nullptr, &curl_slist_free_all);
  AddHeader(headers, "Accept: application/json");
  if (!job.etag.empty() && scheme != "file") AddHeader(headers, "If-None-Match: " + job.etag);
  Transfer transfer;
  transfer.maxBytes = job.settings.maxBytes;
  transfer.stop = &stop;
  char errorText[CURL_ERROR_SIZE] = {};
  SetOptions(curl.get(), *address, job.settings, transfer, headers.get(), errorText);

  const CURLcode code = curl_easy_perform(curl.get());
  if (stop.load()) return stopped;
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return Failed("remote-config: the document at " + url + " is larger than " +
                  std::to_string(job.settings.maxBytes) +
                  " bytes; make it smaller or raise the size cap; the values fetched before stay in use");
  }
  if (code != CURLE_OK) {
    const std::string why = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    return Failed("remote-config: could not fetch " + url + " (" + why +
                  "); check the network and the address; the values fetched before stay in use");
  }
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (scheme == "file") status = 200;  // a file read that worked has no status of its own
  return Interpret(status, transfer, job);
}

// The fetch record after a fetch ends.
FetchInfo InfoAfter(FetchInfo info, const FetchOutcome& outcome, Clock::time_point now) {
  switch (outcome.kind) {
    case FetchKind::Fetched:
    case FetchKind::NotModified:
      info.status = LastFetchStatus::Success;
      info.reason = FetchFailureReason::None;
      info.fetchTime = now;
      break;
    case FetchKind::Throttled:
      info.status = LastFetchStatus::Failure;
      info.reason = FetchFailureReason::Throttled;
      info.throttledEndTime = outcome.throttledUntil;
      break;
    case FetchKind::Failed:
      info.status = LastFetchStatus::Failure;
      info.reason = FetchFailureReason::Error;
      break;
    case FetchKind::Stopped:
      break;
  }
  return info;
}

}  // namespace

// ---- Worker thread ----------------------------------------------------------------------------

// Runs jobs one at a time in order, so the data folder's files are written in call order. On
// closing it raises the stop flag (a transfer under way ends at once) and finishes every job.
class HttpRemoteConfig::Worker {
 public:
  Worker() : thread_([this] { Run(); }) {}
  ~Worker() {
    {
      // Set under the mutex so that the change cannot fall between the worker's test of its wait
      // condition and its going to sleep, which would lose the wake-up and hang the join.
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    // Atomic and outside the mutex because OnProgress reads it in the middle of a transfer, when
    // the worker holds no lock.
    stop_.store(true);
    wake_.notify_one();
    thread_.join();
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // The job counts as outside work on the queue until it has run.
  void Submit(engine::MainThreadQueue& queue, std::function<void()> job) {
    // Shared because std::function needs a callable it can copy, and copies must count as one
    // piece of work. The last reference goes with the job, after the job has posted its
    // completion, so the queue does not look idle in between.
    auto work = std::make_shared<engine::PendingWork>(queue);
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back([work, job = std::move(job)] { job(); });
    }
    wake_.notify_one();
  }
  const std::atomic<bool>& stopFlag() const { return stop_; }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
        // Closing alone does not end the loop: the thread leaves only once the deque is empty, so
        // file writes and completions already submitted still happen.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs without the mutex, so Submit on the main thread does not wait for a transfer.
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool closing_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: starts once the members above exist
};

// ---- Main-thread state ------------------------------------------------------------------------

// Touched on the main thread only. Posted completions hold it by shared pointer, so one that
// arrives after the service is gone updates this orphan and nothing else.
struct HttpRemoteConfig::State {
  HttpRemoteConfigSettings settings;
  engine::MainThreadQueue* queue = nullptr;
  Entries defaults;
  // Values are shared, never copied: the fetched values are the active ones once activated (or when
  // a fetch brings the same values again), and GetValue hands out the held texts.
  std::shared_ptr<const Entries> active = std::make_shared<const Entries>();
  std::string activeUrl, activeEtag;       // as the active file records them
  std::shared_ptr<const Entries> fetched;  // the last values fetched from settings.url; none yet
  std::string etag;                        // of `fetched`
  FetchInfo info;                          // the record of finished fetches
  std::optional<engine::TaskSource<engine::Unit>> fetchInFlight;

  fs::path File(const char* name) const { return settings.dataDir / name; }

  void Load() {
    std::optional<json> activeDocument = ReadStoredObject(File(kActiveFile));
    bool activeRead = false;
    if (activeDocument) {
      if (auto entries = StoredEntries(*activeDocument, File(kActiveFile))) {
        active = std::make_shared<const Entries>(std::move(*entries));
        activeUrl = TextMember(*activeDocument, "url");
        activeEtag = TextMember(*activeDocument, "etag");
        activeRead = true;
      }
    }
    // Fetched values and the fetch record belong to one address; another address starts afresh.
    // Once activated, the fetched values live in the active file alone, so a start reads one document.
    std::error_code error;
    const bool separateCopy = fs::exists(File(kFetchedFile), error);
    std::optional<json> fetchedDocument =
        separateCopy ? ReadStoredObject(File(kFetchedFile)) : std::move(activeDocument);
    if (fetchedDocument && TextMember(*fetchedDocument, "url") == settings.url) {
      if (separateCopy) {
        if (auto entries = StoredEntries(*fetchedDocument, File(kFetchedFile)))
          fetched = std::make_shared<const Entries>(std::move(*entries));
      } else if (activeRead) {
        fetched = active;
      }
      const std::string storedEtag = TextMember(*fetchedDocument, "etag");
      if (fetched && UsableEtag(storedEtag)) etag = storedEtag;
    }
    if (auto document = ReadStoredObject(File(kInfoFile));
        document && TextMember(*document, "url") == settings.url) {
      info = InfoFromJson(*document, File(kInfoFile));
      CapStoredThrottle(Clock::now());
    }
  }

  // A throttle end stored by a run whose clock was wrong, or by an older version, waits no longer
  // than the cap from now; the capped end is stored so that later starts keep it.
  void CapStoredThrottle(Clock::time_point now) {
    // With a maximum of one hour and a stored end three days away, the wait becomes one hour from
    // now. Saving the new end matters: otherwise each start would count a fresh hour.
    const Clock::time_point latest = now + settings.maxThrottle;
    if (info.throttledEndTime <= latest) return;
    engine::Log::Error(
        "remote-config: the stored wait before the next fetch ends " + TimeText(info.throttledEndTime) +
        ", further away than the longest wait honoured; waiting until " + TimeText(latest) + " instead");
    info.throttledEndTime = latest;
    SaveOrLog(File(kInfoFile), InfoJson(info, settings.url));
  }

  // Fresh means that values are held, a success is on record, and its age in whole seconds is
  // below `expiry`. With 60 seconds, an age of 59.9 counts as 59 and is fresh, while 60 is not. A
  // negative age, from a clock that was set back, counts as stale, and an expiry of zero or less
  // always asks for a fetch.
  bool CacheIsFresh(Clock::time_point now, std::chrono::seconds expiry) const {
    if (expiry <= std::chrono::seconds(0) || !fetched || info.fetchTime == Clock::time_point{}) return false;
    const auto age = now - info.fetchTime;
    return age >= Clock::duration::zero() && std::chrono::duration_cast<std::chrono::seconds>(age) < expiry;
  }

  // A fetch within the cache expiry of the last successful one: the held values stand.
  void ServeFromCache(engine::TaskSource<engine::Unit> source, Worker& worker) {
    // A failure recorded earlier is replaced by success, but fetchTime stays, so answers from the
    // cache do not prolong the life of the values.
    info.status = LastFetchStatus::Success;
    info.reason = FetchFailureReason::None;
    // The lambda captures copies and the queue pointer, not `this`, so the worker never reads
    // State. The task completes after the record has been written.
    worker.Submit(*queue, [queue = queue, source, file = File(kInfoFile),
                           record = InfoJson(info, settings.url)]() mutable {
      SaveOrLog(file, record);
      queue->Post([source]() mutable { source.Complete({}); });
    });
  }

  void RefuseWhileThrottled(engine::TaskSource<engine::Unit> source, Worker& worker) {
    std::string error = "remote-config: fetching from " + settings.url + " is throttled until " +
                        TimeText(info.throttledEndTime) +
                        "; the values fetched before stay in use; try again after that time";
    Refuse(FetchFailureReason::Throttled, std::move(error), std::move(source), worker);
  }

  void RefuseWithoutNetwork(engine::TaskSource<engine::Unit> source, Worker& worker) {
    Refuse(FetchFailureReason::Error,
           "remote-config: cannot fetch from " + settings.url +
               ": the network is unreachable; the values fetched before stay in use",
           std::move(source), worker);
  }

  // A fetch that fails without a transfer: the record is saved, the task faults on the main thread.
  void Refuse(FetchFailureReason reason, std::string error, engine::TaskSource<engine::Unit> source,
              Worker& worker) {
    // fetchTime and throttledEndTime are left alone, so a refusal neither ages the held values nor
    // moves the end of a throttle.
    info.status = LastFetchStatus::Failure;
    info.reason = reason;
    worker.Submit(*queue, [queue = queue, source, file = File(kInfoFile),
                           record = InfoJson(info, settings.url), error = std::move(error)]() mutable {
      SaveOrLog(file, record);
      queue->Post([source, error]() mutable {
        engine::Log::Error(error);
        source.Fail(error);
      });
    });
  }

  // The transfer and the file writes run on the worker; the outcome comes back through the queue.
  static void StartFetch(const std::shared_ptr<State>& self, engine::TaskSource<engine::Unit> source,
                         Worker& worker) {
    self->fetchInFlight = source;
    FetchJob job{self->settings, self->fetched ? self->etag : std::string()};
    // The active values go along (read only, shared) so that a fetch that brings them again stores
    // nothing new: the active file already holds them with this address and tag.
    std::shared_ptr<const Entries> active =
        self->activeUrl == self->settings.url ? self->active : std::shared_ptr<const Entries>();
    worker.Submit(*self->queue, [job = std::move(job), before = self->info, self, source, queue = self->queue,
                                 stop = &worker.stopFlag(), fetchedFile = self->File(kFetchedFile),
                                 infoFile = self->File(kInfoFile), active = std::move(active),
                                 activeEtag = self->activeEtag]() mutable {
      FetchOutcome outcome = RunFetch(job, *stop);
      const FetchInfo record = InfoAfter(before, outcome, Clock::now());
      if (outcome.kind == FetchKind::Fetched) {
        if (active && outcome.etag == activeEtag && outcome.entries == *active) {
          outcome.sameAsActive = std::move(active);
          outcome.entries.clear();
          std::error_code error;
          fs::remove(fetchedFile, error);
        } else {
          SaveOrLog(fetchedFile, json{{"url", job.settings.url},
                                      {"etag", outcome.etag},
                                      {"entries", EntriesJson(outcome.entries)}});
        }
      }
      if (outcome.kind != FetchKind::Stopped) SaveOrLog(infoFile, InfoJson(record, job.settings.url));
      queue->Post([self, source, record, outcome = std::move(outcome)]() mutable {
        self->FinishFetch(source, record, std::move(outcome));
      });
    });
  }

  void FinishFetch(engine::TaskSource<engine::Unit> source, const FetchInfo& record, FetchOutcome outcome) {
    fetchInFlight.reset();
    info = record;
    switch (outcome.kind) {
      case FetchKind::Fetched:
        // The same values as the active ones are kept once.
        fetched = outcome.sameAsActive ? std::move(outcome.sameAsActive)
                                       : std::make_shared<const Entries>(std::move(outcome.entries));
        etag = std::move(outcome.etag);
        source.Complete({});
        break;
      case FetchKind::NotModified:
        source.Complete({});
        break;
      case FetchKind::Stopped:
        source.Cancel(outcome.error);
        break;
      case FetchKind::Throttled:
      case FetchKind::Failed:
        engine::Log::Error(outcome.error);
        source.Fail(outcome.error);
        break;
    }
  }
};

namespace {

// Settles through the queue and not on the spot, so callers get the task before it completes, just
// as they do for work that takes time.
template <class T>
engine::Task<T> CompleteSoon(engine::MainThreadQueue& queue, T value) {
  engine::TaskSource<T> source;
  queue.Post([source, value = std::move(value)]() mutable { source.Complete(std::move(value)); });
  return source.task();
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(HttpRemoteConfigSettings settings, engine::MainThreadQueue& queue)
    : state_(std::make_shared<State>()) {
  state_->settings = std::move(settings);
  state_->queue = &queue;
  state_->Load();
  worker_ = std::make_unique<Worker>();
}

// Joining finishes the queued jobs, and each still posts a completion to the queue. Those
// completions hold the state themselves and may run after this object is gone.
HttpRemoteConfig::~HttpRemoteConfig() { worker_.reset(); }

engine::Task<DependencyStatus> HttpRemoteConfig::CheckDependencies() {
  // On the worker: reading the address loads libcurl, which the first frame does not need.
  engine::TaskSource<DependencyStatus> source;
  engine::MainThreadQueue* queue = state_->queue;
  worker_->Submit(*queue, [queue, source, url = state_->settings.url]() mutable {
    const DependencyStatus status = StatusFor(url);
    queue->Post([source, status]() mutable { source.Complete(status); });
  });
  return source.task();
}

engine::Task<engine::Unit> HttpRemoteConfig::SetDefaults(const ConfigDefaults& defaults) {
  Entries texts;
  // Builds a whole new set that replaces the old one, so keys missing from `defaults` are gone
  // afterwards.
  for (const auto& [key, value] : defaults) texts.emplace(key, ConfigDefaultText(value));
  state_->defaults = std::move(texts);
  return CompleteSoon(*state_->queue, engine::Unit{});
}

// The order of the tests decides the answer. A fetch under way is shared, whatever expiry the
// caller gives; fresh values are served even during a throttle; a throttle is honoured before the
// network is looked at. An expiry of zero skips the cache but not the throttle.
engine::Task<engine::Unit> HttpRemoteConfig::Fetch(std::chrono::seconds cacheExpiry) {
  if (state_->fetchInFlight) return state_->fetchInFlight->task();
  const auto now = Clock::now();
  engine::TaskSource<engine::Unit> source;
  if (state_->CacheIsFresh(now, cacheExpiry)) {
    state_->ServeFromCache(source, *worker_);
  } else if (state_->info.throttledEndTime > now) {
    state_->RefuseWhileThrottled(source, *worker_);
  } else if (state_->settings.networkReachable && !state_->settings.networkReachable()) {
    state_->RefuseWithoutNetwork(source, *worker_);
  } else {
    State::StartFetch(state_, source, *worker_);
  }
  return source.task();
}

engine::Task<engine::Unit> HttpRemoteConfig::Activate() {
  State& state = *state_;
  // The same values fetched from another address are activated again, so that the address they
  // resolve against is the one they now come from.
  const bool sameValues = state.fetched && (state.fetched == state.active || *state.fetched == *state.active);
  if (!state.fetched || (sameValues && state.activeUrl == state.settings.url)) {
    if (state.fetched) state.fetched = state.active;
    return CompleteSoon(*state.queue, engine::Unit{});
  }
  state.active = state.fetched;
  state.activeUrl = state.settings.url;
  state.activeEtag = state.etag;
  engine::TaskSource<engine::Unit> source;
  engine::MainThreadQueue* queue = state.queue;
  // The active file also records where the values came from, so the fetched copy can go.
  json record{{"url", state.settings.url}, {"etag", state.etag}, {"entries", EntriesJson(*state.active)}};
  worker_->Submit(*queue, [queue, source, record = std::move(record), file = state.File(kActiveFile),
                           fetchedFile = state.File(kFetchedFile)]() mutable {
    if (auto saved = SaveFile(file, Dump(record)); !saved) {
      engine::Log::Error(saved.error().message);
    } else {
      std::error_code error;
      fs::remove(fetchedFile, error);
    }
    queue->Post([source]() mutable { source.Complete({}); });
  });
  return source.task();
}

ConfigValue HttpRemoteConfig::GetValue(std::string_view key) const {
  const std::shared_ptr<const Entries>& active = state_->active;
  if (const auto it = active->find(key); it != active->end())
    return ConfigValue(std::shared_ptr<const std::string>(active, &it->second));
  if (const auto it = state_->defaults.find(key); it != state_->defaults.end())
    return ConfigValue(it->second);
  return ConfigValue();
}

std::vector<std::string> HttpRemoteConfig::Keys() const {
  std::set<std::string> keys;
  for (const auto& [key, value] : *state_->active) keys.insert(key);
  for (const auto& [key, value] : state_->defaults) keys.insert(key);
  return {keys.begin(), keys.end()};
}

const ConfigTexts& HttpRemoteConfig::ActivatedValues() const { return *state_->active; }

std::string HttpRemoteConfig::Address() const { return state_->settings.url; }

// An active file of an older version records no address: its values count as today's document's.
std::string HttpRemoteConfig::ActiveAddress() const {
  return state_->active->empty() || state_->activeUrl.empty() ? state_->settings.url : state_->activeUrl;
}

FetchInfo HttpRemoteConfig::LastFetchInfo() const {
  FetchInfo info = state_->info;
  // Laid over a copy: the stored record stays that of the last finished fetch, so times and reason
  // still describe that one while the status says pending.
  if (state_->fetchInFlight) info.status = LastFetchStatus::Pending;
  return info;
}

}  // namespace platform
