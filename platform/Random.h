// Uniform random whole numbers for the lists that shuffle their entries.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  // A uniform whole number in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // Restarts the sequence: the same seed gives the same numbers.
  virtual void Seed(std::uint32_t seed) = 0;
};

}  // namespace platform
