// The identifier table of the list texts and the difference that makes records new.
#include "discover/NewRecords.h"

#include <algorithm>
#include <bit>

#include "content/ListText.h"

namespace padshelf {

// Gathers the first field of complete records into a hash table, then uses that table to pick out
// current identifiers it lacks. The scan collects views and their total length first, so the table
// can be sized once before it is filled. Insert depends on Reserve having run: it doesn't grow the
// slots, and its probe ends because a table at most half full has a free slot.
void ListIdentifierSet::Reserve(std::size_t ids, std::size_t bytes) {
  bytes_.reserve(bytes);
  // For 20 identifiers, max(40, 16) rounds up to 64 slots; the power of two lets a mask replace
  // the modulo.
  slots_.assign(std::bit_ceil(std::max<std::size_t>(2 * ids, 16)), Slot{});
}

void ListIdentifierSet::Insert(std::string_view id) {
  const std::size_t hash = HashOf(id), mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.hash == 0) {
      slot = {hash, bytes_.size(), id.size()};
      bytes_.append(id);
      ++count_;
      return;
    }
    if (slot.hash == hash && IdAt(slot) == id) return;
  }
}

bool ListIdentifierSet::contains(std::string_view id) const {
  // Without slots the mask would wrap around and the probe would read outside the vector.
  if (slots_.empty()) return false;
  const std::size_t hash = HashOf(id), mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.hash == 0) return false;
    if (slot.hash == hash && IdAt(slot) == id) return true;
  }
}

ListIdentifierSet ListIdentifiers(std::span<const std::string_view> texts) {
  constexpr std::size_t kFields = ListFormat<Contenido>::kFields;
  std::vector<std::string_view> found;  // views of the texts
  std::size_t bytes = 0;
  for (std::string_view text : texts)
    ScanListText<kFields>(
        text, [](std::string_view) {},
        [&](std::span<const std::string_view, kFields> fields) {
          found.push_back(fields[0]);
          bytes += fields[0].size();
        });
  ListIdentifierSet ids;
  ids.Reserve(found.size(), bytes);
  for (std::string_view id : found) ids.Insert(id);
  return ids;
}

std::vector<std::string> NewIdentifiers(const ListIdentifierSet& before,
                                        std::span<const std::string_view> now) {
  std::vector<std::string> fresh;
  std::unordered_set<std::string_view> taken;
  for (std::string_view id : now)
    if (!before.contains(id) && taken.insert(id).second) fresh.emplace_back(id);
  return fresh;
}

}  // namespace padshelf
