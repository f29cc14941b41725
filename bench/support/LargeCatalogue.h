// The sample document with its game list grown to a given number of records, made from the sample's
// own records (new ids and names; the same links, or with `distinctLinks` a store and icon link of
// its own for each): the large catalogue of the start-up and the padshelf-check benchmarks.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace padshelf_bench {

inline nlohmann::json LargeCatalogueDocument(const std::string& sampleFile, int records,
                                             bool distinctLinks = false) {
  std::ifstream in(sampleFile);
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
    std::string rest = line.substr(name);
    if (distinctLinks) {
      // ",package,store,icon,...": a query on the store link and a suffix on the icon's name.
      const std::size_t store = rest.find(',', 1), icon = rest.find(',', store + 1),
                        end = rest.find(',', icon + 1);
      const std::string n = std::to_string(i);
      rest = rest.substr(0, icon) + "&n=" + n + rest.substr(icon, end - icon - 4) + "_" + n + ".png" +
             rest.substr(end);
    }
    grown.append("G").append(std::to_string(100000 + i)).append(",").append(line, id + 1, name - id - 1);
    grown.append(" ").append(std::to_string(i)).append(rest).append(i + 1 < records ? "\n" : "");
  }
  entries["listaAppsNew"] = grown;
  return document;
}

}  // namespace padshelf_bench
