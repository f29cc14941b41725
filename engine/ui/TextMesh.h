// A text mesh placed in the world (drawn by the same text renderer as the UI label).
#pragma once

#include "engine/ui/TextDisplay.h"

namespace engine {

// Its own type, so code that tries the label types in turn can tell it from the others.
class TextMesh final : public TextDisplay {
 public:
  TextMesh() { color = Color{1, 1, 1, 1}; }

  static void Describe(TypeInfo<TextMesh>& t);
};

}  // namespace engine
