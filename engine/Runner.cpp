// Automation commands over the world's objects, fields and the host's services.
#include "engine/Runner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/AtomicFile.h"
#include "engine/Event.h"
#include "engine/FieldText.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/StateDump.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextDisplay.h"

namespace engine {
namespace {

// The whole word must be one finite number. For "12px" stod stops after 2 of 4 characters, and
// "inf" parses but is not finite, so both are refused. The exceptions stod throws for non-numbers
// and for values too large end in the same message.
Result<double> ParseNumber(const std::string& word, const char* what) {
  try {
    std::size_t used = 0;
    double v = std::stod(word, &used);
    if (used == word.size() && std::isfinite(v)) return v;
  } catch (const std::exception&) {
  }
  return Fail(std::string("expected ") + what + ", got '" + word + "'");
}

// The message says what was found, not what was wanted. The wanted value is in the command text
// that Run puts in front.
Result<> Expectation(bool ok, const std::string& message) {
  if (ok) return {};
  return Fail(message);
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The first text display on the object, else in its shown children.
const TextDisplay* TextOf(const GameObject& o) {
  if (auto* t = o.GetComponent<TextDisplay>()) return t;
  return o.GetComponentInChildren<TextDisplay>();
}

}  // namespace

// World and host are held by reference and must outlive the calls that use them.
Runner::Runner(World& world, AutomationHost& host, RunnerSettings settings)
    : world_(world), host_(host), settings_(settings) {}

void Runner::Frame() {
  // A windowed host does the whole frame itself, so the pacing, the host callbacks, the back key
  // phases and the tick below are all skipped.
  if (host_.Windowed()) {
    host_.WindowFrame();
    return;
  }
  // The deadline is used once and cleared. Unless this frame ends with pending work too, the next
  // one starts without a wait.
  if (nextFrameAt_) {
    if (settings_.sleepUntil) {
      settings_.sleepUntil(*nextFrameAt_);
    } else {
      std::this_thread::sleep_until(*nextFrameAt_);
    }
    nextFrameAt_.reset();
  }
  // Taken after the wait, so the frame's own running time counts towards the step. At 1/60 s, a
  // frame that takes 5 ms leaves about 11.7 ms to wait.
  const auto started = std::chrono::steady_clock::now();
  host_.BeforeFrame();
  // One phase per frame: 2 sends the press and leaves 1, then 1 sends the release and leaves 0.
  // The flags are set before Tick so that this frame's update sees them.
  if (backPhase_ == 2) {
    world_.input().backDown = true;
    backPhase_ = 1;
  } else if (backPhase_ == 1) {
    world_.input().backUp = true;
    backPhase_ = 0;
  }
  world_.Tick(settings_.step);
  host_.AfterUpdate();
  // Asked after the tick, so work started during this frame already paces the next one. With
  // nothing pending, headless frames run as fast as they can.
  if (world_.mainThread().HasPendingWork()) {
    nextFrameAt_ = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(settings_.step));
  }
}

void Runner::RunUntilQuit() {
  while (!host_.QuitRequested()) Frame();
}

// Quitting is checked before each frame, so a quit caused by the last frame is not an error here,
// and a count of 0 succeeds even after a quit.
Result<> Runner::Frames(long long count) {
  for (long long i = 0; i < count; ++i) {
    if (host_.QuitRequested()) return Fail("the app has quit");
    Frame();
  }
  return {};
}

Result<> Runner::WaitSeconds(double seconds) {
  if (seconds < 0) return Fail("a wait cannot be negative");
  if (host_.Windowed()) {
    // Real frames last what the display makes them last.
    const double until = world_.time() + seconds - kTimeEpsilon;
    while (world_.time() < until) TRY_VOID(Frames(1));
    return {};
  }
  // Rounds up so that the wait is not cut short: 0.51 s at 1/60 s per frame is 30.6, hence 31
  // frames. The small subtraction keeps a rounding error from adding a frame: 30.0000004 gives 30,
  // not 31.
  return Frames(static_cast<long long>(std::ceil(seconds / settings_.step - 1e-6)));
}

// Looks before it runs a frame, so a target already shown costs no frame and a limit of 0 still
// gets one look.
Result<> Runner::UntilShown(const std::string& target, double limit) {
  const double deadline = world_.time() + limit;
  for (;;) {
    // A target that cannot be resolved yet counts as not shown, since later frames may create it.
    // Its error is only reported if time runs out.
    auto found = Target(target);
    if (found && (*found)->activeInHierarchy()) return {};
    if (world_.time() >= deadline) {
      return Fail(target + " was not shown within " + std::to_string(limit) + " s of app time" +
                  (found ? "" : " (" + found.error().message + ")"));
    }
    // Fails once the app has quit, which ends the wait before its limit.
    TRY_VOID(Frames(1));
  }
}

Result<Component*> Runner::TypeInstance(const std::string& typeName) const {
  const TypeDesc* type = world_.registry().Find(typeName);
  if (!type) return Fail("no component type named '" + typeName + "'");
  // The type's own instance lookup goes first. If it has none to give, the scan below takes over.
  if (type->instance) {
    if (Component* c = type->instance(world_)) return c;
  }
  Component* found = nullptr;
  // The walk goes on after a match, so the guard keeps the first one. Nothing here asks whether
  // the object is shown.
  world_.ForEachObject([&](GameObject& o) {
    if (!found) found = o.GetComponent(*type);
  });
  if (!found) return Fail("no live " + typeName + " in the scene");
  return found;
}

// Splits at the first dot, so anything after it, further dots included, is passed on as the field.
Result<std::string> Runner::ReadField(const std::string& componentField) const {
  const auto dot = componentField.find('.');
  if (dot == std::string::npos) return Fail("expected Component.field, got '" + componentField + "'");
  Component* c = TRY(TypeInstance(componentField.substr(0, dot)));
  return FieldValueText(*c, componentField.substr(dot + 1));
}

Result<GameObject*> Runner::Target(const std::string& target) const {
  const auto dot = target.find('.');
  // Read as Component.field only if it has no leading slash and the part before the first dot is a
  // registered type. "/Menu/Play.Big" is therefore a path, and so is "Play.Big" when no type is
  // called Play.
  if (target.front() != '/' && dot != std::string::npos && world_.registry().Find(target.substr(0, dot))) {
    Component* c = TRY(TypeInstance(target.substr(0, dot)));
    const FieldDesc* field = c->type().Field(target.substr(dot + 1));
    // This check has to stay ahead of the static_cast below, which trusts the field to be a
    // reference and verifies nothing itself.
    if (!field || (field->type.kind != Kind::ObjectRef && field->type.kind != Kind::ComponentRef)) {
      return Fail(target + " is not a field that holds an object");
    }
    auto* ref = static_cast<RefBase*>(field->access(c));
    Object* o = ref->object();
    // A reference to a component leads to the object that carries it. An empty reference fails
    // both casts and ends in the error.
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* comp = dynamic_cast<Component*>(o)) return &comp->gameObject();
    return Fail(target + " holds no object");
  }
  if (GameObject* o = world_.FindPath(target)) return o;
  return Fail("no object at " + target);
}

