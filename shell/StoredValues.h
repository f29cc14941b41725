// Typed checks on stored preferences: tells an absent key from one that holds the other kind of
// value, so that first writes repair a key of the wrong type instead of reading garbage.
#pragma once

#include <string>
#include <string_view>

#include "platform/Preferences.h"

namespace padshelf {

enum class StoredKind { Absent, Int, Text };

// What `key` holds, found by reading it the way `expected` is read, so that a key of the expected
// kind is never read as the other kind (the store logs such reads as errors).
StoredKind KindOf(const platform::Preferences& prefs, const std::string& key, StoredKind expected);

// True when `key` must be written with its first value: it is absent, or it holds a text where a
// whole number belongs (then a line prefixed with `owner` says so and names `fallback`).
bool NeedsFirstInt(const platform::Preferences& prefs, const std::string& key, int fallback,
                   std::string_view owner);
// The same for a key that holds a text.
bool NeedsFirstText(const platform::Preferences& prefs, const std::string& key, const std::string& fallback,
                    std::string_view owner);

}  // namespace padshelf
