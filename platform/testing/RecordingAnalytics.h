// An analytics service for tests that keeps every event it was sent.
#pragma once

#include <string>
#include <vector>

#include "platform/Analytics.h"

namespace platform::doubles {

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
  friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

class RecordingAnalytics final : public Analytics {
 public:
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
    events.push_back({std::string(name), parameters});
  }

  std::vector<AnalyticsEvent> events;
};

}  // namespace platform::doubles