// The button must be on the target itself; children are not searched. Each condition has its own
// message, so a script failure tells which one did not hold.
Result<> Runner::Press(const std::string& target) {
  GameObject* o = TRY(Target(target));
  auto* button = o->GetComponent<Button>();
  if (!button) return Fail(target + " has no button");
  if (!o->activeInHierarchy()) return Fail(target + " is not shown");
  if (!button->enabled() || !button->interactable)
    return Fail("the button on " + target + " is not interactable");
  return PressButton(*button, target);
}

Result<> Runner::PressButton(Button& button, const std::string& what) {
  if (!host_.Windowed()) {
    // No frame runs here. Whatever the press leaves for an update happens when the script next
    // runs frames.
    button.Press();
    return {};
  }
  // Down in one frame, up in the next, where a user's click would land.
  const std::optional<Vector2> at = PressPoint(button);
  if (!at) return Fail(what + " is covered, clipped away or off the screen: a click cannot reach it");
  TRY_VOID(host_.Click(*at, true));
  TRY_VOID(Frames(1));
  // Released at the point found before the press, even if the frame in between moved the button.
  TRY_VOID(host_.Click(*at, false));
  return Frames(1);
}

Result<> Runner::Scroll(const std::string& target, float pixels) {
  GameObject* o = TRY(Target(target));
  auto* scroll = o->GetComponent<ScrollRect>();
  if (!scroll) return Fail(target + " has no scroll view");
  if (!host_.Windowed()) {
    // Headless, the content is moved directly by the pixel amount, with no wheel steps and no
    // frame.
    scroll->ScrollBy({0, pixels});
    return {};
  }
  const Rect view = scroll->viewRect();
  const Vector2 middle{view.x + view.width / 2, view.y + view.height / 2};
  // The wheel acts at a screen point, so another scroll view found there would take the turn
  // instead of this one.
  if (ScrollRectAt(world_, middle) != scroll) return Fail("the middle of " + target + " is covered");
  // The wheel moves the content by its steps times the view's sensitivity, the other way round.
  const float perStep = scroll->scrollSensitivity != 0 ? scroll->scrollSensitivity : 1.0f;
  // With a sensitivity of 40, 120 pixels become -3 wheel steps. A sensitivity of 0 is replaced by
  // 1 above, which avoids a division by zero.
  TRY_VOID(host_.Wheel(middle, {0, -pixels / perStep}));
  return Frames(1);
}

