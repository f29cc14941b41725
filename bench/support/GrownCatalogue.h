// For the benchmarks that start the real binary on a large catalogue: the bundled sample document
// with its game list grown to a given number of records, written to a folder of its own.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace bench_support {

// The sample document with its game list grown to `records` records made from the sample's own
// records (new ids and names), its icons linked as in the sample; written as `folder`/config.json.
inline std::filesystem::path GrownCatalogue(const std::filesystem::path& folder, int records) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(PADSHELF_SOURCE_DIR) / "assets" / "sample";
  std::ifstream in(sample / "config.json");
  nlohmann::json document = nlohmann::json::parse(in);
  nlohmann::json& entries = document.contains("entries") ? document["entries"] : document;
  std::vector<std::string> lines;
  std::istringstream list(entries["listaAppsNew"].get<std::string>());
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) lines.push_back(line);
  std::string grown;
  for (int i = 0; i < records; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i) % lines.size()];
    const std::size_t id = line.find(','), name = line.find(',', id + 1);
    grown += "G" + std::to_string(100000 + i) + "," + line.substr(id + 1, name - id - 1) + " " +
             std::to_string(i) + line.substr(name) + (i + 1 < records ? "\n" : "");
  }
  entries["listaAppsNew"] = grown;
  fs::create_directories(folder);
  fs::remove(folder / "icons");
  fs::create_directory_symlink(sample / "icons", folder / "icons");
  std::ofstream(folder / "config.json", std::ios::binary) << document.dump();
  return folder / "config.json";
}

}  // namespace bench_support
