// Label layout requests: the one translation of a label's look into a TextLayout request.
#include "desktop/LabelLayout.h"

#include <algorithm>
#include <cmath>

#include "desktop/FontLibrary.h"
#include "engine/ui/UiTypes.h"

namespace desktop {

// Turns a scene label into a layout request in screen pixels. RequestForLabel copies the text and
// font, takes both alignments from the one anchor through HorizontalOf and VerticalOf, and puts
// the sizes through ScaledSize. Anchor fractions are split at a quarter and three quarters, so 0,
// 0.5 and 1 give left, centre and right.
HAlign HorizontalOf(engine::TextAnchor anchor) {
  const float x = engine::AnchorX(anchor);
  return x < 0.25f ? HAlign::Left : x < 0.75f ? HAlign::Center : HAlign::Right;
}

VAlign VerticalOf(engine::TextAnchor anchor) {
  const float y = engine::AnchorFromTop(anchor);
  return y < 0.25f ? VAlign::Upper : y < 0.75f ? VAlign::Middle : VAlign::Lower;
}

int ScaledSize(int size, float scale) {
  const float px = static_cast<float>(size) * scale;
  if (!std::isfinite(px)) return FontLibrary::kMinPixelSize;
  // The clamp comes before the rounding so that the cast to int can't overflow; ClampSize then
  // applies the fonts' own range. Size 14 at scale 1.5 is 21.
  return FontLibrary::ClampSize(static_cast<int>(std::lround(std::clamp(px, 0.0f, 4096.0f))));
}

LayoutRequest RequestForLabel(const engine::TextDisplay& label, int width, int height, float scale,
                              const std::string& language, const LabelFitSettings& fit) {
  LayoutRequest request;
  request.text = label.text;
  request.font.family = label.font;
  request.font.bold =
      label.fontStyle == engine::FontStyle::Bold || label.fontStyle == engine::FontStyle::BoldAndItalic;
  request.font.italic =
      label.fontStyle == engine::FontStyle::Italic || label.fontStyle == engine::FontStyle::BoldAndItalic;
  request.font.language = language;
  // No label is laid out below the floor: neither its own size nor best fit's smallest.
  const int floor = std::max(label.minSize, fit.minimumSize);
  request.size = ScaledSize(std::max(label.fontSize, fit.minimumSize), scale);
  request.lineSpacing = std::isfinite(label.lineSpacing) ? label.lineSpacing : 1.0f;
  request.hAlign = HorizontalOf(label.alignment);
  request.vAlign = VerticalOf(label.alignment);
  request.wrap = label.horizontalOverflow == engine::HorizontalWrapMode::Wrap;
  request.truncate = label.verticalOverflow == engine::VerticalWrapMode::Truncate;
  request.bestFit = label.bestFit;
  request.minSize = ScaledSize(floor, scale);
  // Raised to the floor so that the range can't turn over: minSize 10 and maxSize 12 under a
  // minimum of 14 become 14 to 14 before scaling.
  request.maxSize = ScaledSize(std::max(label.maxSize, floor), scale);
  request.width = std::max(0, width);
  request.height = std::max(0, height);
  return request;
}

}  // namespace desktop
