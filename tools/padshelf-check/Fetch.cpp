// Picture downloads for --fetch.
#include "tools/padshelf-check/Fetch.h"

namespace padshelf::check {

const char* ImageFormatOf(std::string_view b) {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "PNG";
  if (b.size() >= 3 && b.substr(0, 3) == "\xff\xd8\xff") return "JPEG";
  if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return "GIF";
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return "WebP";
  if (b.size() >= 2 && b.substr(0, 2) == "BM") return "BMP";
  return nullptr;
}

void FetchPictures(CheckResult&, const std::string&, std::ostream& progress) {
  progress << "check: --fetch is not available yet\n";
}

}  // namespace padshelf::check
