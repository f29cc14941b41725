// SDL mapping lines, the user's mapping file and the guided mapping.
#include "desktop/PadMapping.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/AtomicFile.h"

namespace desktop {
namespace {

// The targets SDL's game-controller layer knows.
const std::set<std::string, std::less<>>& Targets() {
  // The set is built once, on the first call, and shared after that. std::less<> lets count() take
  // a string_view without making a string. It holds plain names only, so a sign in front of a
  // half-axis target must be stripped before the lookup.
  static const std::set<std::string, std::less<>> targets = {"a",
                                                             "b",
                                                             "x",
                                                             "y",
                                                             "back",
                                                             "guide",
                                                             "start",
                                                             "leftstick",
                                                             "rightstick",
                                                             "leftshoulder",
                                                             "rightshoulder",
                                                             "dpup",
                                                             "dpdown",
                                                             "dpleft",
                                                             "dpright",
                                                             "misc1",
                                                             "paddle1",
                                                             "paddle2",
                                                             "paddle3",
                                                             "paddle4",
                                                             "touchpad",
                                                             "leftx",
                                                             "lefty",
                                                             "rightx",
                                                             "righty",
                                                             "lefttrigger",
                                                             "righttrigger"};
  return targets;
}

// Fields SDL reads beside the binds, kept as they are.
bool IsOptionField(std::string_view key) {
  return key == "crc" || key == "hint" || key == "sdk>=" || key == "sdk<=";
}

// The whole text must be a decimal number from 0 to 255. "7x" stops before its end and gives none,
// "300" parses but is out of range, and "+3" fails because from_chars takes no plus sign.
std::optional<int> Number(std::string_view s) {
  int v = 0;
  auto [at, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || at != s.data() + s.size() || s.empty() || v < 0 || v > 255) return std::nullopt;
  return v;
}

// "b3", "a0", "+a2", "-a2", "a0~", "h0.4"; the kind ('b', 'a', 'h') and the index, none when malformed.
std::optional<std::pair<char, int>> Source(std::string_view s) {
  // The sign and the "~" are dropped here, so "-a2" and "a2~" both give {'a', 2}. A caller that
  // needs the direction must keep the source text itself.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (!s.empty() && s.back() == '~') s.remove_suffix(1);
  // A kind letter and at least one digit must remain, which also makes front() valid below.
  if (s.size() < 2) return std::nullopt;
  const char kind = s.front();
  s.remove_prefix(1);
  // A hat source needs a hat index and one direction bit: "h0.4" gives {'h', 0}. The bit is
  // checked but not returned, and a diagonal such as "h0.3" is refused because it joins two
  // directions.
  if (kind == 'h') {
    const auto dot = s.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto hat = Number(s.substr(0, dot));
    const auto bit = Number(s.substr(dot + 1));
    if (!hat || !bit || (*bit != 1 && *bit != 2 && *bit != 4 && *bit != 8)) return std::nullopt;
    return std::pair{kind, *hat};
  }
  if (kind != 'a' && kind != 'b') return std::nullopt;
  const auto n = Number(s);
  if (!n) return std::nullopt;
  return std::pair{kind, *n};
}

// Starting at -1 separates "none of this kind" from index 0. With the binds b0, b7 and a2 the
// result is 7 for 'b' and 2 for 'a'.
int Highest(const MappingLine& line, char kind) {
  int high = -1;
  for (const auto& [target, source] : line.binds)
    if (auto s = Source(source); s && s->first == kind) high = std::max(high, s->second);
  return high;
}

// The tests against it use >= for a move and < for rest, so a move of exactly 16384 counts.
// Smaller jitter or drift neither takes a step nor holds up the return to rest.
constexpr int kHalf = 16384;  // an axis this far from its rest has moved

}  // namespace

// The field order is the one ParseMappingLine reads, and the comma at the end is the single empty
// field it drops. A pad with one bind gives "GUID,name,a:b0,platform:Linux,".
std::string MappingLine::Text() const {
  std::string out = guid + "," + name + ",";
  for (const auto& [target, source] : binds) out.append(target).append(":").append(source).append(",");
  if (!platform.empty()) out.append("platform:").append(platform).append(",");
  return out;
}

// This is an index, not a count: a result of 10 needs a pad with at least 11 buttons. Hat binds do
// not enter into it.
int MappingLine::HighestButton() const { return Highest(*this, 'b'); }
int MappingLine::HighestAxis() const { return Highest(*this, 'a'); }

// The first fault found ends the reading with an error, so a returned line has a lower-case GUID,
// a name and at least one bind whose target and source were both checked.
engine::Result<MappingLine> ParseMappingLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  // These views point into the caller's text, so everything kept in the line is copied into
  // strings.
  std::vector<std::string_view> fields;
  // The <= lets the loop run once more when the text ends in a comma: "g,n,a:b0," gives four
  // fields, the last one empty. At the last field find() returns npos, which min() turns into the
  // end of the text.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    fields.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  // Only one empty field is forgiven. A line ending in ",," keeps one, which then fails as not
  // being target:source.
  if (!fields.empty() && fields.back().empty()) fields.pop_back();
  if (fields.size() < 3) return engine::Fail("it needs a pad's GUID, its name and at least one button");
  MappingLine line;
  // The cast to unsigned char matters, since isxdigit is undefined for negative values and a byte
  // above 127 may be a negative char.
  if (fields[0].size() != 32 || !std::all_of(fields[0].begin(), fields[0].end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
      }))
    return engine::Fail("'" + std::string(fields[0]) + "' is not a pad's GUID (32 hexadecimal digits)");
  // StoreMapping and RemoveMapping compare GUIDs with plain ==, so one letter case is kept
  // throughout.
  for (char c : fields[0]) line.guid += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (fields[1].empty()) return engine::Fail("the pad's name is empty");
  line.name = std::string(fields[1]);
  // It holds the keys with their sign, so "+leftx" and "-leftx" may stand side by side while a
  // second "a" is an error.
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 2; i < fields.size(); ++i) {
    const std::string_view f = fields[i];
    const auto colon = f.find(':');
    // Refusing a colon in first place keeps the key from being empty, which the front() call
    // further down relies on.
    if (colon == std::string_view::npos || colon == 0)
      return engine::Fail("'" + std::string(f) + "' is not target:source");
    std::string_view key = f.substr(0, colon);
    const std::string_view value = f.substr(colon + 1);
    // The platform is not a bind, so it is kept apart and Text() writes it last. If the field
    // comes twice, the later value stays.
    if (key == "platform") {
      line.platform = std::string(value);
      continue;
    }
    if (IsOptionField(key)) continue;
    // A half-axis target ("+leftx") names the axis it moves.
    std::string_view bare = key;
    if (bare.front() == '+' || bare.front() == '-') bare.remove_prefix(1);
    if (!Targets().count(bare)) return engine::Fail("'" + std::string(key) + "' is no pad button or axis");
    // Source() only checks the form here. The bind stores the value as written, so a sign or "~"
    // survives to Text().
    if (!Source(value))
      return engine::Fail("'" + std::string(value) + "' for " + std::string(key) +
                          " is no button, axis or hat");
    if (!seen.insert(std::string(key)).second) return engine::Fail(std::string(key) + " is bound twice");
    line.binds.emplace_back(std::string(key), std::string(value));
  }
  // The field count alone does not prove this: "GUID,name,platform:Linux" has three fields and
  // still binds nothing.
  if (line.binds.empty()) return engine::Fail("it binds no button or axis");
  return line;
}

