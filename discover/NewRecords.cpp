// The identifier sets of the list texts and the difference that makes records new.
#include "discover/NewRecords.h"

#include "content/ListText.h"

namespace padshelf {

IdentifierSet ListIdentifiers(std::span<const std::string_view> texts) {
  constexpr std::size_t kFields = ListFormat<Contenido>::kFields;
  IdentifierSet ids;
  for (std::string_view text : texts)
    ScanListText<kFields>(
        text, [](std::string_view) {},
        [&](std::span<const std::string_view, kFields> fields) { ids.emplace(fields[0]); });
  return ids;
}

std::vector<std::string> NewIdentifiers(const IdentifierSet& before, std::span<const std::string_view> now) {
  std::vector<std::string> fresh;
  std::unordered_set<std::string_view> taken;
  for (std::string_view id : now)
    if (!before.contains(id) && taken.insert(id).second) fresh.emplace_back(id);
  return fresh;
}

}  // namespace padshelf
