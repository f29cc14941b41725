// The desktop analytics service: events as JSON lines appended to a file in the data folder.
#include "platform/JsonlAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace platform {

namespace {

// ISO 8601 in UTC with milliseconds.
std::string Timestamp(std::int64_t milliseconds) {
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  int millis = static_cast<int>(milliseconds % 1000);
  std::time_t whole = seconds;
  if (millis < 0) {
    millis += 1000;
    --whole;
  }
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
  return text;
}

}  // namespace

engine::Result<std::unique_ptr<JsonlAnalytics>> JsonlAnalytics::Open(const std::string& path,
                                                                     const Clock& clock) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return engine::Fail("analytics: cannot open " + path + " for appending: " + std::strerror(errno) +
                        "; check that the data folder is writable");
  }
  return std::unique_ptr<JsonlAnalytics>(new JsonlAnalytics(path, fd, clock));
}

JsonlAnalytics::JsonlAnalytics(std::string path, int fd, const Clock& clock)
    : path_(std::move(path)), fd_(fd), clock_(clock) {}

std::unique_ptr<JsonlAnalytics> JsonlAnalytics::Discarding(const std::string& path, const Clock& clock) {
  std::unique_ptr<JsonlAnalytics> analytics(new JsonlAnalytics(path, -1, clock));
  analytics->failing_ = true;
  return analytics;
}

JsonlAnalytics::~JsonlAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void JsonlAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (fd_ < 0) return;
  nlohmann::ordered_json event;
  event["time"] = Timestamp(clock_.NowMilliseconds());
  event["event"] = std::string(name);
  event["params"] = nlohmann::ordered_json::object();
  for (const auto& parameter : parameters) event["params"][parameter.name] = parameter.value;
  // Texts that are not valid UTF-8 are written with replacement characters rather than dropped.
  const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // One write of the whole line: with O_APPEND it lands at the end in one piece. After a line
  // was cut short (a full disk), the next one starts on a line of its own.
  const std::string text = (brokenLine_ ? "\n" : "") + line;
  std::size_t done = 0;
  int error = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (done == text.size()) {
    brokenLine_ = false;
    failing_ = false;
    return;
  }
  brokenLine_ = brokenLine_ || done > 0;
  if (!failing_) {
    engine::Log::Error("analytics: cannot append the event '" + std::string(name) + "' to " + path_ + ": " +
                       std::strerror(error) +
                       "; events are lost until it can be written (check free disk space)");
  }
  failing_ = true;
}

}  // namespace platform
