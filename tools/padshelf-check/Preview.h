// padshelf-check --preview: what each catalogue view lists in each sort order, and the video and
// more-games lists, computed with the app's own category rules and sorts.
#pragma once

#include <string>

#include "tools/padshelf-check/DocumentCheck.h"

namespace padshelf::check {

// `locale`: the collation of the sorts (an ICU locale name); empty: the system's, as the app.
std::string PreviewText(const CheckResult& checked, const std::string& locale);
std::string PreviewJson(const CheckResult& checked, const std::string& locale);

}  // namespace padshelf::check
