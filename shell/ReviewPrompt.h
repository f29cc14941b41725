// What the shell asks of the in-app review prompt when the main menu appears. The prompt itself
// (sharing/AppReview) sits above the shell and implements this; the shell holds it as `review`.
#pragma once

#include "engine/Component.h"

namespace padshelf {

class ReviewPrompt : public engine::Component {
 public:
  // Shows the prompt when its conditions hold.
  virtual void CompruebaValorar() = 0;
};

}  // namespace padshelf