// Finds a button by the operation its click calls instead of by its place in the scene. The first
// match in the order of FindComponents is pressed.
Result<> Runner::PressCall(const std::vector<std::string>& words) {
  if (words.size() < 2 || words.size() > 3) return Fail("usage: press-call Component.Operation [\"ARG\"]");
  const auto dot = words[1].find('.');
  if (dot == std::string::npos) return Fail("expected Component.Operation, got '" + words[1] + "'");
  const std::string component = words[1].substr(0, dot);
  const std::string operation = words[1].substr(dot + 1);
  // Null when the script gives no argument, which is kept distinct from an empty one.
  const std::string* arg = words.size() == 3 ? &words[2] : nullptr;
  for (Button* button : world_.FindComponents<Button>()) {
    // Passed over rather than reported, so a later usable button with the same call can still
    // match.
    if (!button->enabled() || !button->interactable) continue;
    if (button->onClick.Calls(component, operation, arg)) return PressButton(*button, words[1]);
  }
  return Fail("no shown, interactable button calls " + words[1] + (arg ? " with " + Quote(*arg) : ""));
}

Result<> Runner::ExpectOrder(const std::vector<std::string>& words) {
  // expect order Component.field "A" "B" ...: the first shown components of that type, in
  // hierarchy order, carry these values in this order.
  if (words.size() < 4) return Fail("usage: expect order Component.field \"A\" \"B\" ...");
  const auto dot = words[2].find('.');
  if (dot == std::string::npos) return Fail("expected Component.field, got '" + words[2] + "'");
  const TypeDesc* type = world_.registry().Find(words[2].substr(0, dot));
  if (!type) return Fail("no component type named '" + words[2].substr(0, dot) + "'");
  std::vector<std::string> actual;
  // A field that cannot be read is entered as "?" instead of ending the command, so the other
  // values keep their positions.
  world_.ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
      if (type->isA(c.get())) actual.push_back(FieldValueText(*c, words[2].substr(dot + 1)).value_or("?"));
  });
  // The first three words are `expect`, `order` and the field; the values follow.
  std::vector<std::string> expected(words.begin() + 3, words.end());
  // Only the beginning has to match; further components are allowed. The size test must come
  // first, because std::equal reads as many actual values as there are expected ones.
  const bool ok =
      actual.size() >= expected.size() && std::equal(expected.begin(), expected.end(), actual.begin());
  std::string got;
  // Lists at most three values beyond the expected ones: with 2 expected and 10 found, the message
  // shows 5.
  for (std::size_t i = 0; i < actual.size() && i < expected.size() + 3; ++i) {
    if (i) got += ' ';
    got += Quote(actual[i]);
  }
  return Expectation(ok, "order of " + words[2] + " is " + got);
}