// The result has three shapes: no lines and no message for a missing file, lines without a message
// for a good one, and a message without lines for a damaged or unreadable one.
MappingFileContents ReadMappingFile(const std::filesystem::path& file) {
  MappingFileContents out;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return out;
  std::ifstream in(file, std::ios::binary);
  // A file that exists but cannot be opened is left where it is, since nothing is known to be
  // wrong with its contents.
  if (!in) {
    out.message = "pad: cannot read the mapping file '" + file.string() +
                  "'; the pads SDL knows still work; check the file's permissions";
    return out;
  }
  std::string text;
  int number = 0;
  std::optional<std::string> damage;
  while (std::getline(in, text)) {
    ++number;
    // This comes before the parsing because the parser's errors quote the field they refuse, and
    // raw bytes would end up in the message.
    if (text.find('\0') != std::string::npos) {
      damage = "line " + std::to_string(number) + " holds binary data";
      break;
    }
    // isspace also covers '\r', so an empty line with a Windows line end becomes empty here and is
    // passed over like a comment.
    std::string_view view(text);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front()))) view.remove_prefix(1);
    if (view.empty() || view.front() == '#') continue;
    auto line = ParseMappingLine(view);
    if (!line) {
      damage = "line " + std::to_string(number) + ": " + line.error().message;
      break;
    }
    out.lines.push_back(std::move(*line));
  }
  if (!damage) return out;
  // Good lines read before the damaged one are dropped too, so a file is used whole or not at all.
  out.lines.clear();
  std::filesystem::path aside = file;
  aside += kDamagedSuffix;
  // A rename can replace an existing file, so a free name is looked for first: ".damaged", then
  // ".damaged-2", ".damaged-3" and so on. The limit on n keeps the loop finite.
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = file;
    aside += std::string(kDamagedSuffix) + "-" + std::to_string(n);
  }
  // The rename sets ec anew and clears it on success, so the message below can choose its wording
  // by it.
  std::filesystem::rename(file, aside, ec);
  out.message = "pad: the mapping file '" + file.string() + "' is damaged (" + *damage + "); " +
                (ec ? "it could not be moved aside (" + ec.message() + ") and is not used"
                    : "it was moved to '" + aside.string() + "' and none of it is used") +
                "; map your pads again in the pad tester";
  return out;
}

