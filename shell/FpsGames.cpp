// The frame-rate label.
#include "shell/FpsGames.h"

#include <charconv>
#include <limits>
#include <string>

#include "engine/World.h"
#include "engine/ui/TextDisplay.h"

namespace padshelf {

namespace {

// The shortest text that reads back as the same single-precision number.
std::string FloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

void FpsGames::Update() {
  engine::TextDisplay* label = fps.get();
  if (!label) return;
  label->gameObject().SetActive(activarFPS);
  if (!activarFPS) return;
  const float step = world().deltaTime();
  label->SetText("FPS: " + FloatText(step > 0 ? 1.0f / step : std::numeric_limits<float>::infinity()));
}

void FpsGames::Describe(engine::TypeInfo<FpsGames>& t) {
  t.field("activarFPS", &FpsGames::activarFPS).field("fps", &FpsGames::fps);
}

}  // namespace padshelf
