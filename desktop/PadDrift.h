// Stick drift: how far a stick left alone rests from its centre, the verdict on it and the dead zone
// that would hide it. The pad tester feeds it each frame's stick position.
#pragma once

#include <optional>
#include <string>

namespace desktop {

struct DriftSettings {
  float restSeconds = 2;         // a stick still this long is taken as left alone
  float stillTolerance = 0.02f;  // share of the travel a stick may wobble and still count as still
  float slightAt = 0.05f;        // rest offsets from this share of the travel are slight drift
  float driftingAt = 0.12f;      // and from this one drifting
  float deadZoneMargin = 0.03f;  // added to the offset for the suggested dead zone
};

enum class DriftVerdict { Fine, Slight, Drifting };

// "fine", "slight", "drifting": the dump's words and the English texts' keys.
const char* DriftVerdictName(DriftVerdict verdict);

// A finished measurement: the rest offset and the dead zone that would hide it, both in whole
// percent of the travel from the centre to the edge.
struct DriftReading {
  int offsetPercent = 0;
  DriftVerdict verdict = DriftVerdict::Fine;
  int deadZonePercent = 0;  // 0: none needed
};

DriftReading JudgeDrift(float offset, const DriftSettings& settings);

class DriftMeter {
 public:
  explicit DriftMeter(DriftSettings settings = {}) : settings_(settings) {}

  // One frame: the stick's position (each axis -1 .. 1) and the seconds since the last sample.
  void Sample(float x, float y, float seconds);
  // The last reading taken after a rest; none before the first rest.
  const std::optional<DriftReading>& reading() const { return reading_; }
  // Whether the stick has been still long enough for the current reading.
  bool resting() const { return stillFor_ >= settings_.restSeconds; }
  void Reset();

 private:
  DriftSettings settings_;
  float anchorX_ = 0, anchorY_ = 0;
  bool anchored_ = false;
  float stillFor_ = 0;
  double sumX_ = 0, sumY_ = 0;
  long long samples_ = 0;
  std::optional<DriftReading> reading_;
};

}  // namespace desktop
