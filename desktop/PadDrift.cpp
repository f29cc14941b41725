// Drift measurement: a stick still for a while is resting; its mean position is its drift.
#include "desktop/PadDrift.h"

#include <algorithm>
#include <cmath>

namespace desktop {

const char* DriftVerdictName(DriftVerdict verdict) {
  switch (verdict) {
    case DriftVerdict::Fine:
      return "fine";
    case DriftVerdict::Slight:
      return "slight";
    case DriftVerdict::Drifting:
      return "drifting";
  }
  return "fine";
}

DriftReading JudgeDrift(float offset, const DriftSettings& settings) {
  DriftReading r;
  const float share = std::clamp(std::isfinite(offset) ? offset : 1.0f, 0.0f, 1.0f);
  r.offsetPercent = static_cast<int>(std::lround(share * 100));
  r.verdict = share >= settings.driftingAt ? DriftVerdict::Drifting
              : share >= settings.slightAt ? DriftVerdict::Slight
                                           : DriftVerdict::Fine;
  // A stick that rests within half a percent of its centre needs no dead zone.
  if (share >= 0.005f) {
    const float zone = std::min(1.0f, share + std::max(0.0f, settings.deadZoneMargin));
    r.deadZonePercent = static_cast<int>(std::ceil(zone * 100 - 1e-3f));
  }
  return r;
}

void DriftMeter::Reset() {
  anchored_ = false;
  stillFor_ = 0;
  sumX_ = sumY_ = 0;
  samples_ = 0;
}

void DriftMeter::Sample(float x, float y, float seconds) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!anchored_ || std::max(std::fabs(x - anchorX_), std::fabs(y - anchorY_)) > settings_.stillTolerance) {
    // Moved: the rest starts again from here.
    Reset();
    anchored_ = true;
    anchorX_ = x;
    anchorY_ = y;
  }
  stillFor_ += std::max(0.0f, seconds);
  sumX_ += x;
  sumY_ += y;
  ++samples_;
  if (!resting()) return;
  const double mx = sumX_ / static_cast<double>(samples_);
  const double my = sumY_ / static_cast<double>(samples_);
  reading_ = JudgeDrift(static_cast<float>(std::sqrt(mx * mx + my * my)), settings_);
}

}  // namespace desktop
