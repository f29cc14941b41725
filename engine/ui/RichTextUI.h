// A rich-text label of the user interface.
#pragma once

#include "engine/ui/TextDisplay.h"

namespace engine {

// Its own type, so code that tries the label types in turn can tell it from the others.
class RichTextUI final : public TextDisplay {
 public:
  RichTextUI() {
    color = Color{1, 1, 1, 1};
    fontSize = 36;
    minSize = 18;
    maxSize = 72;
    verticalOverflow = VerticalWrapMode::Overflow;
  }

  static void Describe(TypeInfo<RichTextUI>& t);
};

}  // namespace engine
