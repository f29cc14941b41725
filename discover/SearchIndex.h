// The folded names of one list's entries, made once per build, and the narrowing of them by a query:
// what CatalogueSearch runs at each keystroke and the benchmark measures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace padshelf::discover {

class SearchIndex {
 public:
  // Longest name part that is folded and searched; longer names are searched by this prefix.
  static constexpr std::size_t kMaxNameBytes = 512;

  void Clear() { names_.clear(); }
  void Reserve(std::size_t n) { names_.reserve(n); }
  // Folds `name` once (FoldForSearch) and keeps it as the next entry's.
  void Add(std::string_view name);
  std::size_t size() const { return names_.size(); }
  const std::string& folded(std::size_t i) const { return names_[i]; }

  // Whether entry `i`'s name contains `foldedQuery` (already folded); the empty query is in every name.
  bool Matches(std::size_t i, std::string_view foldedQuery) const;
  // One flag per entry (1: matches), in entry order; the number of matches.
  std::size_t Match(std::string_view foldedQuery, std::vector<char>& out) const;

 private:
  std::vector<std::string> names_;
};

}  // namespace padshelf::discover
