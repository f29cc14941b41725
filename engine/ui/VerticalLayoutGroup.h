// A layout group that stacks its shown children from the top, one below the other.
#pragma once

#include "engine/LayoutGroup.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// Each child's own size (its sizeDelta) is both its minimum and its preferred size. With child
// control the group sets the child's size along that axis; without it the child keeps its size
// and sits in its slot by the alignment. Force-expand gives each child an equal share of the
// space left over (its slot grows; the child too when the group controls its size).
class VerticalLayoutGroup : public LayoutGroup {
 public:
  RectOffset padding;  // reference units
  float spacing = 0;   // reference units
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void Arrange(GameObject& self, Rect selfRect, float scale) override;
  // Asks for a new arrangement now (settings written from code are also picked up each frame).
  void SetDirty();
  void Update() override;

  static void Describe(TypeInfo<VerticalLayoutGroup>& t);

 private:
  struct Settings {
    RectOffset padding;
    float spacing;
    TextAnchor childAlignment;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    friend bool operator==(const Settings&, const Settings&) = default;
  };
  Settings Current() const;

  Settings arranged_{};
};

}  // namespace engine
