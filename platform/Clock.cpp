// The machine's real-time clock.
#include "platform/Clock.h"

#include <chrono>

namespace platform {

std::int64_t SystemClock::NowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
