// Whole-number arithmetic for coins, jokers and launch counts that stops at the limits of a 32-bit
// signed number instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace padshelf {

inline int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

inline int SaturatingSub(int a, int b) {
  const std::int64_t difference = static_cast<std::int64_t>(a) - b;
  if (difference > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (difference < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(difference);
}

}  // namespace padshelf
