// Fuzz target for the automation script reader: any bytes give commands or one error naming the
// line; every command has words, lines in rising order, each within the text's line count.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/AutomationScript.h"
#include "fuzz/FuzzCheck.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto commands = engine::ParseScript(text, "fuzz.txt");
  if (!commands) {
    Check(commands.error().message.starts_with("script fuzz.txt:"));
    return 0;
  }
  const std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  int previous = 0;
  for (const auto& command : *commands) {
    Check(!command.words.empty());
    Check(command.line > previous && static_cast<std::size_t>(command.line) <= lines);
    Check(command.text.find('\n') == std::string_view::npos);
    previous = command.line;
  }
  return 0;
}
