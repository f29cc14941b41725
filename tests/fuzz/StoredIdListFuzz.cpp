// Fuzz target for the stored discover lists: any stored bytes must read as a list of good, distinct
// identifiers (or marks) within the cap, and the written repaired list must read back unchanged and
// needing no repair.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "discover/StoredIdList.h"
#include "fuzz/FuzzCheck.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cap = size % 17;

  const padshelf::StoredIds ids = padshelf::ReadIdList(text, cap);
  Check(ids.ids.size() <= cap);
  std::unordered_set<std::string_view> seen;
  for (const auto& id : ids.ids) Check(padshelf::IsStorableId(id) && seen.insert(id).second);
  const padshelf::StoredIds again = padshelf::ReadIdList(padshelf::WriteIdList(ids.ids), cap);
  Check(again.ids == ids.ids && !again.repair.needed());

  const padshelf::StoredNewMarks marks = padshelf::ReadNewMarks(text, cap);
  Check(marks.marks.size() <= cap);
  for (const auto& mark : marks.marks) Check(padshelf::IsStorableId(mark.id) && mark.markedAt >= 0);
  const padshelf::StoredNewMarks marksAgain =
      padshelf::ReadNewMarks(padshelf::WriteNewMarks(marks.marks), cap);
  Check(marksAgain.marks == marks.marks && !marksAgain.repair.needed());
  return 0;
}
