// Text displays: the field table shared by the four label types and the look version.
#include "engine/ui/TextDisplay.h"

#include <atomic>

namespace engine {
namespace {

// One counter for every label, so a version never repeats across labels (a renderer cache keyed
// by label address and version cannot mistake a new label for a freed one).
std::uint64_t NextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

TextDisplay::TextDisplay() : version_(NextVersion()) { seen_ = Current(); }

TextDisplay::TextDisplay(const TextDisplay& other)
    : Component(other),
      text(other.text),
      color(other.color),
      font(other.font),
      fontSize(other.fontSize),
      fontStyle(other.fontStyle),
      lineSpacing(other.lineSpacing),
      alignment(other.alignment),
      bestFit(other.bestFit),
      minSize(other.minSize),
      maxSize(other.maxSize),
      horizontalOverflow(other.horizontalOverflow),
      verticalOverflow(other.verticalOverflow),
      seen_(other.seen_),
      version_(NextVersion()) {}

TextDisplay::~TextDisplay() = default;

TextDisplay::Look TextDisplay::Current() const {
  return Look{text,      color,   font,    fontSize, fontStyle,          lineSpacing,
              alignment, bestFit, minSize, maxSize,  horizontalOverflow, verticalOverflow};
}

std::uint64_t TextDisplay::version() const {
  // Compared member by member first so an unchanged label costs no string copy.
  const bool same =
      text == seen_.text && color == seen_.color && font == seen_.font && fontSize == seen_.fontSize &&
      fontStyle == seen_.fontStyle && lineSpacing == seen_.lineSpacing && alignment == seen_.alignment &&
      bestFit == seen_.bestFit && minSize == seen_.minSize && maxSize == seen_.maxSize &&
      horizontalOverflow == seen_.horizontalOverflow && verticalOverflow == seen_.verticalOverflow;
  if (!same) {
    seen_ = Current();
    version_ = NextVersion();
  }
  return version_;
}

void TextDisplay::Describe(TypeInfo<TextDisplay>& t) {
  t.field("text", &TextDisplay::text)
      .field("color", &TextDisplay::color)
      .field("font", &TextDisplay::font)
      .field("fontSize", &TextDisplay::fontSize)
      .placement()
      .field("fontStyle", &TextDisplay::fontStyle)
      .field("lineSpacing", &TextDisplay::lineSpacing)
      .placement()
      .field("alignment", &TextDisplay::alignment)
      .placement()
      .field("bestFit", &TextDisplay::bestFit)
      .placement()
      .field("minSize", &TextDisplay::minSize)
      .placement()
      .field("maxSize", &TextDisplay::maxSize)
      .placement()
      .field("horizontalOverflow", &TextDisplay::horizontalOverflow)
      .field("verticalOverflow", &TextDisplay::verticalOverflow);
}

}  // namespace engine
