// A clock that tests set and advance by hand.
#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace platform::doubles {

class FakeClock final : public Clock {
 public:
  // Starts at 2024-01-01T00:00:00Z so time stamps look like real ones.
  explicit FakeClock(std::int64_t nowMilliseconds = 1704067200000) : now_(nowMilliseconds) {}

  std::int64_t NowMilliseconds() const override { return now_; }
  void Set(std::int64_t nowMilliseconds) { now_ = nowMilliseconds; }
  void Advance(std::int64_t milliseconds) { now_ += milliseconds; }

 private:
  std::int64_t now_;
};

}  // namespace platform::doubles
