// Reading, repairing and writing the stored discover lists.
#include "discover/StoredIdList.h"

#include <charconv>
#include <unordered_set>

namespace padshelf {
namespace {

// Calls `line` for every line-feed-separated piece of a non-empty text.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
  // Without this return the empty text would yield one empty line, which the readers would count
  // as a bad entry. A trailing line feed does yield such a line.
  if (text.empty()) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

// Keeps the first `cap` entries that `parse` accepts and whose identifier has not come before.
template <class Entry, class Parse, class IdOf>
std::vector<Entry> ReadLines(std::string_view stored, std::size_t cap, ListRepair& repair, Parse&& parse,
                             IdOf&& idOf) {
  std::vector<Entry> out;
  // Holds views into `stored`, which outlives this call; views into the entries would not survive
  // the move into `out`.
  std::unordered_set<std::string_view> seen;
  ForEachLine(stored, [&](std::string_view line) {
    Entry entry;
    // The order of the tests decides the counts. With a cap of 2, "a", "a", "b", "c" keeps a and
    // b, counts the second a as bad and c as over the cap. A malformed line counts as bad even
    // after the cap is reached.
    if (!parse(line, entry)) {
      ++repair.badEntries;
    } else if (out.size() >= cap) {
      ++repair.overCap;  // repeats beyond the cap are not told apart: both go
    } else if (!seen.insert(idOf(line, entry)).second) {
      ++repair.badEntries;
    } else {
      out.push_back(std::move(entry));
    }
  });
  return out;
}

}  // namespace

bool IsStorableId(std::string_view id) {
  // The explicit length 4 keeps the NUL in the search set; without it the view would end before
  // it.
  return !id.empty() && id.size() <= kMaxStoredIdBytes &&
         id.find_first_of(std::string_view(",\t\n\0", 4)) == std::string_view::npos;
}

StoredIds ReadIdList(std::string_view stored, std::size_t cap) {
  StoredIds out;
  out.ids = ReadLines<std::string>(
      stored, cap, out.repair,
      [](std::string_view line, std::string& id) {
        if (!IsStorableId(line)) return false;
        id = line;
        return true;
      },
      [](std::string_view line, const std::string&) { return line; });
  return out;
}

std::string WriteIdList(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) {
    // The empty text stands for "no entry written yet", which holds as long as the identifiers are
    // storable and so not empty.
    if (!text.empty()) text += '\n';
    text += id;
  }
  return text;
}

StoredNewMarks ReadNewMarks(std::string_view stored, std::size_t cap) {
  StoredNewMarks out;
  // The identifier is cut from the line again for the repeat check; a line gets that far only
  // after the parser has found its tab.
  out.marks = ReadLines<NewMark>(
      stored, cap, out.repair,
      [](std::string_view line, NewMark& mark) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || !IsStorableId(line.substr(0, tab))) return false;
        const std::string_view seconds = line.substr(tab + 1);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
        // from_chars stops at the first character that is no digit, so "12x" is refused only by
        // the end test. It also accepts a minus sign, hence the test of the value; a number too
        // large for 64 bits sets the error.
        if (seconds.empty() || error != std::errc() || end != seconds.data() + seconds.size() || value < 0)
          return false;
        mark.id = line.substr(0, tab);
        mark.markedAt = value;
        return true;
      },
      [](std::string_view line, const NewMark&) { return line.substr(0, line.find('\t')); });
  return out;
}

std::string WriteNewMarks(const std::vector<NewMark>& marks) {
  std::string text;
  for (const NewMark& mark : marks) {
    if (!text.empty()) text += '\n';
    // The identifier goes in unescaped, so a tab or line feed in it would break the line when read
    // back.
    text += mark.id;
    text += '\t';
    text += std::to_string(mark.markedAt);
  }
  return text;
}

std::string RepairLine(std::string_view key, std::string_view what, const ListRepair& repair,
                       std::size_t kept, std::size_t cap) {
  return "discover: the stored " + std::string(what) + " (\"" + std::string(key) + "\") held " +
         std::to_string(repair.badEntries) + " bad or repeated entries and " +
         std::to_string(repair.overCap) + " beyond the cap of " + std::to_string(cap) +
         "; they were dropped, " + std::to_string(kept) + " kept, and the repaired list stored";
}

}  // namespace padshelf
