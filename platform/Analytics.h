// The analytics service: named events with named text parameters, sent and forgotten.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Our names for the service's predefined events and parameters.
namespace analytics {
inline constexpr std::string_view kEventLevelStart = "level_start";
inline constexpr std::string_view kEventSpendVirtualCurrency = "spend_virtual_currency";
inline constexpr std::string_view kParameterItemName = "item_name";
inline constexpr std::string_view kParameterLevel = "level";
inline constexpr std::string_view kParameterLevelName = "level_name";
inline constexpr std::string_view kParameterCreativeName = "creative_name";
}  // namespace analytics

struct AnalyticsParameter {
  std::string name;
  std::string value;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Sends one event; nothing comes back. Main thread only.
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace platform
