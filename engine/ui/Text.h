// A text label of the user interface.
#pragma once

#include "engine/ui/TextDisplay.h"

namespace engine {

// Its own type, so code that tries the label types in turn can tell it from the others.
class Text final : public TextDisplay {
 public:
  Text() = default;

  static void Describe(TypeInfo<Text>& t);
};

}  // namespace engine
