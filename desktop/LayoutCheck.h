// The layout check (`padshelf --check-layout`): drives the app through every screen and pop-up a user
// can reach and reports the labels that do not fit, overlap or leave the screen, and the buttons the
// pad's focus cannot reach. main.cpp runs it; tests check the label and focus checks on small scenes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "desktop/LabelLayout.h"
#include "desktop/Options.h"
#include "desktop/TextLayout.h"

namespace engine {
class World;
}

namespace desktop {

class Input;

enum class LayoutProblem : std::uint8_t {
  Overflow,      // the text does not fit its box
  CutOff,        // lines were dropped below the box
  WordBreak,     // a line ends inside a word
  BelowMinimum,  // drawn below the smallest readable size
  Overlap,       // crosses another shown label or a control
  OffScreen,     // part of the text lies outside the screen
  Unreachable,   // a button the pad's focus cannot reach
  Walk,          // a step of the walk could not be taken
};
inline constexpr int kLayoutProblemCount = 8;
const char* ProblemName(LayoutProblem problem);

struct LayoutFinding {
  LayoutProblem problem = LayoutProblem::Overflow;
  std::string path;    // the object's path, or the walk's step
  std::string detail;  // "text overflows its box: ..."
};

// "layout: Greek: /Canvas/...: text overflows its box: ... [menu]"
std::string FindingLine(const std::string& language, const LayoutFinding& finding, const std::string& state);

struct LayoutCheckSettings {
  LabelFitSettings fit;     // the renderer's: what it is allowed to shrink to is the minimum checked
  int slack = 1;            // pixels of overlap or spill that do not count
  float buttonPadding = 3;  // reference pixels a button's text keeps from the button's edges
  // The top of what a bar at the screen's foot covers (world units, y up; the help bar's coveredFoot),
  // 0 for none. A scroll view's content under it is out of sight, as content scrolled past the
  // viewport is: the input scrolls the focus clear of the bar. Fixed labels and controls there are not.
  float coveredFoot = 0;
  // The roots of the notices shown over a screen for a few seconds (toasts): what one covers is hidden
  // for that time, not run into. Their own labels are checked as any other.
  std::vector<std::string> notices = {"/ShareToast", "/LinkToast"};
};

// The code point index where a line of `layout` starts inside a word by ICU's word boundaries; none
// when every line starts at one.
// NOTE: this is the one place that says whether a word was cut; when TextLayout reports it in
// LayoutResult itself, read that here.
std::optional<std::size_t> BreakInsideWord(const LayoutResult& layout);

// The shown labels of the world as it stands, laid out as the renderer lays them out (the same
// requests, `layout` with the real fonts) in `language`.
std::vector<LayoutFinding> CheckLabels(engine::World& world, TextLayout& layout, const std::string& language,
                                       const LayoutCheckSettings& settings = {});

// The shown buttons a press can reach that the focus cannot reach by moving from where a screen
// starts it, through `input`'s own focus moves. Moves the focus, and the scroll views with it.
std::vector<LayoutFinding> CheckFocus(engine::World& world, Input& input);

// One state of the walk: the automation script lines that reach it from the state before, then what
// the step does to the world itself (a notice that would otherwise need an outside program).
struct WalkStep {
  const char* name;
  const char* script;
  void (*act)(engine::World&) = nullptr;
};
// The walk from a first start online through every screen; then two more first starts: offline, and
// with a configuration whose gamepad video list is empty.
std::span<const WalkStep> LayoutWalk();
std::span<const WalkStep> OfflineFirstStartWalk();
std::span<const WalkStep> EmptyVideoListWalk();

// The whole check in each language `options.checkLayout` names: one line per finding on `out`, then a
// summary. The exit status: 1 on any finding or a start that failed, 0 when clean.
int RunLayoutCheck(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace desktop
