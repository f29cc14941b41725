// Pieces of the windowed benchmarks (idle CPU, presented frames): the sample document grown in a folder
// of its own, and a display number for their X server.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LargeCatalogue.h"

namespace padshelf_bench {

// The sample document grown to `records` records in `folder`, its icons linked as in the sample.
inline std::filesystem::path GrownCatalogue(const std::filesystem::path& folder, int records) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(PADSHELF_SOURCE_DIR) / "assets" / "sample";
  fs::create_directories(folder);
  fs::remove(folder / "icons");
  fs::create_directory_symlink(sample / "icons", folder / "icons");
  std::ofstream(folder / "config.json", std::ios::binary)
      << LargeCatalogueDocument((sample / "config.json").string(), records).dump();
  return folder / "config.json";
}

// A display number no X server uses yet, from `first` on (spread by the process id).
inline int FreeDisplay(int first) {
  namespace fs = std::filesystem;
  for (int n = first + getpid() % 50;; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return n;
}

}  // namespace padshelf_bench
