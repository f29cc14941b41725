// The layout check: labels measured with the renderer's requests, the focus moved with Input's own
// moves, and the walk through the app by automation script lines run on the headless runner.
#include "desktop/LayoutCheck.h"

#include <SDL.h>
#include <unicode/ubrk.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <unordered_set>

#include "desktop/AdDialogs.h"
#include "desktop/App.h"
#include "desktop/HelpBar.h"
#include "desktop/Input.h"
#include "desktop/LinkToast.h"
#include "desktop/Renderer.h"
#include "desktop/ShareToast.h"
#include "engine/AutomationScript.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runner.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextDisplay.h"
#include "localisation/Languages.h"
#include "platform/DesktopDevice.h"
#include "platform/UrlResolve.h"

namespace desktop {
namespace {

// Plays scripted walks through the app on a headless runner and reports labels that are drawn
// badly and buttons the pad's focus can't reach. RunLayoutCheck takes the languages in turn;
// WalkPartOf starts a fresh app for a part of the walk, runs its steps and calls CheckLabels and
// CheckFocus in the states it reaches. CheckLabels drives a SceneWalker, whose passes must run in
// order: Visit collects and measures, KeepShown drops what is hidden, FindOverlaps compares what
// is left. Findings already seen in the same language are dropped, and the rest are printed and
// counted.
constexpr std::array<const char*, kLayoutProblemCount> kProblemNames = {
    "overflow", "cut off", "word break", "below minimum", "overlap", "off screen", "unreachable", "walk"};

// Rounds the edges, not the size, so rectangles that share an edge still share it in whole pixels.
// With x 0.4 and w 10.2 the edges are 0 and 11, so the width is 11, where rounding the width alone
// would give 10.
SDL_Rect Round(const SDL_FRect& r) {
  const int x = static_cast<int>(std::lround(r.x));
  const int y = static_cast<int>(std::lround(r.y));
  return SDL_Rect{x, y, static_cast<int>(std::lround(r.x + r.w)) - x,
                  static_cast<int>(std::lround(r.y + r.h)) - y};
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Rectangles that don't meet give a zero width or height, not a negative one: spans 0 to 10 and 20
// to 30 come to 10 - 20, raised to 0. Empty then tells that nothing is shared.
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Whether `inner` lies inside `outer`, give or take `slack` pixels on each side.
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer, int slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h) + " px"; }

// The text as the message shows it: on one line, and at most 40 code points.
std::string Quoted(const std::u32string& text) {
  std::u32string shown;
  for (char32_t c : text) shown.push_back(c == U'\n' || c == U'\r' ? U' ' : c);
  // 40 code points are shown as they are; 41 become the first 39 and the ellipsis, which is 40
  // again.
  if (shown.size() > 40) shown = shown.substr(0, 39) + U"…";
  return std::string("\"").append(EncodeUtf8(shown)).append("\"");
}

// Halves towards minus infinity, where plain integer division goes towards zero: -3 gives -2, not
// -1. Measure needs this for text taller than its box, whose middle offset is negative.
int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// Starts at the parent, so an object is not its own ancestor. Callers that mean "this object or
// one below it" have to compare the object itself as well, as NoticeOf does.
bool IsAncestor(const engine::GameObject& maybe, const engine::GameObject& of) {
  for (const engine::GameObject* p = of.parent(); p; p = p->parent())
    if (p == &maybe) return true;
  return false;
}

// What one walk of the shown tree finds, in drawing order.
struct ShownLabel {
  const engine::GameObject* object = nullptr;
  std::size_t order = 0;
  SDL_Rect ink{};    // the visible part of the text, screen pixels, y down
  SDL_Rect whole{};  // all of it, clipped or not
  // Kept with the label and not in one common list, so that when KeepShown drops a hidden label
  // its findings go with it.
  std::vector<LayoutFinding> findings;
};

// A button that can be pressed and shows at least in part. Other text is held against the visible
// part, the button's own text against the whole.
struct ShownControl {
  const engine::GameObject* object = nullptr;
  std::size_t order = 0;
  SDL_Rect rect{};   // the visible part
  SDL_Rect whole{};  // all of it
};

struct ShownImage {
  const engine::GameObject* object = nullptr;
  std::size_t order = 0;
  SDL_Rect rect{};  // the visible part
  // Set at full alpha. KeepShown lets nothing but opaque pictures cover a label or button;
  // see-through ones still count as backdrops and as pictures that text may cross.
  bool opaque = false;
};

// The state of one check of one screen. CheckLabels fills the fields by position, so a field that
// is added or moved has to be changed there too. The references must outlive the walker.
struct SceneWalker {
  engine::World& world;
  TextLayout& layout;
  const std::string& language;
  const LayoutCheckSettings& settings;
  View view;
  SDL_Rect screen{};
  SDL_Rect aboveFoot{};  // the screen above the covered foot
  // Raised before use, so the first object that shows gets 1. That leaves 0 free to mean "none"
  // for layerStart here and for the backdrop in FindOverlaps.
  std::size_t order = 0;
  std::size_t layerStart = 0;  // the last object whose picture covers the whole screen starts the top layer
  std::vector<ShownLabel> labels;
  std::vector<ShownControl> controls;
  std::vector<ShownImage> pictures;
  std::vector<const engine::GameObject*> notices;

  // The notice `o` is part of, or none.
  const engine::GameObject* NoticeOf(const engine::GameObject& o) const {
    // A notice counts as part of itself, so a picture sitting on the notice's root object is found
    // too.
    for (const engine::GameObject* n : notices)
      if (&o == n || IsAncestor(*n, o)) return n;
    return nullptr;
  }

