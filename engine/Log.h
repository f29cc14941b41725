// The log: ordinary and error lines to stderr and to a capture that tests and the state dump read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Capture: every line since the last Clear, safe to call from any thread.
  static std::vector<LogLine> Lines();
  static bool Contains(std::string_view substring);
  static void Clear();
  // Silences stderr (the capture still records); tests and benchmarks use it.
  static void SetEcho(bool echo);
};

}  // namespace engine
