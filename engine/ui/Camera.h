// A camera: draws a part of the scene (its culling root and what lies under it) to the screen or
// into a render texture, over a background colour. Disabled, it draws nothing.
#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {

class Camera : public Component {
 public:
  std::shared_ptr<RenderTexture> targetTexture;  // absent: the screen
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
  Ref<GameObject> cullingRoot;  // absent: the whole scene

  static void Describe(TypeInfo<Camera>& t);
};

}  // namespace engine
