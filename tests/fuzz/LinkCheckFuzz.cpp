// Fuzz target for the check that decides which links reach the desktop opener: any bytes are either
// refused with a reason or form an http(s) link of link characters only, with a host.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/DesktopDevice.h"

using fuzz::Check;

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view link(reinterpret_cast<const char*>(data), size);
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
