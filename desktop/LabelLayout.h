// How a label of the scene becomes a text layout request: its text, font, alignment, wrapping and fit,
// scaled from reference pixels to the screen's. The renderer and the layout check both use it, so
// what the check measures is what the screen draws.
#pragma once

#include <string>

#include "desktop/TextLayout.h"
#include "engine/ui/TextDisplay.h"

namespace desktop {

struct LabelFitSettings {
  // No label is drawn below this size, in reference pixels (540 x 960 reference screen): a label's own
  // size and its best fit's smallest are raised to it.
  int minimumSize = 14;
};

HAlign HorizontalOf(engine::TextAnchor anchor);
VAlign VerticalOf(engine::TextAnchor anchor);

// A size in reference pixels at `scale` screen pixels per reference pixel, within the fonts' range.
int ScaledSize(int size, float scale);

// The request for `label` laid out in a box of width x height screen pixels: best fit from
// max(label.minSize, fit.minimumSize) to label.maxSize (at least that), a fixed size of at least the floor.
LayoutRequest RequestForLabel(const engine::TextDisplay& label, int width, int height, float scale,
                              const std::string& language, const LabelFitSettings& fit = {});

}  // namespace desktop
