// Script tokenizer.
#include "engine/AutomationScript.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Quotes and '#' have their meaning only at the start of a word: `a#b` is one word, while `a #b`
// gives `a` and a comment. A closing quote ends the word, so `"a"b` gives two. Treating '\r' as a
// space lets files with CRLF line ends work.
Result<std::vector<std::string>> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '#') break;
    std::string word;
    if (ch == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // A backslash takes the next character literally, whatever it is, so `\n` gives `n`. As
        // the last character of the line it is kept as text, and the quote is then reported as
        // unterminated.
        if (c == '\\' && i < line.size()) {
          word += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) return Fail("unterminated quoted text");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    // An empty pair of quotes still reaches this point and gives an empty word, so a command can
    // pass empty text.
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

// Blank and comment lines give no command but are counted, so line numbers match the file. The
// first bad line ends the parse with an error, and the commands collected so far are dropped.
Result<std::vector<ScriptCommand>> ParseScript(std::string_view source, const std::string& name) {
  std::vector<ScriptCommand> commands;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    ++lineNumber;
    auto words = SplitWords(line);
    if (!words)
      return Fail("script " + name + ":" + std::to_string(lineNumber) + ": " + words.error().message);
    if (!words->empty()) commands.push_back({lineNumber, std::string(line), std::move(*words)});
    start = end + 1;
  }
  return commands;
}

Result<std::vector<ScriptCommand>> LoadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail("script: cannot read '" + file.string() + "': check the path passed to --script");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), file.string());
}

}  // namespace engine
