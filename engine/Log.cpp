// Thread-safe log with an in-memory capture.
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Keeps every line until Clear in one state shared by all threads, which the Log methods append
// to, search, copy or clear, each holding its mutex throughout.
struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  bool echo = true;
};

// Built on the first call, so logging already works while other static objects are being
// constructed.
LogState& State() {
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.push_back({level, std::string(text)});
  if (s.echo) {
    // The text need not end in a null, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "ERROR: " : "", static_cast<int>(text.size()),
                 text.data());
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogLine> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.lines;
}

bool Log::Contains(std::string_view substring) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const LogLine& line : s.lines) {
    if (line.text.find(substring) != std::string::npos) return true;
  }
  return false;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace engine
