// Base of the four text displays a label can be (UI label, world text mesh, rich-text label in the
// world, rich-text UI label): the text and its look, read by the one text renderer.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
void DescribeEnum(EnumInfo<HorizontalWrapMode>& e);
void DescribeEnum(EnumInfo<VerticalWrapMode>& e);
void DescribeEnum(EnumInfo<FontStyle>& e);

class TextDisplay : public Component {
 public:
  std::string text;
  Color color{0.196f, 0.196f, 0.196f, 1};
  std::string font = "Noto Sans";  // family name, found through the system's font lists
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bestFit = false;  // shrink or grow the size between minSize and maxSize to fit the rect
  int minSize = 10;
  int maxSize = 40;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  TextDisplay();
  TextDisplay(const TextDisplay& other);
  ~TextDisplay() override = 0;

  void SetText(std::string value) { text = std::move(value); }
  // Changes whenever the text or any part of its look changed since the last read, and differs
  // between any two labels, so a renderer may cache its layout by (label, version).
  std::uint64_t version() const;

  static void Describe(TypeInfo<TextDisplay>& t);

 private:
  struct Look {
    std::string text;
    Color color;
    std::string font;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int minSize = 0;
    int maxSize = 0;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  };
  Look Current() const;

  mutable Look seen_;
  mutable std::uint64_t version_;
};

}  // namespace engine
