// The stored forms of the discover lists (favourites, recently opened, new entries) and their
// repair: reading drops the entries that cannot be identifiers or times and caps the length, and
// says what it dropped so the caller can log it once and store the repaired list. Used by
// CatalogueMarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace padshelf {

// Longest identifier kept; a record's identifier is one field of a list line.
inline constexpr std::size_t kMaxStoredIdBytes = 256;

// True for a text that can be a record's identifier: not empty, not longer than kMaxStoredIdBytes,
// without the list format's separators (comma, tab, line feed) or a NUL.
bool IsStorableId(std::string_view id);

// What a read dropped.
struct ListRepair {
  int badEntries = 0;  // not an identifier (or time), or a repeat
  int overCap = 0;     // good entries beyond the cap
  bool needed() const { return badEntries > 0 || overCap > 0; }
};

// One line of a list of identifiers ("a\nb\nc"); the empty text is the empty list.
struct StoredIds {
  std::vector<std::string> ids;
  ListRepair repair;
};
// Keeps the first `cap` good identifiers, each once, in stored order.
StoredIds ReadIdList(std::string_view stored, std::size_t cap);
std::string WriteIdList(const std::vector<std::string>& ids);

// An entry marked new at `markedAt` (Unix seconds).
struct NewMark {
  std::string id;
  std::int64_t markedAt = 0;
  friend bool operator==(const NewMark&, const NewMark&) = default;
};
struct StoredNewMarks {
  std::vector<NewMark> marks;
  ListRepair repair;
};
// Lines "identifier<TAB>seconds"; a line without a good identifier and a whole non-negative number
// of seconds is bad. Keeps the first `cap` good marks, each identifier once.
StoredNewMarks ReadNewMarks(std::string_view stored, std::size_t cap);
std::string WriteNewMarks(const std::vector<NewMark>& marks);

// The one log line of a repair of the list stored under `key`; `what` names the list.
std::string RepairLine(std::string_view key, std::string_view what, const ListRepair& repair,
                       std::size_t kept, std::size_t cap);

}  // namespace padshelf