  // Walks depth first, an object before its children, which makes the order numbers rise in
  // drawing order. The clip is passed by value: what one object cuts off holds for its own subtree
  // and not for its siblings.
  void Visit(const engine::GameObject& o, std::optional<SDL_Rect> clip) {
    if (!o.activeInHierarchy() || o.isMarkedForDestroy()) return;
    // A rectangle that isn't finite can't be rounded to pixels, so the object is left out together
    // with its children.
    const SDL_FRect dst = view.Map(o.rect().worldRect());
    if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.w) || !std::isfinite(dst.h))
      return;
    const SDL_Rect box = Round(dst);
    // Clips are gathered in a loop of their own, before the contents are looked at, so an object's
    // clip holds for its own label or picture whatever the order of its components. Nested clips
    // can only get smaller. A scroll view is also cut at the covered foot, since its entries can
    // be scrolled up from under it.
    for (const auto& c : o.components()) {
      if (c->enabled() && engine::IsClipping(*c)) clip = clip ? Intersection(*clip, box) : box;
      if (c->enabled() && dynamic_cast<const engine::ScrollRect*>(c.get()))
        clip = clip ? Intersection(*clip, aboveFoot) : aboveFoot;
    }
    if (clip && Empty(*clip)) return;  // nothing below shows
    // One number for the whole object: a label and a picture on the same object share it, and the
    // comparisons of order further down rely on that.
    const std::size_t at = ++order;
    const SDL_Rect visible = clip ? Intersection(box, *clip) : box;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      const engine::Component* component = c.get();
      if (const auto* label = dynamic_cast<const engine::TextDisplay*>(component)) {
        // Empty or fully transparent text draws nothing, so it is not measured. The clip goes
        // along separately, because Measure needs the uncut box for the layout.
        if (!label->text.empty() && label->color.a > 0) Measure(o, at, *label, box, clip);
      } else if (const auto* button = dynamic_cast<const engine::Button*>(component)) {
        if (button->CanPress() && !Empty(visible)) controls.push_back({&o, at, visible, box});
      } else if (const auto* image = dynamic_cast<const engine::Image*>(component)) {
        Picture(o, at, image->color.a, visible);
      } else if (const auto* raw = dynamic_cast<const engine::RawImage*>(component)) {
        Picture(o, at, raw->color.a, visible);
      }
    }
    for (const engine::GameObject* child : o.children()) Visit(*child, clip);
  }

  void Picture(const engine::GameObject& o, std::size_t at, float alpha, const SDL_Rect& visible) {
    if (alpha <= 0 || Empty(visible)) return;
    // Any picture that isn't fully transparent will do here, so the dimmed sheet behind a dialog
    // also starts a new layer and takes the screen below it out of the check. Order numbers rise
    // during the walk, so the last such picture wins.
    if (Inside(screen, visible, settings.slack)) layerStart = at;
    pictures.push_back({&o, at, visible, alpha >= 1});
  }

  // Lays the label out, works out where its ink falls on the screen and notes what is wrong with
  // this label alone. Clashes with other objects have to wait for FindOverlaps, when the whole
  // screen is known.
  void Measure(const engine::GameObject& o, std::size_t at, const engine::TextDisplay& label,
               const SDL_Rect& box, const std::optional<SDL_Rect>& clip) {
    // Two factors lead from the label's sizes to screen pixels: the canvas scale, then the view's.
    // The box was mapped to the screen already, so it goes into the request unscaled.
    const float scale = world.canvasScale() * view.scale;
    const LayoutRequest request = RequestForLabel(label, box.w, box.h, scale, language, settings.fit);
    const std::shared_ptr<const LayoutResult> shared = layout.Layout(request);
    const LayoutResult& result = *shared;
    if (result.lines.empty()) {
      // Not one line fits the box's height: nothing is drawn at all.
      if (result.truncated && !Empty(clip ? Intersection(box, *clip) : box)) {
        // With no line there is no ink to measure, so the box stands in for it. The label can then
        // still be dropped by KeepShown if something covers it.
        ShownLabel shown{&o, at, box, box, {}};
        shown.findings.push_back({LayoutProblem::CutOff, world.PathOf(o),
                                  "text is cut off below its box: " + Quoted(result.codePoints) +
                                      " shows no line in a " + Size(box.w, box.h) + " box at " +
                                      std::to_string(result.size) + " px"});
        labels.push_back(std::move(shown));
      }
      return;
    }
    // The ink's width spans from the leftmost line start to the rightmost line end, as aligned
    // lines may begin at different places. Lines at x 10 with width 80 and x 30 with width 40 give
    // 10 to 90.
    int left = result.lines.front().x, right = left;
    for (const LayoutLine& line : result.lines) {
      left = std::min(left, line.x);
      right = std::max(right, line.x + line.width);
    }
    // Repeats the vertical alignment for the block of lines. Text taller than its box gets a
    // negative top unless it is aligned to the upper edge: height 50 in a box of 40 starts at -5
    // when centred and at -10 when set to the bottom.
    const int top = request.vAlign == VAlign::Upper    ? 0
                    : request.vAlign == VAlign::Middle ? FloorHalf(box.h - result.height)
                                                       : box.h - result.height;
    const SDL_Rect ink{box.x + left, box.y + top, right - left, result.height};
    const SDL_Rect visible = clip ? Intersection(ink, *clip) : ink;
    if (Empty(visible)) return;  // scrolled or clipped out of sight
    // Both the visible part and the full ink are kept: covering, crossing and screen edges are
    // judged by what shows, the padding inside a button by the whole text.
    ShownLabel shown{&o, at, visible, ink, {}};
    auto add = [&](LayoutProblem problem, std::string detail) {
      shown.findings.push_back({problem, world.PathOf(o), std::move(detail)});
    };
    const std::string text = Quoted(result.codePoints);
    const std::string size = " at " + std::to_string(result.size) + " px";

    // Cut off and overflow exclude each other, so a label gets one of the two. The tests after
    // them are independent and may add further findings to the same label.
    if (result.truncated) {
      add(LayoutProblem::CutOff, "text is cut off below its box: " + text + " shows " +
                                     std::to_string(result.lines.size()) +
                                     (result.lines.size() == 1 ? " line" : " lines") + " in a " +
                                     Size(box.w, box.h) + " box" + size);
    } else if (!result.fits || !Inside(ink, box, settings.slack)) {
      add(LayoutProblem::Overflow, "text overflows its box: " + text + " is " + Size(ink.w, ink.h) +
                                       " in a " + Size(box.w, box.h) + " box" + size);
    }
    // Shows up to 12 code points on each side of the break with a bar between them. A break at 20
    // quotes 8 to 32, at most 25 characters with the bar, so Quoted doesn't shorten it and the bar
    // stays in sight.
    if (auto cut = BreakInsideWord(result)) {
      const std::u32string& cps = result.codePoints;
      const std::size_t from = *cut >= 12 ? *cut - 12 : 0;
      const std::u32string around = cps.substr(from, *cut - from) + U"|" +
                                    cps.substr(*cut, std::min<std::size_t>(12, cps.size() - *cut));
      add(LayoutProblem::WordBreak, "text breaks inside a word: " + Quoted(around));
    }
    // The floor raises a smaller size, so a scene value below it is found rather than silently raised.
    const int asked = label.bestFit ? label.minSize : label.fontSize;
    if (asked < settings.fit.minimumSize) {
      add(LayoutProblem::BelowMinimum, "text asks for " + std::to_string(asked) + " px, below the " +
                                           std::to_string(settings.fit.minimumSize) + " px minimum: " + text);
    }
    // This second test is in screen pixels and looks at the size the layout really chose. At scale
    // 1.5 a minimum of 14 means 21 px here.
    const int minimum = ScaledSize(settings.fit.minimumSize, scale);
    if (result.size < minimum) {
      add(LayoutProblem::BelowMinimum, "text is drawn below the " + std::to_string(settings.fit.minimumSize) +
                                           " px minimum: " + text + size + " (" + std::to_string(minimum) +
                                           " px here)");
    }
    // Tests the clipped part, so list entries that a scroll view hides beyond the screen's edge
    // are not reported.
    if (!Inside(visible, screen, settings.slack)) {
      add(LayoutProblem::OffScreen,
          "text lies outside the screen: " + text + " spans " + std::to_string(visible.x) + "," +
              std::to_string(visible.y) + " to " + std::to_string(visible.x + visible.w) + "," +
              std::to_string(visible.y + visible.h) + " of a " + Size(screen.w, screen.h) + " screen");
    }
    labels.push_back(std::move(shown));
  }

  // What the user sees: labels and buttons of the top layer that no opaque picture drawn later covers.
  void KeepShown() {
    // The picture must come strictly later, so one on the label's own object doesn't hide it. It
    // must also cover the rectangle alone and with no slack: two pictures that hide half each
    // don't count.
    auto covered = [&](std::size_t at, const SDL_Rect& r) {
      return std::any_of(pictures.begin(), pictures.end(), [&](const ShownImage& i) {
        return i.opaque && i.order > at && Inside(r, i.rect, 0);
      });
    };
    // Labels are tested by their visible ink, not their box, so a picture that covers the letters
    // but not the empty rest of the box is enough to drop them.
    std::erase_if(labels,
                  [&](const ShownLabel& l) { return l.order < layerStart || covered(l.order, l.ink); });
    std::erase_if(controls,
                  [&](const ShownControl& c) { return c.order < layerStart || covered(c.order, c.rect); });
    // The full-screen picture that starts the layer goes as well. It lies beneath what is kept, so
    // it could add nothing as a backdrop or as a crossing.
    std::erase_if(pictures, [&](const ShownImage& i) { return i.order <= layerStart; });
  }

  // Compares the remaining labels with earlier labels, with pictures and with buttons. It relies
  // on the lists still being in drawing order, which erase_if keeps.
  void FindOverlaps() {
    auto crosses = [this](const SDL_Rect& a, const SDL_Rect& b) {
      const SDL_Rect both = Intersection(a, b);
      // The shared area must be more than the slack in both directions, so boxes that merely touch
      // or graze along one edge pass. With a slack of 1, a strip 100 wide and 1 high is no
      // crossing.
      return both.w > settings.slack && both.h > settings.slack;
    };
    // The padding setting is in reference units and is scaled like the label sizes, so it keeps
    // its proportion to the button at other screen sizes.
    const int padding =
        static_cast<int>(std::lround(settings.buttonPadding * world.canvasScale() * view.scale));
    for (std::size_t j = 0; j < labels.size(); ++j) {
      ShownLabel& b = labels[j];
      // What is drawn before the label's own backdrop (the last picture under the whole text, a panel
      // or a button) lies behind that backdrop.
      std::size_t backdrop = 0;
      // Takes the latest picture that lies under the whole text, one on the label's own object
      // included. For a label at 12 on a panel at 10, a text at 5 is behind the panel and isn't
      // compared.
      for (const ShownImage& p : pictures)
        if (p.order <= b.order && Inside(b.ink, p.rect, settings.slack))
          backdrop = std::max(backdrop, p.order);
      // Looks at earlier labels only, so a pair is reported once, on the label drawn later. Two
      // labels on one object are not held against each other.
      for (std::size_t i = 0; i < j; ++i) {
        const ShownLabel& a = labels[i];
        if (a.object == b.object || a.order < backdrop || !crosses(a.ink, b.ink)) continue;
        b.findings.push_back({LayoutProblem::Overlap, world.PathOf(*b.object),
                              "text overlaps the text of " + world.PathOf(*a.object)});
      }
      // Pictures drawn after the label are looked at too, since one may hide half a word. A
      // picture of a parent object is skipped, being the ground the text sits on, and so is one
      // that holds the whole text.
      for (const ShownImage& p : pictures) {
        // A picture across part of the text (a badge) hides that part or is hidden by it.
        if (p.order < backdrop || p.object == b.object || IsAncestor(*p.object, *b.object) ||
            !crosses(b.ink, p.rect) || Inside(b.ink, p.rect, settings.slack))
          continue;
        // The exception is for pictures of a notice the label doesn't belong to. Inside one
        // notice, text that crosses a picture is still reported.
        if (const engine::GameObject* notice = NoticeOf(*p.object); notice && notice != NoticeOf(*b.object))
          continue;  // a toast over the screen hides what it covers for a moment
        b.findings.push_back({LayoutProblem::Overlap, world.PathOf(*b.object),
                              "text crosses the picture " + world.PathOf(*p.object)});
      }
      // A label inside a control's area (a card's caption, a backdrop's text) belongs there; one that
      // crosses the control's edge runs into it.
      for (const ShownControl& c : controls) {
        // A label below a button in the tree is held to the inner edge of that button and then
        // skips the crossing test, which is meant for buttons it doesn't belong to.
        if (IsAncestor(*c.object, *b.object)) {
          // Whole rectangles: a list entry cut by its scroll view's edge is not at fault.
          const SDL_Rect inner{c.whole.x + padding, c.whole.y + padding, c.whole.w - 2 * padding,
                               c.whole.h - 2 * padding};
          if (!Inside(b.whole, inner, 0)) {
            // One finding with two wordings: text still within the button's full area touches the
            // edge, text beyond it spills out.
            b.findings.push_back(
                {LayoutProblem::Overflow, world.PathOf(*b.object),
                 std::string(Inside(b.whole, c.whole, 0) ? "text touches the edge of its button "
                                                         : "text spills out of its button ") +
                     world.PathOf(*c.object)});
          }
          continue;
        }
        // Buttons behind the label's backdrop don't count, and neither does a button that is the
        // label's own object or lies below it in the tree.
        if (c.order < backdrop || c.object == b.object || IsAncestor(*c.object, *b.object) ||
            IsAncestor(*b.object, *c.object))
          continue;
        // Wholly inside or wholly outside is fine; what is reported is text that lies across the
        // button's edge.
        if (!crosses(b.ink, c.rect) || Inside(b.ink, c.rect, settings.slack)) continue;
        b.findings.push_back({LayoutProblem::Overlap, world.PathOf(*b.object),
                              "text runs into the button " + world.PathOf(*c.object)});
      }
    }
  }
};

