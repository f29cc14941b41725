// The desktop random source: a Mersenne Twister seeded from the clock unless a seed is given.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "platform/Random.h"

namespace platform {

class StdRandom final : public Random {
 public:
  // Without a seed the generator starts from the current time.
  explicit StdRandom(std::optional<std::uint32_t> seed = std::nullopt);

  int Range(int minInclusive, int maxExclusive) override;
  void Seed(std::uint32_t seed) override;

 private:
  std::mt19937 engine_;
};

}  // namespace platform
