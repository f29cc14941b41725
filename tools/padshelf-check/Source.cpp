// Files through the standard library, addresses through libcurl.
#include "tools/padshelf-check/Source.h"

#include <curl/curl.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "platform/HttpRemoteConfig.h"
#include "platform/UrlResolve.h"

namespace padshelf::check {
namespace {

namespace fs = std::filesystem;

struct Body {
  std::string text;
  std::size_t cap = 0;
  bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  if (bytes > body.cap - body.text.size()) {
    body.tooLarge = true;
    return 0;
  }
  body.text.append(data, bytes);
  return bytes;
}

engine::Result<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return engine::Fail("check: cannot open " + path.string() + "; check the path");
  const std::streamoff size = in.tellg();
  if (size < 0) return engine::Fail("check: cannot read " + path.string());
  std::string text(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), size)) return engine::Fail("check: cannot read " + path.string());
  return text;
}

engine::Result<std::string> Download(const std::string& address) {
  const platform::HttpRemoteConfigSettings limits;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return engine::Fail("check: libcurl could not start");
  Body body;
  body.cap = limits.maxBytes;
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  const CURLcode rc = curl_easy_perform(curl.get());
  const std::string shown = platform::LinkForDisplay(address);
  if (body.tooLarge)
    return engine::Fail("check: the document at " + shown + " is larger than the app's cap of " +
                        std::to_string(limits.maxBytes) + " bytes");
  if (rc != CURLE_OK)
    return engine::Fail("check: cannot download " + shown + " (" +
                        (error[0] ? error : curl_easy_strerror(rc)) + "); check the address and the network");
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300)
    return engine::Fail("check: " + shown + " answered HTTP " + std::to_string(status) +
                        "; check the address");
  return std::move(body.text);
}

}  // namespace

engine::Result<Loaded> LoadSource(std::string_view fileOrAddress) {
  const std::string arg(fileOrAddress);
  if (arg == "-") {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    return Loaded{std::move(text), ""};
  }
  const std::string scheme = platform::SchemeOf(arg);
  if (scheme == "http" || scheme == "https") {
    std::string body = TRY(Download(arg));
    return Loaded{std::move(body), arg};
  }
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
  std::string body = TRY(ReadFile(path));
  return Loaded{std::move(body), platform::FileLinkOf(ec ? path : absolute)};
}

}  // namespace padshelf::check