// ICU reports boundaries as UTF-16 offsets, while layout lines count code points. The table maps
// one to the other: for a letter, an emoji and a letter it holds 0, 1, 1, 2, 3. Entries are
// appended, so the caller must pass an empty vector.
std::u16string Utf16Of(const std::u32string& text, std::vector<std::size_t>& codePointAt) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    codePointAt.push_back(i);
    if (c >= 0x10000) {
      // Code points from 0x10000 up take two units. 0x1F600 less 0x10000 is 0xF600, whose upper
      // bits give 0xD83D and whose lower ten give 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      codePointAt.push_back(i);
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  // The extra entry is for the boundary at the end of the text, whose offset equals the length;
  // without it that lookup would read past the table.
  codePointAt.push_back(text.size());
  return out;
}

// Lets a unique_ptr close the ICU iterator on whichever path BreakInsideWord returns.
struct BreakIteratorCloser {
  void operator()(UBreakIterator* b) const { ubrk_close(b); }
};

// Needs options.checkLayout to be set, as it is read without a test. The choice falls through in
// order: "all" gives the full list, another non-empty value is taken as a language name as it
// stands, then the language option, then the system's language.
std::vector<std::string> LanguagesOf(const Options& options) {
  const std::string& which = *options.checkLayout;
  if (which == "all")
    return {padshelf::localisation::kLanguageNames.begin(), padshelf::localisation::kLanguageNames.end()};
  if (!which.empty()) return {which};
  if (!options.language.empty()) return {options.language};
  return {platform::DesktopDevice(platform::DesktopDeviceSettings::FromEnvironment()).SystemLanguage()};
}

