// A UI image that shows a whole texture (or a part of it given in texture coordinates).
#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {

// A rectangle in texture coordinates (0..1, origin bottom-left).
struct UVRect {
  float x = 0;
  float y = 0;
  float width = 1;
  float height = 1;
  friend bool operator==(const UVRect&, const UVRect&) = default;
  static void Describe(RecordInfo<UVRect>& r) {
    r.name("UVRect")
        .field("x", &UVRect::x)
        .field("y", &UVRect::y)
        .field("width", &UVRect::width)
        .field("height", &UVRect::height);
  }
};

class RawImage : public Component {
 public:
  UiRole uiRole() const override { return UiRole::RawImage; }
  std::shared_ptr<Texture2D> texture;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  UVRect uvRect;

  static void Describe(TypeInfo<RawImage>& t);
};

}  // namespace engine
