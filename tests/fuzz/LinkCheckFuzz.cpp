// Fuzz target for the link checks: the one that decides which links reach the desktop opener (any
// bytes are refused with a reason or form an http(s) link of link characters only, with a host), and
// the one that resolves download links against a base (the input's first line is the base, the rest
// the link: the result is an http, https or file link, or an "http: " error).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/DesktopDevice.h"
#include "platform/UrlResolve.h"

using fuzz::Check;

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

void CheckDownloadLink(std::string_view input) {
  const auto newline = input.find('\n');
  const std::string_view base =
      newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
  const std::string_view link = newline == std::string_view::npos ? input : input.substr(newline + 1);
  const auto resolved = platform::ResolveLink(base, link);
  if (!resolved) {
    Check(resolved.error().message.starts_with("http: "));
    return;
  }
  Check(platform::IsDownloadScheme(platform::SchemeOf(*resolved)));
  platform::LinkForDisplay(*resolved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view link(reinterpret_cast<const char*>(data), size);
  CheckDownloadLink(link);
  const auto checked = platform::CheckOpenableLink(link);
  if (!checked) {
    Check(!checked.error().message.empty());
    return 0;
  }
  Check(StartsWithIgnoringCase(link, "http://") || StartsWithIgnoringCase(link, "https://"));
  for (const char c : link) {
    const auto byte = static_cast<unsigned char>(c);
    Check(byte > 0x20 && byte < 0x7f && c != '"' && c != '\\' && c != '`' && c != ' ');
  }
  return 0;
}
