// Base of components that place their object's children (grid and vertical layouts).
#pragma once

#include "engine/Component.h"

namespace engine {

class LayoutGroup : public Component {
 public:
  // Sets the computed rectangle of every shown child of `self`, whose rectangle is `selfRect`
  // (screen pixels); `scale` converts reference units to pixels.
  virtual void Arrange(GameObject& self, Rect selfRect, float scale) = 0;
  LayoutGroup* asLayoutGroup() final { return this; }

  static void Describe(TypeInfo<LayoutGroup>&) {}
};

}  // namespace engine
