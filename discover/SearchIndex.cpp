// Folding the entries' names once and narrowing them by substring.
#include "discover/SearchIndex.h"

#include "discover/SearchText.h"

namespace padshelf::discover {

// Folds names as they are added and expects queries folded the same way, so a search is one plain
// substring test per entry.
void SearchIndex::Add(std::string_view name) { names_.push_back(FoldForSearch(name, kMaxNameBytes)); }

bool SearchIndex::Matches(std::size_t i, std::string_view foldedQuery) const {
  // `i` must be below size(); it is not checked here.
  return foldedQuery.empty() || std::string_view(names_[i]).find(foldedQuery) != std::string_view::npos;
}

std::size_t SearchIndex::Match(std::string_view foldedQuery, std::vector<char>& out) const {
  // Old contents of `out` are replaced, so callers can reuse one buffer between queries.
  out.assign(names_.size(), 0);
  std::size_t n = 0;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const bool hit = Matches(i, foldedQuery);
    out[i] = hit ? 1 : 0;
    n += hit ? 1 : 0;
  }
  return n;
}

}  // namespace padshelf::discover
