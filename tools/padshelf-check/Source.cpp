// Files and standard input through POSIX reads that stop past the cap, addresses through libcurl.
#include "tools/padshelf-check/Source.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/HttpRemoteConfig.h"
#include "platform/UrlResolve.h"

namespace padshelf::check {
namespace {

namespace fs = std::filesystem;

// Turns one argument into a Loaded: the text and where it came from, or a note that it was too
// large. LoadSource picks the route: "-" goes straight to ReadCapped, http and https go to
// Download, and a path or file address goes through ReadFile to ReadCapped. During a download
// libcurl hands the answer over in pieces to OnHeader and OnBody, which share the one Body that
// Download owns. Being too large is a successful result with an empty body and an Oversize; errors
// are for input that cannot be opened, read or fetched, or whose address is of another kind.
struct Body {
  std::string text;
  std::size_t cap = 0;
  std::uint64_t seen = 0;       // set once the answer goes past the cap: how much of it arrived
  std::uint64_t announced = 0;  // the Content-Length of the last answer, when it gives one
};

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  constexpr std::string_view kLength = "content-length:";
  // Without this reset, a length given by a redirect would be credited to a final answer that
  // gives none.
  if (line.starts_with("HTTP/")) body.announced = 0;  // a new answer after a redirect
  // The size test comes first because this form of std::equal reads as many characters from the
  // line as kLength has. Only the received side is lowered, since kLength is already in lower
  // case.
  if (line.size() > kLength.size() &&
      std::equal(kLength.begin(), kLength.end(), line.begin(),
                 [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
    std::string_view value = line.substr(kLength.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    std::uint64_t length = 0;
    // Parsing stops at the first non-digit, so the line end does no harm: "1200\r\n" gives 1200.
    // With no digits, or a number too large for 64 bits, `announced` keeps its value.
    if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc())
      body.announced = length;
  }
  return bytes;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  // The text never grows past the cap, so the subtraction cannot wrap. With a cap of 100 and 90
  // bytes held, a piece of 10 is kept, while one of 11 sets `seen` to 101 and is dropped whole.
  if (bytes > body.cap - body.text.size()) {
    body.seen = static_cast<std::uint64_t>(body.text.size()) + bytes;
    return 0;  // stops the transfer
  }
  body.text.append(data, bytes);
  return bytes;
}

// Reads `fd` to its end or to one byte past `cap`, whichever comes first; a regular file larger than
// `cap` is not read at all.
engine::Result<Loaded> ReadCapped(int fd, const std::string& name, std::size_t cap) {
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular && static_cast<std::uint64_t>(info.st_size) > cap)
    return Loaded{"", "", Oversize{static_cast<std::uint64_t>(info.st_size), true}};
  // The spare byte leaves room for the read that returns 0 at the end of a regular file, so the
  // buffer need not grow just to find the end.
  std::string text(regular ? static_cast<std::size_t>(info.st_size) + 1 : std::size_t{64} << 10, '\0');
  std::size_t filled = 0;
  // At exactly `cap` bytes the loop still reads once more: that one byte tells an input that just
  // fits from one that is too large.
  while (filled <= cap) {
    // Here filled <= cap, so the new size is always larger than `filled`. A read of zero bytes,
    // which would look like the end of the input, is therefore never asked for.
    if (filled == text.size()) text.resize(std::min(cap + 1, text.size() * 2));
    const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return engine::Fail("check: cannot read " + name + " (" + std::strerror(errno) +
                          "); give a readable file");
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled > cap) return Loaded{"", "", Oversize{filled, false}};
  text.resize(filled);
  return Loaded{std::move(text), "", std::nullopt};
}

engine::Result<Loaded> ReadFile(const fs::path& path, std::size_t cap) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return engine::Fail("check: cannot open " + path.string() + " (" + std::strerror(errno) +
                        "); check the path");
  // The result, with any errno text, is complete before the close, which therefore cannot change
  // the message.
  auto read = ReadCapped(fd, path.string(), cap);
  ::close(fd);
  return read;
}

engine::Result<Loaded> Download(const std::string& address, std::size_t cap) {
  const platform::HttpRemoteConfigSettings limits;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return engine::Fail("check: libcurl could not start");
  Body body;
  body.cap = cap;
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same two protocols, so an answer cannot lead the transfer on to a
  // file address.
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  // As the app: an answer that announces a larger length is refused before its body.
  curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &body);
  const CURLcode rc = curl_easy_perform(curl.get());
  const std::string shown = platform::LinkForDisplay(address);
  // This has to come before the general test of `rc`: when OnBody stops the transfer, libcurl
  // reports a write error, which would otherwise read as a failed download.
  if (body.seen > 0 || rc == CURLE_FILESIZE_EXCEEDED) {
    // Takes the largest figure known, as a lower bound. With a cap of 1000, 1200 bytes seen and no
    // announced length it gives 1200; with neither figure known it gives 1001.
    const std::uint64_t bytes = std::max<std::uint64_t>({body.seen, cap + std::uint64_t{1}, body.announced});
    return Loaded{"", address, Oversize{bytes, false}};
  }
  if (rc != CURLE_OK)
    return engine::Fail("check: cannot download " + shown + " (" +
                        (error[0] ? error : curl_easy_strerror(rc)) + "); check the address and the network");
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // libcurl counts an error page as a successful transfer here, so the status needs its own test.
  if (status < 200 || status >= 300)
    return engine::Fail("check: " + shown + " answered HTTP " + std::to_string(status) +
                        "; check the address");
  return Loaded{std::move(body.text), address, std::nullopt};
}

}  // namespace

engine::Result<Loaded> LoadSource(std::string_view fileOrAddress) {
  const std::size_t cap = platform::HttpRemoteConfigSettings{}.maxBytes;
  const std::string arg(fileOrAddress);
  if (arg == "-") return ReadCapped(STDIN_FILENO, "standard input", cap);
  const std::string scheme = platform::SchemeOf(arg);
  if (scheme == "http" || scheme == "https") return Download(arg, cap);
  fs::path path = arg;
  if (scheme == "file") {
    std::string local = TRY(platform::LocalPathOf(arg));
    path = local;
  } else if (scheme.size() > 1) {
    return engine::Fail("check: " + arg + " is a " + scheme +
                        ": address; give a file, or an http, https or file address");
  }
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  Loaded loaded = TRY(ReadFile(path, cap));
  // ReadCapped leaves the address empty, so it is filled in here. If the absolute path cannot be
  // found, the path as given is used.
  loaded.address = platform::FileLinkOf(ec ? path : absolute);
  return loaded;
}

}  // namespace padshelf::check