// Most kinds are matched together with their word count, so a known kind with too few or too many
// words drops through to the last error.
Result<> Runner::Expect(const std::vector<std::string>& w) {
  if (w.size() < 3) return Fail("usage: expect shown|hidden|text|field|pref|count|log|order ...");
  const std::string& kind = w[1];
  if (kind == "shown" || kind == "hidden") {
    // The target has to resolve for `hidden` too: an object that does not exist is an error, not a
    // hidden one.
    GameObject* o = TRY(Target(w[2]));
    const bool shown = o->activeInHierarchy();
    return Expectation(shown == (kind == "shown"), w[2] + " is " + (shown ? "shown" : "hidden"));
  }
  if (kind == "text" && w.size() == 4) {
    GameObject* o = TRY(Target(w[2]));
    const TextDisplay* text = TextOf(*o);
    if (!text) return Fail(w[2] + " has no text");
    return Expectation(text->text == w[3], "text of " + w[2] + " is " + Quote(text->text));
  }
  if (kind == "field" && w.size() == 4) {
    std::string value = TRY(ReadField(w[2]));
    return Expectation(value == w[3], w[2] + " is " + Quote(value));
  }
  if (kind == "pref" && w.size() == 4) {
    for (const DumpPref& pref : TRY(host_.Prefs())) {
      if (pref.first != w[2]) continue;
      // Whole numbers are compared as decimal text, so a stored 5 equals "5" but not "05".
      const std::string value = std::holds_alternative<long long>(pref.second)
                                    ? std::to_string(std::get<long long>(pref.second))
                                    : std::get<std::string>(pref.second);
      return Expectation(value == w[3], "preference " + Quote(w[2]) + " is " + Quote(value));
    }
    return Fail("no stored preference " + Quote(w[2]));
  }
  if (kind == "count" && w.size() == 4) {
    const TypeDesc* type = world_.registry().Find(w[2]);
    if (!type) return Fail("no component type named '" + w[2] + "'");
    const long long want = static_cast<long long>(TRY(ParseNumber(w[3], "a count")));
    long long n = 0;
    world_.ForEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      // Counts components, not objects: a shown object with two of the type adds 2.
      for (auto& c : o.components()) n += type->isA(c.get()) ? 1 : 0;
    });
    return Expectation(n == want, "there are " + std::to_string(n) + " shown " + w[2]);
  }
  if (kind == "focus" && w.size() == 3) {
    const GameObject* focused = host_.FocusedObject();
    // `none` becomes null, which is also what the host returns when no focus is shown.
    const GameObject* want = w[2] == "none" ? nullptr : TRY(Target(w[2]));
    return Expectation(focused == want,
                       "the focus is on " + (focused ? focused->Path() : std::string("nothing")));
  }
  if (kind == "log" && w.size() == 3)
    return Expectation(Log::Contains(w[2]), "the log has no line with " + Quote(w[2]));
  // The number of values varies, so ExpectOrder checks the word count itself.
  if (kind == "order") return ExpectOrder(w);
  return Fail("unknown expectation '" + kind + "' or wrong number of words");
}

Result<> Runner::Dump(const std::filesystem::path& file) {
  DumpExtras extras;
  // Without a preference store the dump is still written, with an empty list.
  extras.prefs = [this] { return host_.Prefs().value_or(std::vector<DumpPref>{}); };
  DumpFrontEnd front;
  front.help = [this] { return host_.HelpShown(); };
  front.pads = [this] { return host_.PadsShown(); };
  front.focus = [this]() -> std::optional<std::string> {
    const GameObject* focused = host_.FocusedObject();
    if (!focused) return std::nullopt;
    return focused->Path();
  };
  const std::string text = DumpState(world_, extras, front);
  if (!WriteFileAtomically(file, text, 0644)) return Fail("cannot write the dump to '" + file.string() + "'");
  return {};
}

