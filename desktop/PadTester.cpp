// The pad tester: reads the selected pad each frame and shows it; measures drift; runs the guided
// mapping; B held leaves.
#include "desktop/PadTester.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "desktop/Pads.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "localisation/DisplayTexts.h"
#include "localisation/Languages.h"
#include "platform/Device.h"

namespace desktop {
namespace {

// The negative end of a Sint16 reaches one further than the positive, so -32768 / 32767 falls just
// below -1 and the clamp brings it back.
float Share(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// Only direct children are searched, and the first match wins. A null parent gives null, so
// callers can pass a reference that is not set and test the result once.
engine::GameObject* Child(engine::GameObject* o, const std::string& name) {
  if (!o) return nullptr;
  for (engine::GameObject* c : o->children())
    if (c->name() == name) return c;
  return nullptr;
}

std::string Percent(int v) { return std::to_string(v) + " %"; }

}  // namespace

// The values are passed by position, so their order must match that of DriftSettings. They are
// read at each call, so a changed field applies to the next meter made.
DriftSettings PadTester::Drift() const {
  return {restSeconds, stillTolerance, slightAt, driftingAt, deadZoneMargin};
}

// The English text is itself the lookup key, so rewording a label means changing its entry in the
// texts too. The language is read on every call, so a change shows the next time a label is set.
std::string PadTester::Say(const std::string& english) {
  namespace loc = padshelf::localisation;
  return loc::DisplayTextsOf(world()).Find(english, loc::StoredLanguage(world(), loc::LanguageKey("")));
}

// The text is shown as given; a caller that wants it translated passes it through Say first. A
// problem is logged even when there is no message label.
void PadTester::Tell(const std::string& text, bool problem) {
  if (auto* m = message.get()) m->SetText(text);
  if (problem) engine::Log::Error(text);
}

void PadTester::OnEnable() {
  // OnDisable releases this claim, so the two must stay a pair.
  world().ClaimInput(engine::InputClaim::Pads, *this);
  // Opened on its own before the app's first start: the system's language, stored as that start
  // would store it, so that the labels follow it.
  namespace loc = padshelf::localisation;
  // This applies only when the tester runs on its own and no language is stored yet, so a language
  // the user has chosen is kept.
  if (auto* device = world().Service<platform::Device>();
      quitOnLeave && device && loc::StoredLanguage(world(), loc::LanguageKey("")).empty())
    loc::StoreLanguage(world(), loc::LanguageKey(""), device->SystemLanguage());
  // The screen can be opened again, so what the last visit left is cleared. If leaving_ stayed
  // true, holding B would no longer leave.
  bHeld_ = 0;
  leaving_ = false;
  left_ = DriftMeter(Drift());
  right_ = DriftMeter(Drift());
  // -1 stands for no pad, so the first ShowPad sees a change and starts both meters afresh.
  measured_ = -1;
  if (auto* m = message.get()) m->SetText({});
}

// An unfinished mapping is dropped without storing anything, since only FollowMapping hands a
// finished line to Pads.
void PadTester::OnDisable() {
  world().ReleaseInput(engine::InputClaim::Pads, *this);
  mapping_.reset();
  if (Pads* pads = world().Service<Pads>()) {
    pads->ClearDrift();
    pads->CloseAll();
  }
}

// Each frame first settles which pad is selected, then moves the guided mapping on, then draws the
// pad, and times the B button last.
void PadTester::Update() {
  // On its own there is no back handler: Escape leaves too.
  if (quitOnLeave && world().input().backUp) Leave();
  Pads* pads = world().Service<Pads>();
  if (!pads) {
    engine::Show(noPad, true);
    engine::Show(padView, false);
    return;
  }
  pads->Start();
  pads->OpenAll();
  const std::vector<PadInfo> connected = pads->Connected();
  // It points into the connected list, so it is valid for this frame only. Between frames the
  // choice is kept as an id in selected_.
  const PadInfo* pad = nullptr;
  for (const PadInfo& p : connected)
    if (p.id == selected_) pad = &p;
  // When the selected pad is gone, the first one connected takes its place and its id is stored,
  // so the choice holds if the order of the list changes later.
  if (!pad && !connected.empty()) pad = &connected.front();
  selected_ = pad ? pad->id : -1;
  engine::Show(noPad, pad == nullptr);
  engine::Show(padView, pad != nullptr);
  // This must come before the return below, and takes a null pad, so that a mapping ends even when
  // the last pad is unplugged.
  FollowMapping(*pads, pad);
  if (!pad) {
    if (padLine) padLine->SetText({});
    return;
  }
  ShowPad(*pads, *pad);

  // B on any pad, held, leaves; no other button does anything here.
  bool b = false;
  for (const PadInfo& p : connected)
    if (SDL_GameController* c = pads->Controller(p.id))
      b = b || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) != 0;
  // The time adds up only while B stays down: at 60 frames a second, a hold of one second takes
  // about 60 frames. Letting go sets it back to 0, and so does a running mapping, which asks for B
  // itself.
  bHeld_ = b && !mapping_ ? bHeld_ + world().deltaTime() : 0;
  // B is still down on the following frames, so leaving_ makes this happen once per visit.
  if (bHeld_ >= holdSeconds && !leaving_) {
    leaving_ = true;
    // With a close button, leaving takes the same path as pressing it. Leave() alone does
    // something only when quitOnLeave is set.
    if (engine::Button* close = closeButton.get())
      close->Press();
    else
      Leave();
  }
}

// The pad is read in two ways: through SDL's mapping and as raw state. Either may be missing, so
// each use below tests for it.
void PadTester::ShowPad(Pads& pads, const PadInfo& pad) {
  SDL_GameController* c = pads.Controller(pad.id);
  const std::optional<JoystickState> raw = pads.RawState(pad.id);
  if (padLine) {
    // A kind other than these three is shown as Generic. The words chosen here are English keys
    // and go through Say below, while the pad's own name is shown as it is.
    const char* kind = pad.kind == "xbox"          ? "Xbox"
                       : pad.kind == "playstation" ? "PlayStation"
                       : pad.kind == "nintendo"    ? "Nintendo"
                                                   : "Generic";
    const char* source = pad.mapping == MappingSource::Sdl    ? "SDL's database"
                         : pad.mapping == MappingSource::User ? "Your own mapping"
                                                              : "No mapping";
    std::string line = pad.name + "\n" + Say(kind) + " · " + Say(source);
    if (!pad.battery.empty()) line += " · " + Say("Battery") + ": " + Say(pad.battery);
    padLine->SetText(line);
  }
  // This runs every frame, so the GUID already reported is remembered and the checks run only when
  // it changes. Without that, the same errors would fill the log.
  if (noted_ != pad.guid) {
    noted_ = pad.guid;
    if (pad.buttons == 0 && pad.axes == 0 && pad.hats == 0)
      Tell("pad: '" + pad.name + "' reports no buttons, sticks or hats; reconnect it or try another cable",
           true);
    else if (pad.buttons > shownButtons || pad.axes > 8)
      Tell("pad: '" + pad.name + "' reports " + std::to_string(pad.buttons) + " buttons and " +
               std::to_string(pad.axes) + " axes; the tester shows the pad's mapped ones",
           true);
    // Indexes start at 0, so a mapping that uses b10 needs 11 buttons, and 10 >= 10 is already too
    // high. A mapping without buttons gives -1 and never trips the test. This check comes last, so
    // its message replaces an earlier one on the label.
    if (auto line = pad.mapping == MappingSource::User ? pads.UserMapping(pad.guid) : std::nullopt;
        line && (line->HighestButton() >= pad.buttons || line->HighestAxis() >= pad.axes))
      Tell("pad: your mapping for '" + pad.name +
               "' uses buttons or axes this pad does not have; it may be for " +
               "another pad; remove it and map the pad again",
           true);
  }
  // Buttons light while pressed.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const auto button = static_cast<SDL_GameControllerButton>(b);
    // The drawing's children must carry SDL's own button names, such as "a" or "dpup". A button
    // without such a child is passed over.
    const char* name = SDL_GameControllerGetStringForButton(button);
    engine::GameObject* shown = name ? Child(drawing.get(), name) : nullptr;
    if (!shown) continue;
    // Without a controller no button counts as down, so a pad that has no mapping shows all its
    // buttons unlit.
    const bool down = c && SDL_GameControllerGetButton(c, button);
    if (auto* image = shown->GetComponent<engine::Image>()) image->color = down ? lit : unlit;
  }
  // Sticks: from the mapping, else the first four raw axes.
  auto axis = [&](SDL_GameControllerAxis a, std::size_t rawIndex) -> Sint16 {
    if (c) return SDL_GameControllerGetAxis(c, a);
    // A pad with fewer raw axes than asked for reads 0 here, which puts the dot in the centre.
    return raw && rawIndex < raw->axes.size() ? static_cast<Sint16>(raw->axes[rawIndex]) : 0;
  };
  const Sint16 lx = axis(SDL_CONTROLLER_AXIS_LEFTX, 0), ly = axis(SDL_CONTROLLER_AXIS_LEFTY, 1);
  const Sint16 rx = axis(SDL_CONTROLLER_AXIS_RIGHTX, 2), ry = axis(SDL_CONTROLLER_AXIS_RIGHTY, 3);
  auto stick = [&](engine::GameObject* circle, engine::Text* values, Sint16 x, Sint16 y) {
    // SDL's y axis grows downwards, hence the minus: a stick pushed fully up reads -32768 and
    // moves the dot by +dotTravel.
    if (engine::GameObject* dot = Child(circle, "Dot"))
      dot->rect().SetAnchoredPosition({Share(x) * dotTravel, -Share(y) * dotTravel});
    if (values) values->SetText(std::to_string(x) + ", " + std::to_string(y));
  };
  stick(leftStick.get(), leftValues.get(), lx, ly);
  stick(rightStick.get(), rightValues.get(), rx, ry);
  auto trigger = [&](engine::GameObject* bar, SDL_GameControllerAxis a) {
    // The fill's right edge follows the pull: 0 leaves the bar empty, 16384 fills about half of it
    // and 32767 all of it. Without a controller it stays empty.
    if (engine::GameObject* fill = Child(bar, "Fill"))
      fill->rect().SetAnchorMax(
          {std::clamp(c ? Share(SDL_GameControllerGetAxis(c, a)) : 0.0f, 0.0f, 1.0f), 1});
  };
  trigger(leftTrigger.get(), SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  trigger(rightTrigger.get(), SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  engine::Show(rumbleButton, c && SDL_GameControllerHasRumble(c));
  // The map and skip buttons are never shown together, since one needs a running mapping and the
  // other needs none.
  engine::Show(mapButton, !mapping_);
  engine::Show(removeButton, !mapping_ && pad.mapping == MappingSource::User);
  engine::Show(skipButton, mapping_.has_value());

  // Drift: each stick left alone for restSeconds.
  if (measured_ != pad.id) {
    // Samples from the pad before would mix with the new pad's, so both meters start again when
    // the id changes.
    measured_ = pad.id;
    left_ = DriftMeter(Drift());
    right_ = DriftMeter(Drift());
  }
  const float dt = world().deltaTime();
  left_.Sample(Share(lx), Share(ly), dt);
  right_.Sample(Share(rx), Share(ry), dt);
  // The readings are handed to Pads every frame, even while they are still empty. OnDisable clears
  // them again.
  pads.SetDrift(pad.id, left_.reading(), right_.reading());
  if (driftLine) {
    auto line = [&](const char* stickName, const DriftMeter& m) {
      std::string out = Say(stickName) + ": ";
      // Until the meter has a reading, the line tells the user what to do instead. The reading
      // must not be dereferenced before this test.
      if (!m.reading()) return out + Say("leave it alone to measure drift");
      const DriftReading& r = *m.reading();
      out += Percent(r.offsetPercent) + " · " + Say(DriftVerdictName(r.verdict));
      if (r.deadZonePercent > 0)
        out += " · " + Say("dead zone that hides it") + ": " + Percent(r.deadZonePercent);
      return out;
    };
    driftLine->SetText(line("Left stick", left_) + "\n" + line("Right stick", right_));
  }
  if (deadZoneLine) {
    // DeadZone gives a fraction and the label a whole percentage. Rounding matters, as a value of
    // 0.2499 would be cut to 24 % and not shown as 25 %.
    const int percent = static_cast<int>(std::lround(pads.DeadZone(pad.guid, defaultDeadZone) * 100));
    deadZoneLine->SetText(Say("Focus dead zone for this pad") + ": " + Percent(percent));
  }
}

void PadTester::FollowMapping(Pads& pads, const PadInfo* pad) {
  if (!mapping_) return;
  // Testing for null is not enough: when the mapped pad is unplugged, Update may already have
  // selected another one, whose input must not go into this mapping.
  if (!pad || pad->id != mappingPad_) {
    mapping_.reset();
    Tell("pad: the pad was unplugged during its mapping; nothing was stored; plug it in and map it again",
         true);
    return;
  }
  const std::optional<JoystickState> now = pads.RawState(mappingPad_);
  // A frame without a state neither feeds the mapping nor adds to the silent time.
  if (!now) return;
  const std::size_t before = mapping_->step();
  mapping_->Feed(*now);
  // This is the time since the last step was taken, not since the last input. Comparing the step
  // before and after Feed shows whether one was taken.
  silentFor_ = mapping_->step() != before ? 0 : silentFor_ + world().deltaTime();
  if (mapping_->done()) {
    // The line is copied out before the reset destroys the mapping that made it. The reset comes
    // before the error returns, so a failed mapping ends as well.
    auto line = mapping_->Line();
    mapping_.reset();
    if (!line) return Tell(line.error().message, true);
    // This is the only place where a guided mapping is stored, so stopping halfway leaves the
    // earlier mapping as it was.
    if (auto stored = pads.AddUserMapping(*line); !stored) return Tell(stored.error().message, true);
    engine::Log::Info("pad: mapped '" + line->name + "' (" + line->guid + ") into " +
                      pads.mappingFile().string());
    Tell(Say("Mapping stored; it is used from now on"), false);
    return;
  }
  // current() is not null here, as the finished case has returned above. The prompt is set again
  // every frame, so it replaces any other message while the mapping runs.
  std::string prompt = Say(mapping_->current()->prompt);
  if (silentFor_ >= silentSeconds)
    prompt.append("\n").append(Say("Nothing arrives from this pad; skip the step or check the cable"));
  if (auto* m = message.get()) m->SetText(prompt);
}

void PadTester::NextPad() {
  Pads* pads = world().Service<Pads>();
  if (!pads) return;
  const std::vector<PadInfo> connected = pads->Connected();
  if (connected.empty()) return;
  auto it =
      std::find_if(connected.begin(), connected.end(), [&](const PadInfo& p) { return p.id == selected_; });
  // The choice goes round: with the ids 3, 5 and 8, 8 is followed by 3. If the selected pad is no
  // longer in the list, the first one is taken.
  selected_ = (it == connected.end() || it + 1 == connected.end()) ? connected.front().id : (it + 1)->id;
  // The mapping belongs to the pad just left. If it were kept, FollowMapping would find another id
  // and report that the pad was unplugged.
  mapping_.reset();
}

void PadTester::Rumble() {
  Pads* pads = world().Service<Pads>();
  if (SDL_GameController* c = pads ? pads->Controller(selected_) : nullptr)
    if (SDL_GameControllerRumble(c, 0xC000, 0xC000, 400) != 0)
      Tell(std::string("pad: the pad did not rumble: ") + SDL_GetError(), true);
}

void PadTester::BeginMapping() {
  Pads* pads = world().Service<Pads>();
  if (!pads) return;
  for (const PadInfo& p : pads->Connected()) {
    if (p.id != selected_) continue;
    // This snapshot is what every later step is compared with. An input held at this moment counts
    // as its rest, so the pad should not be touched when the mapping begins.
    const std::optional<JoystickState> rest = pads->RawState(p.id);
    if (!rest) return;
    // A mapping already running is replaced. The id is kept beside it because FollowMapping checks
    // on every frame that the same pad is still selected.
    mapping_.emplace(p.guid, p.name, *rest);
    mappingPad_ = p.id;
    silentFor_ = 0;
    Tell(Say(mapping_->current()->prompt), false);
    return;
  }
}

void PadTester::SkipStep() {
  if (mapping_) {
    // Skipping the last step ends the mapping. The next FollowMapping then finds it done and
    // stores the line, or reports that every step was skipped.
    mapping_->Skip();
    silentFor_ = 0;
  }
}

void PadTester::RemoveMapping() {
  Pads* pads = world().Service<Pads>();
  if (!pads) return;
  for (const PadInfo& p : pads->Connected()) {
    if (p.id != selected_) continue;
    // The mapping is removed by GUID, not by id, so it concerns every pad with that GUID.
    auto removed = pads->RemoveUserMapping(p.guid);
    if (!removed) return Tell(removed.error().message, true);
    engine::Log::Info("pad: removed the mapping of '" + p.name + "' from " + pads->mappingFile().string());
    Tell(Say("Mapping removed; it is gone after the next start"), false);
  }
}

// The amount is in whole percent here, while DeadZone gives the value back as a fraction. The
// selected id is looked up again because the dead zone is kept by GUID.
void PadTester::ChangeDeadZone(int percent) {
  Pads* pads = world().Service<Pads>();
  if (!pads) return;
  for (const PadInfo& p : pads->Connected())
    if (p.id == selected_) pads->SetDeadZone(p.guid, percent);
}

void PadTester::DeadZoneDown() {
  Pads* pads = world().Service<Pads>();
  // Without the Pads service the list is empty, so the loop body, which uses the pointer, does not
  // run.
  for (const PadInfo& p : pads ? pads->Connected() : std::vector<PadInfo>{})
    if (p.id == selected_)
      ChangeDeadZone(static_cast<int>(std::lround(pads->DeadZone(p.guid, defaultDeadZone) * 100)) -
                     deadZoneStep);
}

void PadTester::DeadZoneUp() {
  Pads* pads = world().Service<Pads>();
  for (const PadInfo& p : pads ? pads->Connected() : std::vector<PadInfo>{})
    if (p.id == selected_)
      ChangeDeadZone(static_cast<int>(std::lround(pads->DeadZone(p.guid, defaultDeadZone) * 100)) +
                     deadZoneStep);
}

void PadTester::UseSuggested() {
  int percent = 0;
  // One dead zone serves both sticks, so the larger suggestion counts. With 12 for the left, 18
  // for the right and a default of 0.15 the result is 18; with a default of 0.25 it is 25.
  for (const DriftMeter* m : {&left_, &right_})
    if (m->reading()) percent = std::max(percent, m->reading()->deadZonePercent);
  // One measured stick is enough to go on. Only when neither has a reading is the user told to
  // leave the sticks alone, and the dead zone stays as it was.
  if (!left_.reading() && !right_.reading()) return Tell(Say("leave it alone to measure drift"), false);
  // The focus needs a clear push whatever the drift: never below the default.
  ChangeDeadZone(std::max(percent, static_cast<int>(std::lround(defaultDeadZone * 100))));
}

// Inside the app quitOnLeave is off and this does nothing, so the screen is closed by its close
// button and the app keeps running.
void PadTester::Leave() {
  if (!quitOnLeave) return;
  if (auto* device = world().Service<platform::Device>()) device->Quit();
}

// Fields and operations are registered under these texts, not under their C++ names. Renaming a
// member leaves the text as it is, and changing a text breaks whatever refers to it by the old
// one.
void PadTester::Describe(engine::TypeInfo<PadTester>& t) {
  t.field("padLine", &PadTester::padLine)
      .field("drawing", &PadTester::drawing)
      .field("leftStick", &PadTester::leftStick)
      .field("rightStick", &PadTester::rightStick)
      .field("leftValues", &PadTester::leftValues)
      .field("rightValues", &PadTester::rightValues)
      .field("leftTrigger", &PadTester::leftTrigger)
      .field("rightTrigger", &PadTester::rightTrigger)
      .field("driftLine", &PadTester::driftLine)
      .field("deadZoneLine", &PadTester::deadZoneLine)
      .field("message", &PadTester::message)
      .field("noPad", &PadTester::noPad)
      .field("padView", &PadTester::padView)
      .field("rumbleButton", &PadTester::rumbleButton)
      .field("mapButton", &PadTester::mapButton)
      .field("skipButton", &PadTester::skipButton)
      .field("removeButton", &PadTester::removeButton)
      .field("closeButton", &PadTester::closeButton)
      .field("lit", &PadTester::lit)
      .field("unlit", &PadTester::unlit)
      .field("holdSeconds", &PadTester::holdSeconds)
      .field("silentSeconds", &PadTester::silentSeconds)
      .field("dotTravel", &PadTester::dotTravel)
      .field("deadZoneStep", &PadTester::deadZoneStep)
      .field("defaultDeadZone", &PadTester::defaultDeadZone)
      .field("restSeconds", &PadTester::restSeconds)
      .field("stillTolerance", &PadTester::stillTolerance)
      .field("slightAt", &PadTester::slightAt)
      .field("driftingAt", &PadTester::driftingAt)
      .field("deadZoneMargin", &PadTester::deadZoneMargin)
      .field("shownButtons", &PadTester::shownButtons)
      .field("quitOnLeave", &PadTester::quitOnLeave)
      .operation("NextPad", &PadTester::NextPad)
      .operation("Rumble", &PadTester::Rumble)
      .operation("BeginMapping", &PadTester::BeginMapping)
      .operation("SkipStep", &PadTester::SkipStep)
      .operation("RemoveMapping", &PadTester::RemoveMapping)
      .operation("DeadZoneDown", &PadTester::DeadZoneDown)
      .operation("DeadZoneUp", &PadTester::DeadZoneUp)
      .operation("UseSuggested", &PadTester::UseSuggested)
      .operation("Leave", &PadTester::Leave);
}

}  // namespace desktop