// A data folder of its own for one language's walk, which starts as a first run and is removed after.
struct ScratchFolder {
  std::filesystem::path path;
  explicit ScratchFolder(const std::string& language) {
    // The process id keeps two checks running at once apart, and the caller's name keeps apart the
    // parts of one walk. Remains of an earlier process with the same id are removed first, but the
    // folder itself is not created here.
    path = std::filesystem::temp_directory_path() /
           ("padshelf-layout-" + std::to_string(::getpid()) + "-" + language);
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ~ScratchFolder() {
    // The error_code form reports a failure without throwing, which matters in a destructor, where
    // an exception would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // A copy would delete the same folder a second time, possibly while the other object's app still
  // uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

struct LanguageRun {
  std::vector<std::pair<LayoutFinding, std::string>> findings;  // with the state each was found in
  // Shared by the parts of one language: one part that can't start sets it to false, and nothing
  // sets it back.
  bool started = true;
};

// A toast or panel that isn't in the scene is passed over, so this can be called after any step.
void HideToasts(engine::World& world) {
  if (engine::GameObject* o = world.FindPath("/ShareToast"))
    if (auto* toast = o->GetComponent<ShareToast>()) toast->Hide();
  if (engine::GameObject* o = world.FindPath("/LinkToast"))
    if (auto* toast = o->GetComponent<LinkToast>()) toast->Hide();
}

// A run of the app from a first start, through one walk.
struct WalkPart {
  const char* name;  // for its data folder
  std::span<const WalkStep> steps;
  // False forces the app offline. True leaves a choice made in the caller's options alone and
  // fills in online where there is none.
  bool online = true;
  bool withoutGamepadVideos = false;  // a copy of the sample configuration with no gamepad video
  bool consentByWalk = false;         // the consent dialog waits for the walk's press
};

// The values are given by position, in the order of WalkPart's fields. The spans point into static
// tables, so the parts may be copied and built again, as RunLayoutCheck does to count the states.
std::vector<WalkPart> WalkParts() {
  return {{"main", LayoutWalk(), true, false, true},
          {"offline", OfflineFirstStartWalk(), false, false, false},
          {"videos", EmptyVideoListWalk(), true, true, false}};
}

// `json` with the string value of `key` emptied; unchanged without that key.
std::string WithEmptyString(std::string json, const std::string& key) {
  // A plain text search, so it matches one way of writing it: the quoted key, a colon, one space
  // and the opening quote. The first match alone is changed.
  const std::string start = "\"" + key + "\": \"";
  std::size_t at = json.find(start);
  if (at == std::string::npos) return json;
  at += start.size();
  // Looks for the closing quote and steps over a backslash together with the character after it,
  // so an escaped quote doesn't end the value. For "a\"b" the whole value goes and an empty pair
  // of quotes is left. If the closing quote is missing, the text stays as it was.
  std::size_t end = at;
  while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
  if (end < json.size()) json.erase(at, end - at);
  return json;
}

// Runs one part from a first start: prepares the options and the data folder, creates the app,
// plays the steps and checks the state after each one it reaches. Findings go to `run`, while
// `seen` carries over between the parts.
void WalkPartOf(const Options& base, const std::string& language, const WalkPart& part, LanguageRun& run,
                std::set<std::pair<std::string, std::string>>& seen, std::ostream& err) {
  // Declared before the app so that it is destroyed after it: the folder must not be removed while
  // the app may still write there.
  ScratchFolder data(language + "-" + part.name);
  Options options = base;
  options.headless = true;
  options.language = language;
  options.dataDir = data.path;
  // The caller's script and check request are cleared from the copy, so this app is given neither
  // and is driven by the walk's steps.
  options.script.clear();
  options.checkLayout.reset();
  if (!part.online) options.online = false;
  if (!options.online.has_value()) options.online = true;
  // The size has to agree with the fallback in RunLayoutCheck's summary, which names the screen
  // size without asking the app.
  if (!options.size) options.size = ScreenSize{540, 960};
  if (part.withoutGamepadVideos) {
    if (!options.configUrl.empty()) return;  // only the bundled sample is known to have the list
    const std::filesystem::path sample = ResolvePaths(options).assets / "sample" / "config.json";
    std::ifstream in(sample, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    // ScratchFolder has only cleared the path, so the folder must be made before the copy can be
    // written into it.
    std::filesystem::create_directories(data.path, ec);
    const std::filesystem::path copy = data.path / "layout-config.json";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the app gets the link to it.
    std::ofstream(copy, std::ios::binary) << WithEmptyString(text, "listaVideosGamepad");
    options.configUrl = platform::FileLinkOf(copy);
  }
  auto app = App::Create(options);
  if (!app) {
    err << "layout: " << language << ": the app did not start: " << app.error().message << "\n";
    // Noted apart from the findings, so the check ends with a failure code even if the other parts
    // find nothing.
    run.started = false;
    return;
  }
  // The app's own layout object is used, so labels are measured with what its frames are laid out
  // with.
  TextLayout* layout = (*app)->FrameTextLayout();
  if (!layout) {
    err << "layout: " << language << ": the app has no headless frame to measure labels in\n";
    run.started = false;
    return;
  }
  engine::World& world = (*app)->world();
  // Has to happen before the first step runs, or the dialog could be answered before the walk gets
  // to check and press it.
  if (part.consentByWalk)
    if (engine::GameObject* overlay = world.FindPath("/AdOverlay"))
      if (auto* dialogs = overlay->GetComponent<AdDialogs>()) dialogs->answerConsentAutomatically = false;
  engine::RunnerSettings settings;
  settings.step = options.step;
  engine::Runner runner(world, **app, settings);
  // The steps share one world, so each continues from the state the last one left. A step that
  // fails doesn't end the loop: the later ones are still tried.
  for (const WalkStep& step : part.steps) {
    auto commands = engine::ParseScript(step.script, step.name);
    bool reached = commands.has_value();
    if (commands) {
      for (const engine::ScriptCommand& command : *commands) {
        if (auto done = runner.Execute(command); !done) {
          // The first command that fails is itself a finding, and the rest of the step's commands
          // are dropped, as they count on the ones before them.
          run.findings.push_back({{LayoutProblem::Walk, step.name,
                                   "the walk could not take '" + command.text + "': " + done.error().message},
                                  step.name});
          reached = false;
          break;
        }
      }
    }
    // Without this the labels of some other screen would be checked under this step's name.
    if (!reached) continue;
    // The act comes after the script, for states no script command brings up, such as the link
    // toasts. The layout is updated after it because it may have shown something new.
    if (step.act) step.act(world);
    world.UpdateLayout();
    LayoutCheckSettings check;
    // Asked again in every state, since the bar may cover a different height from one screen to
    // the next. Without a bar the setting keeps its default.
    if (engine::GameObject* help = world.FindPath("/HelpBar"))
      if (const auto* bar = help->GetComponent<HelpBar>()) check.coveredFoot = bar->coveredFoot();
    std::vector<LayoutFinding> found = CheckLabels(world, *layout, language, check);
    // The labels are checked first because CheckFocus moves the focus around. It leaves it where
    // its last move ended, so a step that uses keys shouldn't count on the place where the screen
    // put it.
    for (LayoutFinding& f : CheckFocus(world, (*app)->FocusInput())) found.push_back(std::move(f));
    for (LayoutFinding& f : found) {
      // The path and the detail together are the key, so one label can still have several
      // different findings. They are copied into the set before the finding is moved on, and the
      // first state that shows it is the one named.
      if (seen.emplace(f.path, f.detail).second) run.findings.push_back({std::move(f), step.name});
    }
    // A toast is checked in the state that shows it, not over the states after it.
    HideToasts(world);
  }
}

LanguageRun WalkLanguage(const Options& base, const std::string& language, std::ostream& err) {
  LanguageRun run;
  std::set<std::pair<std::string, std::string>> seen;  // a label found again in a later state is said once
  // The parts run one after the other, and a part that doesn't start doesn't keep the next from
  // being tried.
  for (const WalkPart& part : WalkParts()) WalkPartOf(base, language, part, run, seen, err);
  return run;
}

// The link toast as a link opener's outcome shows it.
void ShowLinkNotice(engine::World& world, bool opened, bool onClipboard) {
  // The walk uses three cases: opened, not opened with the link on the clipboard, and not opened
  // without it. Each shows different text, so each is a state of its own.
  if (engine::GameObject* o = world.FindPath("/LinkToast"))
    if (auto* toast = o->GetComponent<LinkToast>())
      toast->Show({"https://play.google.com/store/apps/details?id=com.padshelfsample.neonriftrunner", opened},
                  onClipboard);
}

}  // namespace

// The value of the enum is the index, so the names in kProblemNames must stay in the order of
// LayoutProblem. A problem added there needs its name at the same place.
const char* ProblemName(LayoutProblem problem) { return kProblemNames[static_cast<std::size_t>(problem)]; }

// A line reads like "layout: English: /Canvas/Title: text overflows its box ... [menu]", with the
// walk's step in the brackets.
std::string FindingLine(const std::string& language, const LayoutFinding& finding, const std::string& state) {
  return "layout: " + language + ": " + finding.path + ": " + finding.detail + " [" + state + "]";
}

// Gives the code point index of the first line that starts inside a word. For one word of 8
// letters whose second line begins at 4, the word boundaries are 0 and 8, so 4 is returned. Too
// few lines and an ICU error both give no result, so neither leads to a finding.
std::optional<std::size_t> BreakInsideWord(const LayoutResult& layout) {
  if (layout.lines.size() < 2) return std::nullopt;
  std::vector<std::size_t> codePointAt;
  const std::u16string text = Utf16Of(layout.codePoints, codePointAt);
  UErrorCode status = U_ZERO_ERROR;
  // The iterator reads from the string it is given and doesn't own it, so `text` has to outlive
  // it; being declared earlier, it does. ICU finds the boundaries because some scripts put no
  // spaces between words.
  std::unique_ptr<UBreakIterator, BreakIteratorCloser> words(
      ubrk_open(UBRK_WORD, "", reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                &status));
  if (U_FAILURE(status) || !words) return std::nullopt;
  std::unordered_set<std::size_t> boundaries;
  for (int32_t at = ubrk_first(words.get()); at != UBRK_DONE; at = ubrk_next(words.get()))
    boundaries.insert(codePointAt[static_cast<std::size_t>(at)]);
  // Starts at the second line, as the first has no break before it. A line that begins at 0 or at
  // the end of the text, such as an empty last one, has no word across its start.
  for (std::size_t l = 1; l < layout.lines.size(); ++l) {
    const std::size_t begin = layout.lines[l].begin;
    if (begin > 0 && begin < layout.codePoints.size() && !boundaries.contains(begin)) return begin;
  }
  return std::nullopt;
}

std::vector<LayoutFinding> CheckLabels(engine::World& world, TextLayout& layout, const std::string& language,
                                       const LayoutCheckSettings& settings) {
  // Positions must be up to date before rectangles are read; a caller may have changed the scene
  // since the last frame.
  world.UpdateLayout();
  // Filled in field order. Both rectangles start as the full screen, and aboveFoot is cut down
  // below if the foot is covered. The two zeros are the order counter and the layer start.
  SceneWalker walker{world,
                     layout,
                     language,
                     settings,
                     View::Screen(world),
                     SDL_Rect{0, 0, world.screenWidth(), world.screenHeight()},
                     SDL_Rect{0, 0, world.screenWidth(), world.screenHeight()},
                     0,
                     0,
                     {},
                     {},
                     {},
                     {}};
  if (settings.coveredFoot > 0) {
    // Turns the covered height from canvas units into screen pixels: the band from the canvas's
    // lower edge up to coveredFoot is mapped, and its top edge becomes the height left above it. A
    // band whose top maps to 920 on a screen 960 high leaves 920. The clamp keeps an odd value
    // within the screen.
    engine::Rect band = world.canvasRect();
    band.height = settings.coveredFoot - band.y;
    const SDL_Rect covered = Round(walker.view.Map(band));
    walker.aboveFoot.h = std::clamp(covered.y, 0, walker.screen.h);
  }
  // A path that isn't in this scene is skipped, so the list may name notices that exist only some
  // of the time.
  for (const std::string& path : settings.notices)
    if (const engine::GameObject* notice = world.FindPath(path)) walker.notices.push_back(notice);
  // The roots are walked in turn with one shared counter, so what a later root draws counts as
  // lying over the earlier ones.
  for (const engine::GameObject* root : world.roots()) walker.Visit(*root, std::nullopt);
  walker.KeepShown();
  walker.FindOverlaps();
  // Moves the findings out of the walker, which isn't used again. They come out in drawing order
  // of their labels.
  std::vector<LayoutFinding> findings;
  for (ShownLabel& label : walker.labels)
    for (LayoutFinding& f : label.findings) findings.push_back(std::move(f));
  return findings;
}

// Collects the buttons that can be pressed, then searches breadth first with the input's own moves
// to see which of them the focus gets to. It changes the focus and doesn't restore it.
std::vector<LayoutFinding> CheckFocus(engine::World& world, Input& input) {
  world.UpdateLayout();
  // What a press can reach: shown, interactable and not covered where it would be pressed.
  std::vector<engine::Button*> pressable;
  struct Walker {
    std::vector<engine::Button*>& out;
    void Visit(engine::GameObject& o) {
      if (!o.activeInHierarchy() || o.isMarkedForDestroy()) return;
      for (const auto& c : o.components()) {
        auto* button = dynamic_cast<engine::Button*>(c.get());
        // PressPoint finds no place on a button that is covered, so buttons behind a dialog aren't
        // asked for.
        if (button && button->CanPress() && engine::PressPoint(*button)) out.push_back(button);
      }
      for (engine::GameObject* child : o.children()) Visit(*child);
    }
  } walker{pressable};
  for (engine::GameObject* root : world.roots()) walker.Visit(*root);
  // Returns before the input is touched, so a screen with no buttons keeps its focus as it is.
  if (pressable.empty()) return {};

  // Every button the focus reaches from where the screen starts it, one move at a time.
  std::unordered_set<engine::Button*> reached;
  std::deque<engine::Button*> next;
  // With no focus, the input's next update starts it where the screen starts it.
  input.SetFocus(nullptr);
  // No time passes in this update; it is there to let the input pick its starting button.
  input.Update(0);
  // A screen that starts with no focus gets it on the first move, as with a user who presses down.
  // If that gives none either, the search is empty and all the pressable buttons are reported.
  if (!input.focused()) input.MoveFocus(Direction::Down);
  if (engine::Button* first = input.focused()) {
    reached.insert(first);
    next.push_back(first);
  }
  constexpr std::array<Direction, 4> kDirections = {Direction::Up, Direction::Down, Direction::Left,
                                                    Direction::Right};
  // A button joins the queue the first time it is reached and not again, so the search ends even
  // where moves lead round in a circle, after four moves for each button reached.
  while (!next.empty()) {
    engine::Button* from = next.front();
    next.pop_front();
    for (Direction d : kDirections) {
      // Set again before each direction, because the move before may have taken the focus
      // elsewhere. Without it the second move would start from the wrong button.
      input.SetFocus(from);
      if (!input.MoveFocus(d)) continue;
      engine::Button* to = input.focused();
      if (to && reached.insert(to).second) next.push_back(to);
    }
  }
  std::vector<LayoutFinding> findings;
  // The search may also pass through buttons outside this list. They help to reach others but are
  // not reported themselves.
  for (engine::Button* b : pressable) {
    if (reached.contains(b)) continue;
    findings.push_back({LayoutProblem::Unreachable, world.PathOf(b->gameObject()),
                        "the pad's focus cannot reach this button"});
  }
  return findings;
}

// Walks the chosen languages, prints the findings as they come and ends with one summary line.
// Returns 0 if there were no findings and every app started, otherwise 1.
int RunLayoutCheck(const Options& options, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> languages = LanguagesOf(options);
  std::array<int, kLayoutProblemCount> byProblem{};
  std::size_t total = 0;
  int languagesWithFindings = 0;
  bool failedStart = false;
  engine::Log::SetEcho(false);  // the app's own log would bury the findings
  for (const std::string& language : languages) {
    LanguageRun run = WalkLanguage(options, language, err);
    // Drops what the app logged during this language, so the log doesn't grow over a run through
    // all of them.
    engine::Log::Clear();
    failedStart = failedStart || !run.started;
    if (!run.findings.empty()) ++languagesWithFindings;
    for (const auto& [finding, state] : run.findings) {
      out << FindingLine(language, finding, state) << "\n";
      ++byProblem[static_cast<std::size_t>(finding.problem)];
      ++total;
    }
    // A language takes a while to walk, so its lines are sent out before the next one starts.
    out.flush();
  }
  engine::Log::SetEcho(true);
  // Counts the steps laid down for one language over all the parts. It is not multiplied by the
  // number of languages, which the summary names separately.
  std::size_t stateCount = 0;
  for (const WalkPart& part : WalkParts()) stateCount += part.steps.size();
  std::string counts;
  for (int p = 0; p < kLayoutProblemCount; ++p) {
    if (byProblem[p] == 0) continue;
    // Joins the kinds that occurred, in enum order, such as "3 overflow, 1 overlap"; kinds with no
    // finding are left out.
    counts += (counts.empty() ? "" : ", ") + std::to_string(byProblem[p]) + " " + kProblemNames[p];
  }
  const std::string states =
      std::to_string(stateCount) + " states at " +
      Size(options.size ? options.size->width : 540, options.size ? options.size->height : 960);
  if (total == 0) {
    out << "layout: no findings in " << languages.size()
        << (languages.size() == 1 ? " language" : " languages") << " (" << states << ")\n";
  } else {
    out << "layout: " << total << (total == 1 ? " finding" : " findings") << " in " << languagesWithFindings
        << " of " << languages.size() << (languages.size() == 1 ? " language" : " languages") << " ("
        << counts << "; " << states << ")\n";
  }
  return total == 0 && !failedStart ? 0 : 1;
}

// The main walk, from the consent dialog to the screens without a connection. A new step has to
// leave the app where the next one expects it: "privacy dialog" starts with a back key to close
// the language pop-up. The toast steps have no script and stay on the catalogue. The connection is
// cut in the last two states because nothing turns it on again.
std::span<const WalkStep> LayoutWalk() {
  // Each step starts where the one before it ended.
  static const WalkStep kSteps[] = {
      {"consent dialog",
       "until shown /AdOverlay/Consent 20\n"
       "frames 2\n"},
      {"policy",
       "press /AdOverlay/Consent/ConsentPanel/ConsentAccept\n"
       "until shown /Canvas/pantallaPolitica 20\n"},
      {"menu",
       "press /Canvas/pantallaPolitica/PolicyAccept\n"
       "until shown /Canvas/pantallaMenu 10\n"
       "frames 2\n"},
      {"settings",
       "press /Canvas/pantallaMenu/MenuTop/MenuSettings\n"
       "until shown /Canvas/popupSettingsMenu 2\n"
       "frames 2\n"},
      {"language pop-up",
       "press /Canvas/popupSettingsMenu/SettingsPanel/SettingsLanguage\n"
       "until shown /Canvas/popupIdiomas 2\n"
       "frames 2\n"},
      {"privacy dialog",
       "key back\n"
       "frames 2\n"
       "press /Canvas/popupSettingsMenu/SettingsPanel/SettingsPrivacy\n"
       "until shown /AdOverlay/Privacy 2\n"
       "frames 2\n"},
      {"ad inspector",
       "press /AdOverlay/Privacy/PrivacyPanel/PrivacyAllow\n"
       "frames 2\n"
       "press /Canvas/popupSettingsMenu/SettingsPanel/SettingsInspector\n"
       "until shown /AdOverlay/Inspector 2\n"
       "frames 2\n"},
      {"reset dialog",
       "press /AdOverlay/Inspector/InspectorPanel/InspectorClose\n"
       "frames 2\n"
       "press /Canvas/popupSettingsMenu/SettingsPanel/SettingsReset\n"
       "until shown /Canvas/popupReset 2\n"
       "frames 2\n"},
      {"leave dialog",
       "press /Canvas/popupReset/popupResetPanel/ResetCancel\n"
       "frames 2\n"
       "press /Canvas/popupSettingsMenu/SettingsPanel/SettingsClose\n"
       "frames 2\n"
       "press /Canvas/pantallaMenu/MenuLeave/MenuLeaveButton\n"
       "until shown /Canvas/popupCortesiaSalir 2\n"
       "frames 2\n"},
      {"share toast",
       "press /Canvas/popupCortesiaSalir/popupCortesiaSalirPanel/LeaveCancel\n"
       "frames 2\n"
       "press /Canvas/pantallaMenu/MenuShare/MenuShareButton\n"
       "until shown /ShareToast/Panel 2\n"
       "frames 2\n"},
      {"pad tester",
       "press /Canvas/pantallaMenu/MenuPadTester/MenuPadTesterButton\n"
       "until shown /Canvas/popupPadTester 2\n"
       "frames 2\n"},
      {"pad tester with a pad",
       "pad attach playstation\n"
       "pad axis leftx 0.1\n"
       "until shown /Canvas/popupPadTester/PadView 2\n"
       "wait 2.5\n"},
      {"pad mapping",
       "press /Canvas/popupPadTester/PadView/MapPad\n"
       "frames 2\n"},
      {"shop",
       "pad detach\n"
       "frames 2\n"
       "press /Canvas/popupPadTester/PadTesterClose\n"
       "frames 2\n"
       "wait 5.5\n"
       "press /Canvas/pantallaMenu/MenuTop/MenuShop\n"
       "until shown /Canvas/popupShop 2\n"
       "until shown /Canvas/popupShop/ShopPanel/ShopBalance 2\n"
       "until shown /Canvas/popupShop/ShopPanel/JokerTime/JokerTimeRedeem/Price 2\n"
       "frames 2\n"},
      {"reward prompt",
       "press /Canvas/popupShop/ShopPanel/ShopVideo\n"
       "until shown /Canvas/popupReward 2\n"
       "frames 2\n"},
      {"rewarded video",
       "press /Canvas/popupReward/popupRewardPanel/RewardWatch\n"
       "until shown /AdOverlay/Rewarded 2\n"
       "frames 2\n"},
      {"coins reward",
       "until shown /Canvas/popupRecompensaMonedas 10\n"
       "frames 2\n"},
      {"videos",
       "press /Canvas/popupRecompensaMonedas/popupRecompensaMonedasPanel/CoinsOk\n"
       "frames 2\n"
       "press /Canvas/pantallaMenu/MenuVideos\n"
       "until shown /Canvas/popupListaVideos 2\n"
       "wait 1\n"},
      {"emulator videos",
       "press /Canvas/popupListaVideos/popupListaVideosContent/Tipos/VideosEmulator\n"
       "wait 0.5\n"},
      {"video list's reward prompt",
       "press "
       "/Canvas/popupListaVideos/popupListaVideosContent/ZonaLista/PosLista/ListaVideos/Filtros/"
       "FiltroBaraja\n"
       "until shown /Canvas/popupReward 2\n"
       "frames 2\n"},
      {"more games",
       "press /Canvas/popupReward/popupRewardPanel/RewardLater\n"
       "frames 2\n"
       "press /Canvas/popupListaVideos/popupListaVideosHeader/popupListaVideosBack\n"
       "frames 2\n"
       "press /Canvas/pantallaMenu/MenuMoreGames\n"
       "until shown /Canvas/popupMoreGames 2\n"
       "wait 1\n"},
      {"catalogue",
       "press /Canvas/popupMoreGames/popupMoreGamesHeader/popupMoreGamesBack\n"
       "frames 2\n"
       "press /Canvas/pantallaMenu/MenuCatalogue\n"
       "until shown /Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Vista/Juegos/"
       "EntradaCatalogo 10\n"
       "frames 2\n"},
      {"link toast", "", [](engine::World& w) { ShowLinkNotice(w, true, false); }},
      {"no-opener panel", "", [](engine::World& w) { ShowLinkNotice(w, false, true); }},
      {"no-opener panel without a clipboard", "", [](engine::World& w) { ShowLinkNotice(w, false, false); }},
      {"category TodosVR",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaTodosVR\n"
       "wait 1.5\n"},
      {"category TodosEmulators",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaTodosEmulators\n"
       "wait 1.5\n"},
      {"category Action",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaAction\n"
       "wait 1.5\n"},
      {"category Adventure",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaAdventure\n"
       "wait 1.5\n"},
      {"category Arcade",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaArcade\n"
       "wait 1.5\n"},
      {"category Card",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaCard\n"
       "wait 1.5\n"},
      {"category Casual",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaCasual\n"
       "wait 1.5\n"},
      {"category Puzzle",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaPuzzle\n"
       "wait 1.5\n"},
      {"category Racing",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaRacing\n"
       "wait 1.5\n"},
      {"category RolePlaying",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaRolePlaying\n"
       "wait 1.5\n"},
      {"category Simulation",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaSimulation\n"
       "wait 1.5\n"},
      {"category Sports",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaSports\n"
       "wait 1.5\n"},
      {"category Strategy",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaStrategy\n"
       "wait 1.5\n"},
      {"category Others",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaOthers\n"
       "wait 1.5\n"},
      {"category Todos",
       "press /Canvas/popupAppGames/popupAppGamesContent/Categorias/CategoriaTodos\n"
       "wait 1.5\n"},
      {"order PorNombreZA",
       "press /Canvas/popupAppGames/popupAppGamesContent/Ordenes/OrdenPorNombreZA\n"
       "wait 1.5\n"},
      {"order PorPegiMenosMas",
       "press /Canvas/popupAppGames/popupAppGamesContent/Ordenes/OrdenPorPegiMenosMas\n"
       "wait 1.5\n"},
      {"order PorPegiMasMenos",
       "press /Canvas/popupAppGames/popupAppGamesContent/Ordenes/OrdenPorPegiMasMenos\n"
       "wait 1.5\n"},
      {"order PorValoracionMasMenos",
       "press /Canvas/popupAppGames/popupAppGamesContent/Ordenes/OrdenPorValoracionMasMenos\n"
       "wait 1.5\n"},
      {"order PorValoracionMenosMas",
       "press /Canvas/popupAppGames/popupAppGamesContent/Ordenes/OrdenPorValoracionMenosMas\n"
       "wait 1.5\n"},
      {"order Desordena",
       "press /Canvas/popupAppGames/popupAppGamesContent/Ordenes/Desordena\n"
       "wait 1.5\n"},
      {"order PorNombreAZ",
       "press /Canvas/popupAppGames/popupAppGamesContent/Ordenes/OrdenPorNombreAZ\n"
       "wait 1.5\n"},
      {"price filter's reward prompt",
       "press "
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Filtros/FiltroGratis\n"
       "until shown /Canvas/popupReward 2\n"
       "frames 2\n"},
      {"free games",
       "press /Canvas/popupReward/popupRewardPanel/RewardWatch\n"
       "until shown /AdOverlay/Rewarded 2\n"
       "wait 5.5\n"
       "wait 1.5\n"},
      {"paid games",
       "press "
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Filtros/FiltroPago\n"
       "until shown /Canvas/popupReward 2\n"
       "press /Canvas/popupReward/popupRewardPanel/RewardWatch\n"
       "until shown /AdOverlay/Rewarded 2\n"
       "wait 5.5\n"
       "wait 1.5\n"},
      {"all prices",
       "press "
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/Filtros/FiltroTodos\n"
       "wait 1.5\n"},
      {"favourites",
       "press /Canvas/popupAppGames/popupAppGamesContent/Vistas/VistaFavoritos\n"
       "wait 1.5\n"
       "until shown "
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/PanelError/WhyFavourites "
       "2\n"},
      {"recent",
       "press /Canvas/popupAppGames/popupAppGamesContent/Vistas/VistaRecientes\n"
       "wait 1.5\n"
       "until shown "
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/PanelError/WhyRecent "
       "2\n"},
      {"new",
       "press /Canvas/popupAppGames/popupAppGamesContent/Vistas/VistaNuevos\n"
       "wait 1.5\n"},
      {"search",
       "press /Canvas/popupAppGames/popupAppGamesHeader/SearchButton\n"
       "frames 2\n"},
      {"search typed",
       "type \"ra\"\n"
       "frames 2\n"},
      {"search keyboard layout",
       "press /Canvas/popupAppGames/SearchKeyboard/Panel/Specials/Layout\n"
       "frames 2\n"},
      {"search keyboard with the pad",
       "key down\n"
       "frames 2\n"},
      {"search without a match",
       "type \"qqqq\"\n"
       "wait 1\n"
       "press /Canvas/popupAppGames/SearchKeyboard/Panel/Specials/Done\n"
       "until shown "
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/PanelError/WhySearch 3\n"
       "frames 2\n"},
      {"no connection: shop",
       "key back\n"
       "frames 2\n"
       "key back\n"
       "until shown /Canvas/pantallaMenu 2\n"
       "network off\n"
       "frames 2\n"
       "press /Canvas/pantallaMenu/MenuTop/MenuShop\n"
       "until shown /Canvas/popupSinConexionShop 2\n"
       "frames 2\n"},
      {"no connection: game",
       "press /Canvas/popupSinConexionShop/popupSinConexionShopPanel/NoShopOk\n"
       "frames 2\n"
       "press /Canvas/pantallaMenu/MenuVideos\n"
       "until shown /Canvas/popupSinConexionGame 2\n"
       "frames 2\n"},
  };
  // The table is static, so the span stays valid after the return; the same holds for the two
  // shorter walks.
  return kSteps;
}

// Played with the app offline from its first moment, unlike the end of the main walk, which loses
// the connection later. The catalogue then has nothing loaded before and must show its offline
// message.
std::span<const WalkStep> OfflineFirstStartWalk() {
  static const WalkStep kSteps[] = {
      {"offline first start: menu",
       "until shown /Canvas/pantallaPolitica 20\n"
       "press /Canvas/pantallaPolitica/PolicyAccept\n"
       "until shown /Canvas/pantallaMenu 10\n"
       "frames 2\n"},
      {"offline first start: catalogue",
       "press /Canvas/pantallaMenu/MenuCatalogue\n"
       "until shown "
       "/Canvas/popupAppGames/popupAppGamesContent/ZonaLista/PosLista/ListaCatalogo/PanelError/WhyOffline 5\n"
       "frames 2\n"},
  };
  return kSteps;
}

// Played with the copied configuration whose gamepad video list is empty, to bring up the panel
// that stands in for the list. It passes the policy screen itself, as this part is a first start
// too.
std::span<const WalkStep> EmptyVideoListWalk() {
  static const WalkStep kSteps[] = {
      {"empty video list",
       "until shown /Canvas/pantallaPolitica 20\n"
       "press /Canvas/pantallaPolitica/PolicyAccept\n"
       "until shown /Canvas/pantallaMenu 10\n"
       "press /Canvas/pantallaMenu/MenuVideos\n"
       "until shown "
       "/Canvas/popupListaVideos/popupListaVideosContent/ZonaLista/PosLista/ListaVideos/PanelVacio 5\n"
       "frames 2\n"},
  };
  return kSteps;
}

}  // namespace desktop
