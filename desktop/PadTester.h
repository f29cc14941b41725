// The pad tester screen: each connected pad's name, kind, mapping source and battery; a drawing in
// which every button lights while pressed; the sticks as dots with their raw values; the triggers as
// bars; rumble; stick drift measured at rest with its verdict; the pad's own focus dead zone; and the
// guided mapping of a pad SDL does not know. While it is shown it takes every pad button from the
// focus; B held for holdSeconds presses its close button.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "desktop/PadDrift.h"
#include "desktop/PadMapping.h"
#include "engine/Component.h"
#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace desktop {

class Pads;
struct PadInfo;

class PadTester final : public engine::Component {
 public:
  engine::Ref<engine::Text> padLine;          // name, kind, mapping, battery
  engine::Ref<engine::GameObject> drawing;    // children named by SDL's buttons (a, dpup, start, ...)
  engine::Ref<engine::GameObject> leftStick;  // a circle with a child "Dot"
  engine::Ref<engine::GameObject> rightStick;
  engine::Ref<engine::Text> leftValues;
  engine::Ref<engine::Text> rightValues;
  engine::Ref<engine::GameObject> leftTrigger;  // a bar with a child "Fill"
  engine::Ref<engine::GameObject> rightTrigger;
  engine::Ref<engine::Text> driftLine;
  engine::Ref<engine::Text> deadZoneLine;
  engine::Ref<engine::Text> message;  // prompts of the guided mapping and the pads' problems
  engine::Ref<engine::GameObject> noPad;
  engine::Ref<engine::GameObject> padView;  // what shows only while a pad is connected
  engine::Ref<engine::GameObject> rumbleButton;
  engine::Ref<engine::GameObject> mapButton;
  engine::Ref<engine::GameObject> skipButton;
  engine::Ref<engine::GameObject> removeButton;
  engine::Ref<engine::Button> closeButton;
  engine::Color lit{0.35f, 0.8f, 0.45f, 1};
  engine::Color unlit{0.25f, 0.28f, 0.36f, 1};
  float holdSeconds = 1;         // B held this long leaves
  float silentSeconds = 10;      // a mapping step without any input this long says so
  float dotTravel = 50;          // reference units from a circle's centre to its edge
  int deadZoneStep = 5;          // percent per press
  float defaultDeadZone = 0.5f;  // the focus's dead zone for a pad without its own
  float restSeconds = 2;
  float stillTolerance = 0.02f;
  float slightAt = 0.05f;
  float driftingAt = 0.12f;
  float deadZoneMargin = 0.03f;
  int shownButtons = 32;     // of a pad with more, the first ones are tested
  bool quitOnLeave = false;  // the tester opened on its own (--pad-tester): leaving quits

  void NextPad();
  void Rumble();
  void BeginMapping();
  void SkipStep();
  void RemoveMapping();
  void DeadZoneDown();
  void DeadZoneUp();
  void UseSuggested();
  void Leave();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(engine::TypeInfo<PadTester>& t);

 private:
  std::string Say(const std::string& english);
  void Tell(const std::string& text, bool problem);
  void ShowPad(Pads& pads, const PadInfo& pad);
  void FollowMapping(Pads& pads, const PadInfo* pad);
  void ChangeDeadZone(int percent);
  DriftSettings Drift() const;

  SDL_JoystickID selected_ = -1;
  SDL_JoystickID measured_ = -1;  // the pad the meters measure
  DriftMeter left_, right_;
  float bHeld_ = 0;
  bool leaving_ = false;
  std::optional<GuidedMapping> mapping_;
  SDL_JoystickID mappingPad_ = -1;
  float silentFor_ = 0;
  std::string noted_;  // the pad whose problems were said already
};

}  // namespace desktop
