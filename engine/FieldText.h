// The text form of a component's field value, as the state dump writes it and as the automation's
// `expect field` compares it: true/false, 3, 1.5, texts as they are, null for no text or an absent
// reference, objects by path, enums by name, assets by name, lists and records as compact JSON.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Result.h"

namespace engine {

Result<std::string> FieldValueText(const Component& component, std::string_view fieldName);

// The shortest text that reads back as the same float ("1.5", "0.1", "3", "1e+20").
std::string FloatText(float value);

}  // namespace engine
