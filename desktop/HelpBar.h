// The help bar: a slim translucent strip at the foot of the screen that names, with the glyphs of
// the pad or keys in use, what each button does now. The app host hands it the actions every frame
// (desktop/HelpActions.h); it lays them out in as many rows as the width needs and translates each
// meaning with the labels under `meanings`, which follow the stored language.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/HelpActions.h"
#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {
struct Sprite;
}

namespace desktop {

class HelpBar final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bar;       // the strip; its children are the slots, in order
  engine::Ref<engine::GameObject> meanings;  // hidden: one translated label per meaning, named by it
  std::shared_ptr<engine::Sprite> crossSprite;
  std::shared_ptr<engine::Sprite> ringSprite;
  std::shared_ptr<engine::Sprite> squareSprite;
  std::shared_ptr<engine::Sprite> triangleSprite;
  float rowHeight = 34;   // reference units
  float padding = 6;      // above and below the rows, and at the ends
  float glyphSize = 26;   // a disc's side; a key's height
  float gap = 6;          // between a glyph and its meaning
  float slotGap = 18;     // between one action and the next
  int meaningSize = 16;   // the meanings' text size (they shrink to 14 to fit)
  int keySize = 13;       // the text size on keys and discs
  float emShare = 0.58f;  // a Latin letter's width as a share of the text size, for the layout's estimate

  // Shows `entries` with the glyphs of `set` (those the set has no key for are left out), or
  // hides the bar. Returns the entries shown.
  std::vector<HelpEntry> Show(const std::vector<HelpEntry>& entries, GlyphSet set, bool hidden);

  // The top of the strip in screen pixels (y up), 0 while it is hidden: what it covers.
  float coveredFoot() const;

  // The meaning of `action` in the stored language (English without a translation).
  std::string Translate(const std::string& action);

  // Creation: hidden until the first actions arrive.
  void Awake() override;

  static void Describe(engine::TypeInfo<HelpBar>& t);

 private:
  // Places the shown slots in rows and sizes the strip; widths are estimated from the texts.
  void Arrange(int count);
  float TextWidth(const std::string& text, int size) const;

  std::vector<HelpEntry> shown_;
  GlyphSet set_ = GlyphSet::Keyboard;
  std::string language_;
  float width_ = -1;
  bool hidden_ = true;
  std::vector<float> glyphWidths_;
  std::vector<float> meaningWidths_;
};

}  // namespace desktop
