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

// The absolute form of `link`: a link with its own scheme stands alone, one without is resolved
// against `base` (for example the remote configuration document's address). Surrounding
// whitespace is dropped and inner spaces are encoded. Fails, with an "http: " message naming the
// link, for an empty or malformed link, a relative link without a base, and any scheme other than
// http, https or file.
engine::Result<std::string> ResolveLink(std::string_view base, std::string_view link);

// `link` with any password taken out, for log lines and error texts.
std::string LinkForDisplay(std::string_view link);

// The file link of an absolute local path ("file:///home/me/a%20b.json"), percent-encoded by libcurl.
std::string FileLinkOf(const std::filesystem::path& absolutePath);

// The local path a file link names, percent-decoded. Fails for a file link that names another host.
engine::Result<std::string> LocalPathOf(std::string_view fileLink);

}  // namespace platform
