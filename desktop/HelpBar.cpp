// The help bar's slots: glyph, key cap or shape, translated meaning, and the rows they fill.
#include "desktop/HelpBar.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/CambiaIdioma.h"
#include "localisation/Languages.h"

namespace desktop {
namespace {

// A null parent passes through as null, so lookups can be chained and a slot that lacks a part is
// skipped.
engine::GameObject* Child(engine::GameObject* o, std::string_view name) {
  return o ? o->FindChild(name) : nullptr;
}

// Sets the text only when it differs, so an unchanged label is left alone when another slot causes
// a rebuild.
void SetText(engine::GameObject* o, const std::string& text) {
  if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr; t && t->text != text) t->SetText(text);
}

// Compares the object's own flag, not its state in the hierarchy, so slots can be prepared while
// the strip above them is still hidden.
void Activate(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// The width of a code point's glyph in ems, roughly: CJK, kana and Hangul are square.
float Ems(char32_t c, float latin) { return c >= 0x2E80 ? 1.0f : latin; }

}  // namespace

// The qualifier is needed: inside the class a plain Show would find the member function.
void HelpBar::Awake() { engine::Show(bar, false); }

float HelpBar::coveredFoot() const {
  const engine::GameObject* strip = bar.get();
  return strip && strip->activeInHierarchy() ? strip->rect().worldRect().yMax() : 0;
}

// Finds the label named by the action and asks its component for the text in the language stored
// under that label's own key; without a label or component the English action itself comes back.
std::string HelpBar::Translate(const std::string& action) {
  engine::GameObject* label = Child(meanings.get(), action);
  auto* texts = label ? label->GetComponent<padshelf::CambiaIdioma>() : nullptr;
  if (!texts) return action;
  const std::string language =
      padshelf::localisation::StoredLanguage(world(), padshelf::localisation::LanguageKey(texts->keyIdioma));
  return texts->TextFor(language);
}

// Decodes the UTF-8 by hand and adds up a rough width per code point. With the default share, "é"
// at size 16 counts as 0.58 * 16 = 9.28 units, a kanji as 16.
float HelpBar::TextWidth(const std::string& text, int size) const {
  float ems = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For "é" (C3 A9) that gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    ems += Ems(c, emShare);
    i += static_cast<std::size_t>(length);
  }
  return ems * static_cast<float>(size);
}

std::vector<HelpEntry> HelpBar::Show(const std::vector<HelpEntry>& entries, GlyphSet set, bool hidden) {
  std::vector<HelpEntry> shown;
  // An empty text drops an entry only when its shape is a key; PlayStation's shapes have no text
  // either and must stay.
  if (!hidden)
    for (const HelpEntry& e : entries)
      if (const Glyph g = GlyphFor(set, e.button); !g.text.empty() || g.shape != GlyphShape::Key)
        shown.push_back(e);
  engine::GameObject* strip = bar.get();
  // Each entry needs a slot of its own, so the last ones are dropped, from the returned list too.
  if (strip && shown.size() > strip->children().size()) shown.resize(strip->children().size());
  // Read only to notice a change of language; Translate looks up the language for each label
  // itself.
  const std::string language =
      padshelf::localisation::StoredLanguage(world(), padshelf::localisation::LanguageKey(""));
  // The strip spans this object, whose rectangle is laid out while the strip is hidden too.
  const float width = gameObject().rect().worldRect().width / std::max(0.01f, world().canvasScale());
  // Called every frame, so nothing is touched while all the inputs are the same. Anything new that
  // affects the look must join this comparison, or the bar keeps its old state.
  if (shown == shown_ && set == set_ && hidden == hidden_ && language == language_ && width == width_)
    return shown;
  shown_ = shown;
  set_ = set;
  hidden_ = hidden;
  language_ = language;
  // Arrange reads this member, so it has to be stored before the call below.
  width_ = width;
  if (!strip) return shown;
  // Both lists are refilled in slot order. Used slots come first, so index i means the same slot
  // here and in Arrange.
  glyphWidths_.clear();
  meaningWidths_.clear();
  const auto& slots = strip->children();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::GameObject* slot = slots[i];
    const bool used = i < shown.size();
    Activate(slot, used);
    if (!used) continue;
    const Glyph g = GlyphFor(set, shown[i].button);
    const bool key = g.shape == GlyphShape::Key;
    engine::GameObject* disc = Child(slot, "Disc");
    engine::GameObject* cap = Child(slot, "Key");
    Activate(disc, !key);
    Activate(cap, key);
    float glyphWidth = glyphSize;
    if (key) {
      SetText(Child(cap, "Label"), g.text);
      // A cap grows with its label but is never narrower than a disc: with the defaults "Enter"
      // takes 5 * 0.58 * 13 + 14 = 51.7, while a single letter's 21.54 is raised to 26.
      glyphWidth = std::max(glyphSize, TextWidth(g.text, keySize) + 14);
      if (cap) cap->rect().SetSizeDelta({glyphWidth, glyphSize});
    } else if (disc) {
      // A plain disc carries the glyph's colour itself; for a shape it turns into a dark backing
      // and the shape on it takes the colour.
      if (auto* image = disc->GetComponent<engine::Image>())
        image->color = g.shape == GlyphShape::Disc ? g.colour : engine::Color{0.20f, 0.23f, 0.30f, 1};
      engine::GameObject* shape = Child(disc, "Shape");
      Activate(shape, g.shape != GlyphShape::Disc);
      if (auto* image = shape ? shape->GetComponent<engine::Image>() : nullptr) {
        image->color = g.colour;
        switch (g.shape) {
          case GlyphShape::Cross:
            image->sprite = crossSprite;
            break;
          case GlyphShape::Ring:
            image->sprite = ringSprite;
            break;
          case GlyphShape::Square:
            image->sprite = squareSprite;
            break;
          case GlyphShape::Triangle:
            image->sprite = triangleSprite;
            break;
          default:
            break;
        }
      }
      // Set even when empty, which clears the letter left by a set used before.
      SetText(Child(disc, "Letter"), g.text);
    }
    const std::string meaning = Translate(shown[i].action);
    SetText(Child(slot, "Meaning"), meaning);
    glyphWidths_.push_back(glyphWidth);
    meaningWidths_.push_back(TextWidth(meaning, meaningSize) + 4);
  }
  // With no entries the strip is hidden and Arrange returns at once, keeping the last layout.
  engine::Show(bar, !shown.empty());
  Arrange(static_cast<int>(std::min(shown.size(), slots.size())));
  return shown;
}

