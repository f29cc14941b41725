// padshelf-check --fetch: downloads every picture link of the checked lists (icons, thumbnails, the
// cross-promotion icons) with the app's parallel cap, time-outs and size cap, and reports the links
// that do not answer, or whose answer the app would not take as a picture.
#pragma once

#include <ostream>
#include <string>

#include "tools/padshelf-check/DocumentCheck.h"

namespace padshelf::check {

// Adds the findings to `checked.report`; progress lines go to `progress`.
void FetchPictures(CheckResult& checked, const std::string& base, std::ostream& progress);

}  // namespace padshelf::check
