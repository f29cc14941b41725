// Spellings of a link to a local file that a document fetched over http or https must not get past
// the local-file rule: the config tests check the app's rule with them, the platform tests the download.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace padshelf_test {

struct HostileLink {
  const char* name;
  std::string link;  // "{path}" stands for an absolute local path, "{winpath}" for it with backslashes
  bool local;        // reads as a file: link (the local-file rule refuses it); else no valid link at all
};

inline void PrintTo(const HostileLink& row, std::ostream* os) { *os << row.name; }

inline std::vector<HostileLink> HostileLinks() {
  using namespace std::string_literals;
  return {
      {"LeadingSpace", " file://{path}", true},
      {"TrailingSpace", "file://{path} ", true},
      {"LeadingTab", "\tfile://{path}", true},
      {"TrailingNewline", "file://{path}\n", true},
      {"LeadingNul", "\0file://{path}"s, true},
      {"NulInside", "file://{path}\0.txt"s, false},
      {"UpperCaseScheme", "FILE://{path}", true},
      {"MixedCaseScheme", "File://{path}", true},
      {"PercentEncodedScheme", "%66ile://{path}", false},
      {"BackslashesAfterScheme", "file:\\\\{winpath}", false},
      {"WindowsSharePath", "\\\\host\\share\\a.png", false},
      {"OneSlash", "file:{path}", true},
      {"Localhost", "file://localhost{path}", true},
  };
}

// The row's link for the local file `path`.
inline std::string HostileLinkTo(const HostileLink& row, const std::string& path) {
  std::string winpath = path;
  std::replace(winpath.begin(), winpath.end(), '/', '\\');
  std::string link = row.link;
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"{path}", path}, {"{winpath}", winpath}})
    if (const auto at = link.find(mark); at != std::string::npos) link.replace(at, mark.size(), value);
  return link;
}

}  // namespace padshelf_test