// Fills rows from left to right using the widths Show has just gathered, then fits the strip's
// height to the rows.
void HelpBar::Arrange(int count) {
  engine::GameObject* strip = bar.get();
  if (!strip || count == 0) return;
  const float room = std::max(1.0f, width_ - 2 * padding);
  float x = padding;
  int row = 0;
  for (int i = 0; i < count; ++i) {
    // A meaning too long for a whole row is cut to what the glyph and gap leave: at width 400 with
    // a 26 wide glyph, 388 - 26 - 6 = 356.
    const float meaning = std::min(meaningWidths_[i], std::max(1.0f, room - glyphWidths_[i] - gap));
    const float w = glyphWidths_[i] + gap + meaning;
    // The first slot of a row never wraps, which would leave an empty row. At width 400, slots 150
    // wide start at 6 and 174; a third at 342 would end at 492, past 394, so it opens the next
    // row.
    if (x > padding && x + w > padding + room) {
      ++row;
      x = padding;
    }
    engine::GameObject* slot = strip->children()[static_cast<std::size_t>(i)];
    slot->rect().SetAnchoredPosition({x, -(padding + static_cast<float>(row) * rowHeight)});
    slot->rect().SetSizeDelta({w, rowHeight});
    if (engine::GameObject* disc = Child(slot, "Disc"))
      disc->rect().SetAnchoredPosition({glyphWidths_[i] / 2, 0});
    if (engine::GameObject* cap = Child(slot, "Key"))
      cap->rect().SetAnchoredPosition({glyphWidths_[i] / 2, 0});
    if (engine::GameObject* text = Child(slot, "Meaning")) {
      text->rect().SetAnchoredPosition({glyphWidths_[i] + gap, 0});
      text->rect().SetSizeDelta({meaning, rowHeight});
    }
    x += w + slotGap;
  }
  // Two rows at the defaults give 2 * 34 + 12 = 80. coveredFoot reports the strip's top, so it
  // follows this height.
  strip->rect().SetSizeDelta({0, static_cast<float>(row + 1) * rowHeight + 2 * padding});
}

// Registers the references and layout settings by name; the cached state is left out, since Show
// rebuilds it.
void HelpBar::Describe(engine::TypeInfo<HelpBar>& t) {
  t.field("bar", &HelpBar::bar)
      .field("meanings", &HelpBar::meanings)
      .field("crossSprite", &HelpBar::crossSprite)
      .field("ringSprite", &HelpBar::ringSprite)
      .field("squareSprite", &HelpBar::squareSprite)
      .field("triangleSprite", &HelpBar::triangleSprite)
      .field("rowHeight", &HelpBar::rowHeight)
      .field("padding", &HelpBar::padding)
      .field("glyphSize", &HelpBar::glyphSize)
      .field("gap", &HelpBar::gap)
      .field("slotGap", &HelpBar::slotGap)
      .field("meaningSize", &HelpBar::meaningSize)
      .field("keySize", &HelpBar::keySize)
      .field("emShare", &HelpBar::emShare);
}

}  // namespace desktop
