// Which catalogue records are new since the last visit: the identifiers of the records of the list
// texts stored before this start's choice, and the records now held whose identifiers are not among
// them. One pass over each text and one lookup per record, without a string per identifier. Used by
// CatalogueMarks.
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

// The identifiers of the records (pieces with every field of a catalogue record) of some list texts,
// copied into one buffer with a table of open addressing, so that a set of a hundred thousand
// identifiers takes two allocations and outlives the texts.
class ListIdentifierSet {
 public:
  bool contains(std::string_view id) const;
  // Distinct identifiers, the empty one included.
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  friend ListIdentifierSet ListIdentifiers(std::span<const std::string_view> texts);
  struct Slot {
    std::size_t hash = 0;  // 0: free; a used slot's hash has its low bit set
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  static std::size_t HashOf(std::string_view id) { return std::hash<std::string_view>{}(id) | 1; }
  std::string_view IdAt(const Slot& slot) const {
    return std::string_view(bytes_).substr(slot.offset, slot.size);
  }
  // Room for `ids` identifiers of `bytes` bytes in all, the table at most half full.
  void Reserve(std::size_t ids, std::size_t bytes);
  void Insert(std::string_view id);

  std::string bytes_;        // the identifiers, one after another
  std::vector<Slot> slots_;  // a power of two long
  std::size_t count_ = 0;
};

ListIdentifierSet ListIdentifiers(std::span<const std::string_view> texts);

// The identifiers of `now` that are not in `before`, each once, in the order of `now`.
std::vector<std::string> NewIdentifiers(const ListIdentifierSet& before,
                                        std::span<const std::string_view> now);

}  // namespace padshelf
