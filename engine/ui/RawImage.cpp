// RawImage: the field table.
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::Describe(TypeInfo<RawImage>& t) {
  t.field("texture", &RawImage::texture)
      .field("color", &RawImage::color)
      .field("raycastTarget", &RawImage::raycastTarget)
      .field("uvRect", &RawImage::uvRect);
}

}  // namespace engine
