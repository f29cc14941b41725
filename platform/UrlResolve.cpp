// Link resolution and scheme checks on top of libcurl's URL parser.
#include "platform/UrlResolve.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {
namespace {

// Turns a link from a list into an absolute one that may be downloaded, and converts between file
// links and local paths. ResolveLink tidies the text, checks its scheme, lets libcurl combine it
// with the base when it has none, and checks the scheme of the result again. Error texts pass
// links through LinkForDisplay where they may carry a password. Handles and strings from libcurl
// are held in owning pointers, so early returns release them; no state is kept between calls.
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Strings returned by curl_url_get belong to libcurl's allocator and must go back through
// curl_free, not delete.
struct CurlStringDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

std::string Quoted(std::string_view text) { return std::string("'").append(text).append("'"); }

// Takes an unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and count as
// control characters.
bool IsSpaceOrControl(unsigned char c) { return c <= 0x20 || c == 0x7f; }

// `text` with its control characters written as \xNN, so a log line stays one readable line.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

// Without surrounding whitespace and control characters.
std::string_view Trimmed(std::string_view link) {
  while (!link.empty() && IsSpaceOrControl(static_cast<unsigned char>(link.front()))) link.remove_prefix(1);
  while (!link.empty() && IsSpaceOrControl(static_cast<unsigned char>(link.back()))) link.remove_suffix(1);
  return link;
}

// Drops surrounding whitespace and control characters, and encodes inner spaces, as browsers do.
std::string Tidy(std::string_view link) {
  link = Trimmed(link);
  std::string out;
  out.reserve(link.size());
  for (char c : link) {
    if (c == ' ') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

// The link for a message: quoted, without its password, with control characters made visible.
std::string Shown(std::string_view link) { return Quoted(LinkForDisplay(link)); }

engine::Result<std::string> GetPart(CURLU* url, CURLUPart part, unsigned flags, std::string_view link) {
  char* raw = nullptr;
  const CURLUcode rc = curl_url_get(url, part, &raw, flags);
  // Ownership is taken before the result is checked, so both ways out free the string. On failure
  // the pointer is still null and nothing is freed.
  CurlString text(raw);
  if (rc != CURLUE_OK) {
    return engine::Fail("http: cannot read the link " + Quoted(link) + " (" + curl_url_strerror(rc) + ")");
  }
  return std::string(text.get());
}

}  // namespace

// Works on the text alone, without libcurl, so it also names schemes that the app refuses.
std::string SchemeOf(std::string_view link) {
  // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  if (link.empty() || !std::isalpha(static_cast<unsigned char>(link.front()))) return {};
  for (std::size_t i = 1; i < link.size(); ++i) {
    const auto c = static_cast<unsigned char>(link[i]);
    // The first colon ends the scheme, so "HTTPS:..." gives "https", while "localhost:8080/a.png"
    // gives "localhost", which ResolveLink then refuses.
    if (c == ':') {
      std::string scheme(link.substr(0, i));
      std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      return scheme;
    }
    // Any other character before a colon means there is no scheme: "img/a:b.png" stops at the
    // slash and counts as relative.
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

std::string AddressSchemeOf(std::string_view address) {
  UrlHandle url(curl_url());
  const std::string text(address);
  // Without extra flags libcurl rejects a text that has no scheme or one it does not support, so
  // SchemeOf runs just on addresses that parse.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return {};
  return SchemeOf(text);
}

// The comparison is exact, so pass a lower-case scheme, as SchemeOf returns it.
bool IsDownloadScheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "file";
}

engine::Result<ParsedLink> ParseLink(std::string_view base, std::string_view link) {
  const std::string tidy = Tidy(link);
  if (tidy.empty())
    return engine::Fail("http: the image link is empty; the list entry has no link to download");
  // libcurl reads a link up to its first NUL, and browsers skip inner tabs and line breaks: a link
  // that still holds one would be checked as one text and fetched as another.
  if (const auto bad = std::find_if(tidy.begin(), tidy.end(),
                                    [](char c) { return IsSpaceOrControl(static_cast<unsigned char>(c)); });
      bad != tidy.end()) {
    return engine::Fail("http: the link " + Shown(tidy) +
                        " is not a valid link (it holds the control character " +
                        Printable(std::string_view(&*bad, 1)) + "); remove it from the list text");
  }
  if (tidy.find('\\') != std::string::npos) {
    return engine::Fail("http: the link " + Shown(tidy) +
                        " is not a valid link (it holds a backslash, as a Windows path does); links use '/'");
  }
  const std::string scheme = SchemeOf(tidy);
  if (scheme.empty()) {
    // RFC 3986: the first segment of a relative link holds no ':', which would read as a scheme.
    const std::size_t colon = tidy.find(':');
    if (colon != std::string::npos && colon < tidy.find_first_of("/?#")) {
      return engine::Fail("http: the link " + Shown(tidy) +
                          " is not a valid link (the text before its first ':' is not a scheme); write the "
                          "scheme plainly (https://...)");
    }
  }
  if (!scheme.empty() && !IsDownloadScheme(scheme)) {
    return engine::Fail("http: refused the link " + Shown(tidy) +
                        ": only http, https and file links are downloaded");
  }
  const std::string tidyBase = Tidy(base);
  if (scheme.empty() && tidyBase.empty()) {
    return engine::Fail("http: the relative link " + Shown(tidy) +
                        " has no base link to resolve against; give the link a scheme (https://...)");
  }

  UrlHandle url(curl_url());
  if (!url) return engine::Fail("http: out of memory parsing the link " + Shown(tidy));
  if (scheme.empty()) {
    const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, tidyBase.c_str(), 0);
    if (rc != CURLUE_OK) {
      return engine::Fail("http: the base link " + Shown(tidyBase) + " is not a valid link (" +
                          curl_url_strerror(rc) + "); check the configuration address");
    }
  }
  const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, tidy.c_str(), 0);
  if (rc != CURLUE_OK) {
    return engine::Fail("http: the link " + Shown(tidy) + " is not a valid link (" + curl_url_strerror(rc) +
                        ")");
  }
  ParsedLink parsed;
  parsed.address = TRY(GetPart(url.get(), CURLUPART_URL, 0, tidy));
  parsed.scheme = TRY(GetPart(url.get(), CURLUPART_SCHEME, 0, tidy));
  // A relative link takes the base's scheme, which must pass the same check.
  if (!IsDownloadScheme(parsed.scheme)) {
    return engine::Fail("http: refused the link " + Shown(parsed.address) +
                        ": only http, https and file links are downloaded");
  }
  return parsed;
}

engine::Result<std::string> ResolveLink(std::string_view base, std::string_view link) {
  ParsedLink parsed = TRY(ParseLink(base, link));
  return std::move(parsed.address);
}

bool ResolvesToFile(std::string_view base, std::string_view link) {
  // ParseLink keeps an absolute link's own scheme and gives a relative one the base's. A scheme holds
  // no space, so the trimmed text has the scheme of the tidied one.
  std::string scheme = SchemeOf(Trimmed(link));
  if (scheme.empty()) scheme = SchemeOf(Trimmed(base));
  if (scheme == "http" || scheme == "https") return false;
  const auto parsed = ParseLink(base, link);
  return parsed && parsed->scheme == "file";
}

bool MayNameLocalFiles(std::string_view documentAddress) {
  if (Tidy(documentAddress).empty()) return true;
  const auto parsed = ParseLink("", documentAddress);
  return parsed && parsed->scheme == "file";
}

std::string LinkForDisplay(std::string_view link) {
  const std::string text(link);
  // A password sits in the user part, which ends with '@': without one there is nothing to hide.
  if (text.find('@') == std::string::npos) return Printable(text);
  UrlHandle url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return Printable(text);
  }
  char* password = nullptr;
  const bool hasPassword = curl_url_get(url.get(), CURLUPART_PASSWORD, &password, 0) == CURLUE_OK;
  curl_free(password);
  if (!hasPassword) return Printable(text);
  curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
  auto shown = GetPart(url.get(), CURLUPART_URL, 0, link);
  return shown ? Printable(*shown) : std::string("(a link with a password)");
}

