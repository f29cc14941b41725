// padshelf-check --fetch: downloads every picture link of the checked lists (icons, thumbnails, the
// cross-promotion icons) with the app's parallel cap and time-outs, and reports the links that do not
// answer or do not answer with an image.
#pragma once

#include <ostream>
#include <string>

#include "tools/padshelf-check/DocumentCheck.h"

namespace padshelf::check {

// Adds the findings to `checked.report`; a progress line goes to `progress`.
void FetchPictures(CheckResult& checked, const std::string& base, std::ostream& progress);

// The image format whose magic bytes start `bytes` ("PNG", "JPEG", "GIF", "WebP", "BMP"); none.
const char* ImageFormatOf(std::string_view bytes);

}  // namespace padshelf::check
