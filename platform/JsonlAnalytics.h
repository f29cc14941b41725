// The desktop analytics service: one JSON line per event, appended to <data>/analytics.jsonl.
#pragma once

#include <memory>
#include <string>

#include "engine/Result.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"

namespace platform {

// Each line: {"time":"2024-01-01T00:00:00.000Z","event":NAME,"params":{NAME:VALUE,...}}, written
// with a single append so lines from two runs never interleave.
class JsonlAnalytics final : public Analytics {
 public:
  // Opens `path` for appending, creating it and its folder when absent. `clock` must outlive this.
  static engine::Result<std::unique_ptr<JsonlAnalytics>> Open(const std::string& path, const Clock& clock);
  // For a data folder that cannot be written: events are dropped without a log line each.
  static std::unique_ptr<JsonlAnalytics> Discarding(const std::string& path, const Clock& clock);
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  JsonlAnalytics(std::string path, int fd, const Clock& clock);

  std::string path_;
  int fd_;
  const Clock& clock_;
  bool failing_ = false;     // the last write failed; reported once until one succeeds
  bool brokenLine_ = false;  // a line was cut short and lacks its line break
};

}  // namespace platform
