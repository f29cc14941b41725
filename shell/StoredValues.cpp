// Typed checks on stored preferences.
#include "shell/StoredValues.h"

#include "engine/Log.h"

namespace padshelf {

// Tells which kind of value a key holds by probing it, and decides from that whether a first value
// has to be written. Both NeedsFirst functions go through KindOf, then answer and log. The
// preferences are const here, so the writing is left to the caller.
StoredKind KindOf(const platform::Preferences& prefs, const std::string& key, StoredKind expected) {
  if (!prefs.HasKey(key)) return StoredKind::Absent;
  // A key of the other kind reads as whatever default is asked for; a real value cannot be both.
  if (expected == StoredKind::Text) {
    // One probe is not enough: a stored text "0" matches the first default but still returns "0"
    // when "1" is asked for, so it counts as Text.
    const bool readsAsDefault = prefs.GetString(key, "0") == "0" && prefs.GetString(key, "1") == "1";
    return readsAsDefault ? StoredKind::Int : StoredKind::Text;
  }
  // A stored 1 fails the first test and a stored 0 the second, so neither passes for Text.
  const bool readsAsDefault = prefs.GetInt(key, 0) == 0 && prefs.GetInt(key, 1) == 1;
  return readsAsDefault ? StoredKind::Text : StoredKind::Int;
}

bool NeedsFirstInt(const platform::Preferences& prefs, const std::string& key, int fallback,
                   std::string_view owner) {
  switch (KindOf(prefs, key, StoredKind::Int)) {
    case StoredKind::Absent:
      return true;
    case StoredKind::Int:
      return false;
    case StoredKind::Text:
      break;
  }
  engine::Log::Error(std::string(owner) + ": stored \"" + key + "\" holds a text, not a whole number; " +
                     "using " + std::to_string(fallback) + " and storing it again");
  return true;
}

bool NeedsFirstText(const platform::Preferences& prefs, const std::string& key, const std::string& fallback,
                    std::string_view owner) {
  switch (KindOf(prefs, key, StoredKind::Text)) {
    case StoredKind::Absent:
      return true;
    case StoredKind::Text:
      return false;
    case StoredKind::Int:
      break;
  }
  engine::Log::Error(std::string(owner) + ": stored \"" + key + "\" holds a whole number, not a text; " +
                     "using \"" + fallback + "\" and storing it again");
  return true;
}

}  // namespace padshelf
