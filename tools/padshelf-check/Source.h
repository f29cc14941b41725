// Reading what padshelf-check checks: a file, standard input ("-"), or an http(s) or file address
// fetched with libcurl under the app's own time-outs and size cap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Result.h"

namespace padshelf::check {

// An input larger than the app's cap, which is read no further than one byte past it.
struct Oversize {
  std::uint64_t bytes = 0;  // its size, or how much of it was seen
  bool exact = false;       // `bytes` is the size (a regular file), not a lower bound
};

struct Loaded {
  std::string body;     // empty when `tooLarge`
  std::string address;  // the file link or address it was read from; empty for standard input
  std::optional<Oversize> tooLarge;
};

// Reads at most the app's document cap (platform::HttpRemoteConfigSettings::maxBytes) and one byte more.
engine::Result<Loaded> LoadSource(std::string_view fileOrAddress);

}  // namespace padshelf::check
