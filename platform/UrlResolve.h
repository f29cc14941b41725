// Link checks for downloads: resolving a link against a base link as a browser does, the schemes
// the app may fetch, and safe forms of a link for messages and for reading local files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Result.h"

namespace platform {

// The link's scheme in lower case ("https"), or empty when the link has none (a relative link).
std::string SchemeOf(std::string_view link);

// The scheme of an absolute address that libcurl parses whole, in lower case; empty for a text that
// does not parse (no scheme, no host, a scheme libcurl does not speak).
std::string AddressSchemeOf(std::string_view address);

// True for the schemes the app downloads from (images, the remote configuration): http, https, file.
bool IsDownloadScheme(std::string_view scheme);

// A link parsed once. Whatever checks its scheme and whatever fetches or caches it read this, so
// the check and the fetch cannot see two different links.
struct ParsedLink {
  std::string address;  // absolute, as libcurl writes it back: what is fetched and the cache key
  std::string scheme;   // of `address`, in lower case: "http", "https" or "file"
};

// Parses `link` once: a link with its own scheme stands alone, one without is resolved against
// `base` (for example the remote configuration document's address). Surrounding whitespace and
// control characters are dropped and inner spaces are encoded. Fails, with an "http: " message
// naming the link, for an empty link, one that still holds a control character or a backslash,
// one whose text before its first ':' is no scheme ("%66ile:"), a relative link without a base, a
// link libcurl does not parse, and any scheme other than http, https or file.
engine::Result<ParsedLink> ParseLink(std::string_view base, std::string_view link);

// Whether ParseLink(base, link) succeeds with the file scheme. libcurl is asked only when the link's
// own scheme, or for a relative link the base's, is file or unknown, so a list of http links costs
// no parse.
bool ResolvesToFile(std::string_view base, std::string_view link);

// The address of ParseLink(base, link).
engine::Result<std::string> ResolveLink(std::string_view base, std::string_view link);

// Whether the links of the document at `documentAddress` may name local files: yes for a document
// read from a file: address and for one without an address (built-in values), no for one fetched
// over http or https or from an address that does not parse.
bool MayNameLocalFiles(std::string_view documentAddress);

// `link` with any password taken out and control characters written as \xNN, for log lines and
// error texts.
std::string LinkForDisplay(std::string_view link);

// The file link of an absolute local path ("file:///home/me/a%20b.json"), percent-encoded by libcurl.
std::string FileLinkOf(const std::filesystem::path& absolutePath);

// The local path a file link names, percent-decoded. Fails for a file link that names another host.
engine::Result<std::string> LocalPathOf(std::string_view fileLink);

}  // namespace platform
