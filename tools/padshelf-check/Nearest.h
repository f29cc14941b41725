// The nearest known value to a text a maker wrote: edit distance over case-folded characters, so
// "pegi_3" is next to "PEGI_3" and "Accion" next to "Acción".
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace padshelf::check {

struct Nearest {
  std::string_view value;  // one of the known values
  int distance = 0;        // edits between the case-folded texts (0: they differ only in case)
};

// The known value closest to `text`, when it is close enough to be the one meant: at most a third
// of its characters (and at least one) away. Ties go to the earlier known value.
std::optional<Nearest> NearestKnown(std::string_view text, std::span<const std::string_view> known);

// The one known value that `text` spells with other case, other accents or spaces around it
// ("accion" and " Acción" for "Acción"); none when no known value, or more than one, is spelt so.
std::optional<std::string_view> SameLettersAs(std::string_view text, std::span<const std::string_view> known);

// The renames --fix makes among the member names of one object: member -> the known name
// `SameLettersAs` finds for it, when no other member is that name or spells it too.
std::map<std::string, std::string_view, std::less<>> Renames(std::span<const std::string> members,
                                                             std::span<const std::string_view> known);

// Edits (insertions, deletions, substitutions) between the case-folded texts, in characters.
int FoldedDistance(std::string_view a, std::string_view b);

}  // namespace padshelf::check
