// Registration of the engine's component types and the value names of their enumerations.
#include "engine/EngineTypes.h"

#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/FirstFocus.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PadShortcut.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextUI.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// Pairs each component class with the name it is registered under. The string is independent of
// the template argument, so renaming a class in C++ leaves its registered name as it was, and the
// compiler does not notice when the two differ. Each Add returns something the next Add can be
// called on, which lets the list be one expression; a new component type needs its header included
// above and one more link in the chain.
void RegisterEngineTypes(TypeRegistry& r) {
  r.Add<Text>("Text")
      .Add<TextMesh>("TextMesh")
      .Add<RichText>("RichText")
      .Add<RichTextUI>("RichTextUI")
      .Add<Image>("Image")
      .Add<RawImage>("RawImage")
      .Add<Button>("Button")
      .Add<Slider>("Slider")
      .Add<Scrollbar>("Scrollbar")
      .Add<GridLayoutGroup>("GridLayoutGroup")
      .Add<VerticalLayoutGroup>("VerticalLayoutGroup")
      .Add<ScrollRect>("ScrollRect")
      .Add<Mask>("Mask")
      .Add<RectMask2D>("RectMask2D")
      .Add<AudioSource>("AudioSource")
      .Add<Camera>("Camera")
      .Add<FirstFocus>("FirstFocus")
      .Add<PadShortcut>("PadShortcut");
}

// One of a set of overloads told apart only by the enumeration in the parameter type, so each
// enumeration needs its own function even where the labels match. A label is a plain string beside
// its enumerator: an enumerator added in the header gets no label until a line is added here, and
// a mistyped label still compiles.
void DescribeEnum(EnumInfo<TextAnchor>& e) {
  e.name("TextAnchor")
      .value("UpperLeft", TextAnchor::UpperLeft)
      .value("UpperCenter", TextAnchor::UpperCenter)
      .value("UpperRight", TextAnchor::UpperRight)
      .value("MiddleLeft", TextAnchor::MiddleLeft)
      .value("MiddleCenter", TextAnchor::MiddleCenter)
      .value("MiddleRight", TextAnchor::MiddleRight)
      .value("LowerLeft", TextAnchor::LowerLeft)
      .value("LowerCenter", TextAnchor::LowerCenter)
      .value("LowerRight", TextAnchor::LowerRight);
}

// "Overflow" is also a label of VerticalWrapMode; the two do not clash, since each function fills
// an EnumInfo of its own type.
void DescribeEnum(EnumInfo<HorizontalWrapMode>& e) {
  e.name("HorizontalWrapMode")
      .value("Wrap", HorizontalWrapMode::Wrap)
      .value("Overflow", HorizontalWrapMode::Overflow);
}

void DescribeEnum(EnumInfo<VerticalWrapMode>& e) {
  e.name("VerticalWrapMode")
      .value("Truncate", VerticalWrapMode::Truncate)
      .value("Overflow", VerticalWrapMode::Overflow);
}

// Bold with italic is a single enumerator with its own label, not a pair of labels to combine.
void DescribeEnum(EnumInfo<FontStyle>& e) {
  e.name("FontStyle")
      .value("Normal", FontStyle::Normal)
      .value("Bold", FontStyle::Bold)
      .value("Italic", FontStyle::Italic)
      .value("BoldAndItalic", FontStyle::BoldAndItalic);
}

// Enumerations nested in a class are named with a dot, "Image.Type", where C++ writes Image::Type.
// The outer name keeps apart enumerations that share a short name, such as the two called
// Direction below.
void DescribeEnum(EnumInfo<Image::Type>& e) {
  e.name("Image.Type")
      .value("Simple", Image::Type::Simple)
      .value("Sliced", Image::Type::Sliced)
      .value("Filled", Image::Type::Filled);
}

void DescribeEnum(EnumInfo<Image::FillMethod>& e) {
  e.name("Image.FillMethod")
      .value("Horizontal", Image::FillMethod::Horizontal)
      .value("Vertical", Image::FillMethod::Vertical)
      .value("Radial360", Image::FillMethod::Radial360);
}

void DescribeEnum(EnumInfo<Button::Transition>& e) {
  e.name("Button.Transition")
      .value("None", Button::Transition::None)
      .value("ColorTint", Button::Transition::ColorTint);
}

// Separate from Button.Transition above: both are nested in Button, so only the part after the dot
// tells their names apart.
void DescribeEnum(EnumInfo<Button::State>& e) {
  e.name("Button.State")
      .value("Normal", Button::State::Normal)
      .value("Highlighted", Button::State::Highlighted)
      .value("Pressed", Button::State::Pressed)
      .value("Disabled", Button::State::Disabled);
}

void DescribeEnum(EnumInfo<Slider::Direction>& e) {
  e.name("Slider.Direction")
      .value("LeftToRight", Slider::Direction::LeftToRight)
      .value("RightToLeft", Slider::Direction::RightToLeft)
      .value("BottomToTop", Slider::Direction::BottomToTop)
      .value("TopToBottom", Slider::Direction::TopToBottom);
}

// Repeats the four labels of Slider.Direction, but Scrollbar::Direction is a distinct C++ type, so
// the overload for the slider does not accept it. A direction added to one is not added to the
// other.
void DescribeEnum(EnumInfo<Scrollbar::Direction>& e) {
  e.name("Scrollbar.Direction")
      .value("LeftToRight", Scrollbar::Direction::LeftToRight)
      .value("RightToLeft", Scrollbar::Direction::RightToLeft)
      .value("BottomToTop", Scrollbar::Direction::BottomToTop)
      .value("TopToBottom", Scrollbar::Direction::TopToBottom);
}

void DescribeEnum(EnumInfo<GridLayoutGroup::Corner>& e) {
  e.name("GridLayoutGroup.Corner")
      .value("UpperLeft", GridLayoutGroup::Corner::UpperLeft)
      .value("UpperRight", GridLayoutGroup::Corner::UpperRight)
      .value("LowerLeft", GridLayoutGroup::Corner::LowerLeft)
      .value("LowerRight", GridLayoutGroup::Corner::LowerRight);
}

// Shares the labels "Horizontal" and "Vertical" with Image.FillMethod, so a label identifies a
// value only together with its enumeration.
void DescribeEnum(EnumInfo<GridLayoutGroup::Axis>& e) {
  e.name("GridLayoutGroup.Axis")
      .value("Horizontal", GridLayoutGroup::Axis::Horizontal)
      .value("Vertical", GridLayoutGroup::Axis::Vertical);
}

void DescribeEnum(EnumInfo<GridLayoutGroup::Constraint>& e) {
  e.name("GridLayoutGroup.Constraint")
      .value("Flexible", GridLayoutGroup::Constraint::Flexible)
      .value("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount)
      .value("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount);
}

// The label is given by hand and not derived from the enumerator, so renaming Clamped in the
// header means editing the enumerator here while the string "Clamped" can stay.
void DescribeEnum(EnumInfo<ScrollRect::MovementType>& e) {
  e.name("ScrollRect.MovementType")
      .value("Unrestricted", ScrollRect::MovementType::Unrestricted)
      .value("Elastic", ScrollRect::MovementType::Elastic)
      .value("Clamped", ScrollRect::MovementType::Clamped);
}

}  // namespace engine
