// RectMask2D: it has no fields; the clip itself is computed by MaskClip (Mask.h).
#include "engine/ui/RectMask2D.h"

namespace engine {

void RectMask2D::Describe(TypeInfo<RectMask2D>&) {}

}  // namespace engine
