// The user's own pad mappings: SDL mapping lines checked before use, the file in the data folder
// that keeps them (loaded into SDL at every start, a damaged one moved aside), and the guided
// mapping that writes a line for a pad SDL does not know. Used by the app host and the pad tester.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Result.h"

namespace desktop {

// The file under the data folder that holds the user's mappings, one SDL mapping line each.
inline constexpr const char* kMappingFileName = "gamecontrollerdb.txt";
// What a damaged mapping file is renamed with, before a number when that name is taken.
inline constexpr const char* kDamagedSuffix = ".damaged";

// One SDL mapping line: "GUID,name,a:b0,leftx:a0,...,platform:Linux,".
struct MappingLine {
  std::string guid;  // 32 hexadecimal digits, lower case
  std::string name;
  std::vector<std::pair<std::string, std::string>> binds;  // target, source ("b3", "a0~", "h0.1", "+a2")
  std::string platform;                                    // empty: every platform

  std::string Text() const;
  // The highest button, axis and hat index the binds use; -1 when none.
  int HighestButton() const;
  int HighestAxis() const;
};

// Reads one line; the error says what is wrong with it (no subsystem prefix).
engine::Result<MappingLine> ParseMappingLine(std::string_view text);

// The mappings of the file; a missing file holds none. Any damaged line makes the whole file
// damaged: it is renamed with kDamagedSuffix and none of it is used (`message` says so).
struct MappingFileContents {
  std::vector<MappingLine> lines;
  std::optional<std::string> message;  // "pad: ..." when the file was damaged or unreadable
};
MappingFileContents ReadMappingFile(const std::filesystem::path& file);
// Writes the lines as the whole file.
engine::Result<> WriteMappingFile(const std::filesystem::path& file, const std::vector<MappingLine>& lines);
// The file with `line` put in place of any line for the same pad.
engine::Result<> StoreMapping(const std::filesystem::path& file, const MappingLine& line);
// The file without the line for `guid`; false when it had none.
engine::Result<bool> RemoveMapping(const std::filesystem::path& file, const std::string& guid);

// What a joystick reports in one frame, by SDL's raw indices.
struct JoystickState {
  std::vector<bool> buttons;
  std::vector<int> axes;  // -32768 .. 32767
  std::vector<int> hats;  // SDL_HAT_* bits
};

// One step of the guided mapping: the SDL target and the English prompt.
struct MappingStep {
  const char* target;
  const char* prompt;
  bool stick;  // a stick moved one way (left, or up), not a button pressed
};
const std::vector<MappingStep>& MappingSteps();

// Press A, press B, ..., move the right stick up: each step takes the first button, hat or axis
// that moves from where it rested, once everything is back at rest after the step before.
class GuidedMapping {
 public:
  GuidedMapping(std::string guid, std::string name, const JoystickState& rest);

  void Feed(const JoystickState& now);
  void Skip();
  bool done() const { return step_ >= MappingSteps().size(); }
  std::size_t step() const { return step_; }
  const MappingStep* current() const { return done() ? nullptr : &MappingSteps()[step_]; }
  // The line the steps made; an error when every step was skipped.
  engine::Result<MappingLine> Line() const;

 private:
  bool AtRest(const JoystickState& now) const;
  bool Used(const std::string& source) const;
  void Take(std::string source);

  MappingLine line_;
  JoystickState rest_;
  std::size_t step_ = 0;
  bool waitRelease_ = false;
};

}  // namespace desktop
