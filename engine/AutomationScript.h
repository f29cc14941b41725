// The automation script of the headless runner: one command a line, '#' starts a comment, words
// separated by spaces, texts in double quotes (\" and \\ inside them).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace engine {

struct ScriptCommand {
  int line = 0;
  std::string text;                // the line as written, for messages
  std::vector<std::string> words;  // quotes removed
};

// Splits a script into commands; an unterminated quote is an error naming the line.
Result<std::vector<ScriptCommand>> ParseScript(std::string_view source, const std::string& name);
Result<std::vector<ScriptCommand>> LoadScript(const std::filesystem::path& file);

}  // namespace engine
