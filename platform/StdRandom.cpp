// The desktop random source: std::mt19937 with a uniform distribution per call.
#include "platform/StdRandom.h"

#include <chrono>

namespace platform {

namespace {

std::uint32_t SeedFromClock() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) ^
                                    (static_cast<std::uint64_t>(ticks) >> 32));
}

}  // namespace

StdRandom::StdRandom(std::optional<std::uint32_t> seed) : engine_(seed.value_or(SeedFromClock())) {}

int StdRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // maxExclusive > minInclusive, so maxExclusive - 1 cannot overflow.
  std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
  return distribution(engine_);
}

void StdRandom::Seed(std::uint32_t seed) { engine_.seed(seed); }

}  // namespace platform