std::string FileLinkOf(const std::filesystem::path& absolutePath) {
  const std::string path = absolutePath.string();
  // A path of characters that a link holds as they are (RFC 3986 unreserved and '/'), without dot
  // segments or empty ones, is its own link text; only others need libcurl's encoding, which would
  // load libcurl at start for the bundled document.
  const auto plain = [](unsigned char c) {
    return std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
  };
  if (!path.empty() && path.front() == '/' && std::all_of(path.begin(), path.end(), plain) &&
      path.find("/.") == std::string::npos && path.find("//") == std::string::npos)
    return "file://" + path;
  UrlHandle url(curl_url());
  if (url && curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) == CURLUE_OK &&
      curl_url_set(url.get(), CURLUPART_PATH, path.c_str(), CURLU_URLENCODE) == CURLUE_OK) {
    if (auto link = GetPart(url.get(), CURLUPART_URL, 0, path)) return *link;
  }
  return "file://" + path;  // only when libcurl is out of memory
}

engine::Result<std::string> LocalPathOf(std::string_view fileLink) {
  UrlHandle url(curl_url());
  const std::string text(fileLink);
  if (!url) return engine::Fail("http: out of memory parsing the link " + Quoted(text));
  const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0);
  if (rc != CURLUE_OK) {
    return engine::Fail("http: the file link " + Quoted(text) + " is not valid (" + curl_url_strerror(rc) +
                        "); a file link looks like file:///path/to/image.png");
  }
  // Just the path part is taken and decoded: "/a%20b.png" gives "/a b.png".
  return GetPart(url.get(), CURLUPART_PATH, CURLU_URLDECODE, text);
}

}  // namespace platform