// The heading starts with '#', so ReadMappingFile passes over it when the file is read back.
engine::Result<> WriteMappingFile(const std::filesystem::path& file, const std::vector<MappingLine>& lines) {
  std::string text = "# padshelf: your own pad mappings, written by the pad tester\n";
  for (const MappingLine& line : lines) text += line.Text() + "\n";
  std::error_code ec;
  // A failure here is not reported on its own, because the write that follows fails as well and
  // gives the error.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (auto written = engine::WriteFileAtomically(file, text, 0644); !written) {
    return engine::Fail("pad: cannot write the mapping file '" + file.string() +
                        "': " + written.error().Describe() + "; check that the data folder takes writes");
  }
  return {};
}

// Lines for other pads keep their order and the new one goes last. A damaged file yields no lines,
// so the file written then holds this line alone.
engine::Result<> StoreMapping(const std::filesystem::path& file, const MappingLine& line) {
  MappingFileContents now = ReadMappingFile(file);
  // The comparison is exact, so the line passed in must carry its GUID in the same lower case that
  // the parser produces.
  std::erase_if(now.lines, [&](const MappingLine& l) { return l.guid == line.guid; });
  now.lines.push_back(line);
  return WriteMappingFile(file, now.lines);
}

engine::Result<bool> RemoveMapping(const std::filesystem::path& file, const std::string& guid) {
  MappingFileContents now = ReadMappingFile(file);
  const std::size_t before = now.lines.size();
  std::erase_if(now.lines, [&](const MappingLine& l) { return l.guid == guid; });
  // An unchanged count means that no line had this GUID, and the file is then not rewritten.
  if (now.lines.size() == before) return false;
  TRY_VOID(WriteMappingFile(file, now.lines));
  return true;
}

// ---- guided mapping ----

const std::vector<MappingStep>& MappingSteps() {
  // The order here is the order of the prompts, and step_ indexes it. Each target must also be in
  // Targets(), or the stored line would be refused when read back. The triggers come before the
  // sticks, so their axes are already taken when the sticks are asked for.
  static const std::vector<MappingStep> steps = {
      {"a", "Press A (the bottom face button)", false},
      {"b", "Press B (the right face button)", false},
      {"x", "Press X (the left face button)", false},
      {"y", "Press Y (the top face button)", false},
      {"back", "Press Back (Select)", false},
      {"start", "Press Start", false},
      {"guide", "Press the Guide button", false},
      {"leftshoulder", "Press the left shoulder button", false},
      {"rightshoulder", "Press the right shoulder button", false},
      {"lefttrigger", "Pull the left trigger", false},
      {"righttrigger", "Pull the right trigger", false},
      {"dpup", "Press up on the D-pad", false},
      {"dpdown", "Press down on the D-pad", false},
      {"dpleft", "Press left on the D-pad", false},
      {"dpright", "Press right on the D-pad", false},
      {"leftstick", "Press the left stick in", false},
      {"rightstick", "Press the right stick in", false},
      {"leftx", "Move the left stick left", true},
      {"lefty", "Move the left stick up", true},
      {"rightx", "Move the right stick left", true},
      {"righty", "Move the right stick up", true},
  };
  return steps;
}

// The rest state is copied and stays the baseline for the whole mapping, so the pad should be
// untouched when it is taken.
GuidedMapping::GuidedMapping(std::string guid, std::string name, const JoystickState& rest) : rest_(rest) {
  line_.guid = std::move(guid);
  line_.name = name.empty() ? "Unnamed pad" : std::move(name);
  // Commas would end the name field.
  std::replace(line_.name.begin(), line_.name.end(), ',', ' ');
  line_.platform = "Linux";
}

// An input beyond the rest state's lists counts as released or centred. A button held from the
// start does not block the return to rest. For a trigger resting at -32768, a value of -20000
// still counts as rest, as it is 12768 away.
bool GuidedMapping::AtRest(const JoystickState& now) const {
  for (std::size_t i = 0; i < now.buttons.size(); ++i)
    if (now.buttons[i] && !(i < rest_.buttons.size() && rest_.buttons[i])) return false;
  for (std::size_t i = 0; i < now.hats.size(); ++i)
    if (now.hats[i] != (i < rest_.hats.size() ? rest_.hats[i] : 0)) return false;
  for (std::size_t i = 0; i < now.axes.size(); ++i)
    if (std::abs(now.axes[i] - (i < rest_.axes.size() ? rest_.axes[i] : 0)) >= kHalf) return false;
  return true;
}