// The command must hold at least one word, since the verb is read without a check.
Result<> Runner::Execute(const ScriptCommand& command) {
  const auto& w = command.words;
  const std::string& verb = w[0];
  // Input finds the screen as the Starts of what was shown since the last frame leave it, as the
  // front end's input does.
  if (verb == "press" || verb == "press-call" || verb == "tap" || verb == "scroll") world_.RunPendingStarts();
  // The count includes the verb, hence the subtraction in the message: need(2) reports 1 argument.
  auto need = [&](std::size_t n) -> Result<> {
    if (w.size() != n) return Fail("'" + verb + "' takes " + std::to_string(n - 1) + " argument(s)");
    return {};
  };
  if (verb == "wait") {
    TRY_VOID(need(2));
    return WaitSeconds(TRY(ParseNumber(w[1], "seconds")));
  }
  if (verb == "frames") {
    TRY_VOID(need(2));
    double n = TRY(ParseNumber(w[1], "a frame count"));
    // Tested before the cast, because converting a double that does not fit into an integer is
    // undefined.
    if (n < 0 || n > 1e9) return Fail("frame count out of range");
    return Frames(static_cast<long long>(n));
  }
  if (verb == "until") {
    if (w.size() < 3 || w.size() > 4 || w[1] != "shown") return Fail("usage: until shown TARGET [SECONDS]");
    return UntilShown(w[2], w.size() == 4 ? TRY(ParseNumber(w[3], "seconds")) : settings_.untilLimit);
  }
  if (verb == "press") {
    TRY_VOID(need(2));
    return Press(w[1]);
  }
  if (verb == "press-call") return PressCall(w);
  if (verb == "tap") {
    TRY_VOID(need(3));
    Vector2 p{static_cast<float>(TRY(ParseNumber(w[1], "x"))),
              static_cast<float>(TRY(ParseNumber(w[2], "y")))};
    if (host_.Windowed()) {
      TRY_VOID(host_.Click(p, true));
      TRY_VOID(Frames(1));
      TRY_VOID(host_.Click(p, false));
      return Frames(1);
    }
    // A tap that lands on no button is not an error, just as a click on empty screen is not.
    if (Button* b = ButtonAt(world_, p)) b->Press();
    return {};
  }
  if (verb == "key") {
    if (w.size() != 2)
      return Fail("usage: key back|up|down|left|right|a|y|x|start|lb|rb|lt|rt|pageup|pagedown|backspace");
    // Headless, the back key does not go through the host: Frame feeds it to the world's input.
    // Two frames are needed, one for the press and one for the release.
    if (w[1] == "back" && !host_.Windowed()) {
      backPhase_ = 2;
      return Frames(2);
    }
    // Pressed in one frame, released in the next, as the back key is.
    TRY_VOID(host_.Key(w[1], true));
    TRY_VOID(Frames(1));
    TRY_VOID(host_.Key(w[1], false));
    // Without this return, Frames would report that the app has quit.
    if (host_.QuitRequested()) return {};  // the release left the app: the key's effect, not a fault
    return Frames(1);
  }
  if (verb == "pad") {
    const bool ok = (w.size() == 3 && w[1] == "attach") || (w.size() == 2 && w[1] == "detach") ||
                    (w.size() == 4 && w[1] == "button" && (w[3] == "0" || w[3] == "1")) ||
                    (w.size() == 4 && w[1] == "axis");
    if (!ok) return Fail("usage: pad attach KIND | pad button NAME 0|1 | pad axis NAME VALUE | pad detach");
    if (w[1] == "axis") TRY_VOID(ParseNumber(w[3], "an axis value from -1 to 1"));
    // The host gets the whole word list, with `pad` still at the front.
    TRY_VOID(host_.Pad(w));
    return Frames(1);
  }
  if (verb == "type") {
    TRY_VOID(need(2));
    TRY_VOID(host_.Type(w[1]));
    return Frames(1);
  }
  if (verb == "scroll") {
    TRY_VOID(need(3));
    return Scroll(w[1], static_cast<float>(TRY(ParseNumber(w[2], "pixels"))));
  }
  if (verb == "close") {
    TRY_VOID(need(1));
    return host_.Close();
  }
  if (verb == "network") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Fail("usage: network on|off");
    return host_.SetNetwork(w[1] == "on");
  }
  if (verb == "language") {
    TRY_VOID(need(2));
    return host_.SetLanguage(w[1]);
  }
  if (verb == "monkey") {
    TRY_VOID(need(3));
    const double seconds = TRY(ParseNumber(w[1], "seconds"));
    const double seed = TRY(ParseNumber(w[2], "a seed"));
    // Rejects what a 32-bit unsigned seed cannot hold exactly, such as -1 or 1.5, before the cast
    // would change it.
    if (seed < 0 || seed > 4294967295.0 || seed != std::floor(seed))
      return Fail("the seed must be a whole number from 0 to 4294967295");
    return RunMonkey(*this, world_, settings_.monkey, seconds, static_cast<std::uint32_t>(seed));
  }
  if (verb == "expect") return Expect(w);
  if (verb == "dump") {
    TRY_VOID(need(2));
    return Dump(w[1]);
  }
  if (verb == "screenshot") {
    TRY_VOID(need(2));
    // The host may still be writing the file when this returns; Run waits for it before the next
    // command.
    return host_.Screenshot(w[1]);
  }
  if (verb == "resize") {
    TRY_VOID(need(3));
    int size[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      const double v = TRY(ParseNumber(w[static_cast<std::size_t>(i) + 1], "pixels"));
      // The range is tested before the cast to int. The loop reads the width from word 1 and the
      // height from word 2.
      if (!(v >= 1 && v <= 16384) || v != std::floor(v))
        return Fail("resize: the width and height are whole numbers of pixels from 1 to 16384");
      size[i] = static_cast<int>(v);
    }
    if (host_.Windowed()) return host_.Resize(size[0], size[1]);
    world_.SetScreenSize(size[0], size[1]);
    return {};
  }
  return Fail("unknown command '" + verb + "'");
}

Result<> Runner::Run(const std::vector<ScriptCommand>& script, const std::string& scriptName) {
  for (const ScriptCommand& command : script) {
    TRY_VOID(FinishWrites());
    lastCommand_ = "script " + scriptName + ":" + std::to_string(command.line) + ": " + command.text;
    // Stops here without waiting for files still being written; FinishWrites can be called
    // afterwards.
    if (auto done = Execute(command); !done) return Fail(lastCommand_ + ": " + done.error().message);
  }
  return {};
}

// Does not use TRY_VOID, because the host's error needs the command put in front of it.
Result<> Runner::FinishWrites() {
  auto written = host_.FinishWrites();
  if (!written) return Fail(lastCommand_ + ": " + written.error().message);
  return {};
}

}  // namespace engine
