// Which catalogue records are new since the last visit: the identifiers of the records of the list
// texts stored before this start's parse, and the records now held whose identifiers are not among
// them. One pass over each text and one hash lookup per record. Used by CatalogueMarks.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace padshelf {

struct IdHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using IdentifierSet = std::unordered_set<std::string, IdHash, std::equal_to<>>;

// The identifiers of the records (pieces with every field of a catalogue record) of the texts.
IdentifierSet ListIdentifiers(std::span<const std::string_view> texts);

// The identifiers of `now` that are not in `before`, each once, in the order of `now`.
std::vector<std::string> NewIdentifiers(const IdentifierSet& before, std::span<const std::string_view> now);

}  // namespace padshelf
