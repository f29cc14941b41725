// Culture-aware ordering of texts for the list sorts: ICU collation for one locale, through sort
// keys so that a sort of thousands of entries converts each text once. Absent keys sort before every
// text. One per world (the platform's default culture unless a host or test chooses another).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextSlice.h"

namespace engine {
class World;
}

namespace padshelf {

class TextOrder {
 public:
  // The collation of `locale` (an ICU locale name such as "es" or "en_US"); the root collation when
  // the name is empty or ICU has no collator for it.
  explicit TextOrder(std::string_view locale);
  ~TextOrder();
  TextOrder(const TextOrder&) = delete;
  TextOrder& operator=(const TextOrder&) = delete;

  // The platform's default culture: ICU's default locale, or root when the process names none
  // (the C or POSIX locale).
  static std::string DefaultCultureName();

  // The locale whose rules are in use ("root" for the root collation).
  const std::string& localeName() const { return localeName_; }

  // Bytes whose plain comparison gives the collation order of `utf8` (invalid UTF-8 sequences count
  // as U+FFFD; an embedded NUL is an ordinary character).
  std::string SortKey(std::string_view utf8) const;
  // <0, 0 or >0 as `a` sorts before, with or after `b`.
  int Compare(std::string_view a, std::string_view b) const;

  // The stable order of `keys` (nullptr: an absent key, before every text), ascending or descending:
  // the indices of `keys` in sorted order; equal keys keep their relative order either way.
  std::vector<std::size_t> StableOrder(const std::vector<const std::string*>& keys, bool descending) const;
  std::vector<std::size_t> StableOrder(const std::vector<const engine::TextSlice*>& keys,
                                       bool descending) const;

 private:
  // One of the two key kinds: `slices` when given, else `keys`.
  std::vector<std::size_t> StableOrder(const std::vector<const std::string*>& keys, bool descending,
                                       const std::vector<const engine::TextSlice*>* slices) const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string localeName_;
};

// The world's text order, made for the default culture on first use.
TextOrder& WorldTextOrder(engine::World& world);
// Replaces the world's text order (hosts and tests choosing a culture).
void UseTextOrder(engine::World& world, std::unique_ptr<TextOrder> order);

}  // namespace padshelf