// Sources are compared without sign and "~", so once "+a2" is bound, "a2", "-a2" and "a2~" count
// as used too. Hat sources keep their bit, so "h0.1" leaves "h0.4" free.
bool GuidedMapping::Used(const std::string& source) const {
  auto base = [](std::string s) {
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.erase(0, 1);
    if (!s.empty() && s.back() == '~') s.pop_back();
    return s;
  };
  return std::any_of(line_.binds.begin(), line_.binds.end(),
                     [&](const auto& b) { return base(b.second) == base(source); });
}

// A step must still be open, as step_ indexes the list without a check. The target is read before
// step_ moves on.
void GuidedMapping::Take(std::string source) {
  line_.binds.emplace_back(MappingSteps()[step_].target, std::move(source));
  ++step_;
  waitRelease_ = true;
}

// At most one step is taken per call, because each branch ends with its Take(). Buttons are tried
// first, then hats, then axes, so a trigger that reports both a button and an axis is bound to its
// button.
void GuidedMapping::Feed(const JoystickState& now) {
  if (done()) return;
  if (waitRelease_) {
    // One press lasts many frames and may move several inputs. Without this wait, a trigger that
    // reports a button and an axis could fill two steps with one pull.
    if (!AtRest(now)) return;
    waitRelease_ = false;
  }
  const bool stick = MappingSteps()[step_].stick;
  if (!stick) {
    for (std::size_t i = 0; i < now.buttons.size(); ++i) {
      if (!now.buttons[i] || (i < rest_.buttons.size() && rest_.buttons[i])) continue;
      std::string source = std::string("b").append(std::to_string(i));
      if (!Used(source)) return Take(source);
    }
    for (std::size_t i = 0; i < now.hats.size(); ++i) {
      // This keeps the directions that are on now but were off at rest. From 0 to 3 both bits 1
      // and 2 are new, and the lower one is tried first.
      const int changed = now.hats[i] & ~(i < rest_.hats.size() ? rest_.hats[i] : 0);
      for (int bit : {1, 2, 4, 8}) {
        if (!(changed & bit)) continue;
        std::string source =
            std::string("h").append(std::to_string(i)).append(".").append(std::to_string(bit));
        if (!Used(source)) return Take(source);
      }
    }
  }
  // The axis that moved furthest from its rest.
  int best = -1, bestMove = 0;
  for (std::size_t i = 0; i < now.axes.size(); ++i) {
    const int from = i < rest_.axes.size() ? rest_.axes[i] : 0;
    const int move = now.axes[i] - from;
    // The move must reach kHalf and beat the best so far; a tie keeps the lower index. If a0 moved
    // by 20000 and a1 by -30000, a1 wins.
    if (std::abs(move) < kHalf || std::abs(move) <= std::abs(bestMove)) continue;
    if (Used(std::string("a").append(std::to_string(i)))) continue;
    best = static_cast<int>(i);
    bestMove = move;
  }
  if (best < 0) return;
  const std::string axis = std::string("a").append(std::to_string(best));
  const int from =
      best < static_cast<int>(rest_.axes.size()) ? rest_.axes[static_cast<std::size_t>(best)] : 0;
  // With the stick pushed left, a0 going to -32000 gives "a0". If it goes to +32000 instead, the
  // axis runs the other way and "a0~" inverts it.
  if (stick) {
    // Left and up are the negative ends of SDL's axes.
    Take(bestMove < 0 ? axis : axis + "~");
  } else if (from <= -kHalf) {
    Take(axis);  // a trigger that rests at one end uses the whole axis
  } else {
    // An axis resting near its centre gives only the half it moved into: from 0 to 32767 becomes
    // "+a2", from 0 to -32768 becomes "-a2".
    Take((bestMove > 0 ? "+" : "-") + axis);
  }
}

// Nothing is bound. The wait for rest also applies here, so an input still held from the skipped
// step is not taken for the next one.
void GuidedMapping::Skip() {
  if (done()) return;
  ++step_;
  waitRelease_ = true;
}

// The line is returned as a copy, so it outlives this object. Skipped steps simply have no bind in
// it.
engine::Result<MappingLine> GuidedMapping::Line() const {
  if (line_.binds.empty())
    return engine::Fail(
        "pad: every step was skipped, so nothing was mapped; map the pad again and press its buttons");
  return line_;
}

}  // namespace desktop
