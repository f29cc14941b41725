// Camera: the field table.
#include "engine/ui/Camera.h"

namespace engine {

void Camera::Describe(TypeInfo<Camera>& t) {
  t.field("targetTexture", &Camera::targetTexture)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("cullingRoot", &Camera::cullingRoot);
}

}  // namespace engine
