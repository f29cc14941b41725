// Reading what padshelf-check checks: a file, standard input ("-"), or an http(s) or file address
// fetched with libcurl under the app's own time-outs and size cap.
#pragma once

#include <string>
#include <string_view>

#include "engine/Result.h"

namespace padshelf::check {

struct Loaded {
  std::string body;
  std::string address;  // the file link or address it was read from; empty for standard input
};

engine::Result<Loaded> LoadSource(std::string_view fileOrAddress);

}  // namespace padshelf::check
