// Wall-clock time for time stamps and throttling; the system clock here, a settable one in tests.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the Unix epoch (UTC).
  virtual std::int64_t NowMilliseconds() const = 0;
  double NowSeconds() const { return static_cast<double>(NowMilliseconds()) / 1000.0; }
};

// The machine's real-time clock. It may jump when the system time is changed.
class SystemClock final : public Clock {
 public:
  std::int64_t NowMilliseconds() const override;
};

}  // namespace platform
