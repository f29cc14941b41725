// What the help bar says: the actions that the focused control and the screen in front take now,
// the glyphs of the pad (or the keys) in use for each, and which of them the last input was. The
// app host reads them every frame and hands them to the HelpBar that draws them and to the dump.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace desktop {

// The pad's buttons that the bar explains, named by their place on an Xbox pad (A the bottom face
// button, B the right, X the left, Y the top).
enum class PadButton { A, B, Y, X, Shoulders, Triggers, Start };

// The labels drawn for the buttons.
enum class GlyphSet { Xbox, PlayStation, Nintendo, Generic, Keyboard };

// The pictures a glyph is drawn on.
enum class GlyphShape { Disc, Cross, Ring, Square, Triangle, Key };

struct Glyph {
  std::string text;  // the label on the picture (none for PlayStation's shapes); empty: no such key
  GlyphShape shape = GlyphShape::Disc;
  engine::Color colour{0.35f, 0.38f, 0.46f, 1};  // of the disc, or of a PlayStation shape
};

struct HelpEntry {
  PadButton button;
  std::string action;  // the English meaning, the key of its translations
  friend bool operator==(const HelpEntry&, const HelpEntry&) = default;
};

// "A", "B", "Y", "X", "LB/RB", "LT/RT", "Start": the names the state dump uses.
const char* ButtonName(PadButton button);
const char* GlyphSetName(GlyphSet set);
GlyphSet GlyphSetFor(SDL_GameControllerType type);
// The glyph of `button` in `set`; its text is empty when the set has no key for it.
Glyph GlyphFor(GlyphSet set, PadButton button);

// The actions that do something now, in the bar's order: A on the focused button (when there is
// one), B as the back key stands, Y on a catalogue entry, X and Start where a button of `reachable`
// (those the focus can reach now) carries that shortcut (Start once the start-up is over), the
// shoulders (jump by letter, or page) and the triggers (page) where a list is shown.
std::vector<HelpEntry> HelpFor(engine::World& world, const engine::Button* focused,
                               const std::vector<engine::Button*>& reachable);

// The kind of the last input, from the window's events: the bar shows after pad or keyboard use,
// with that device's glyphs, and hides while the mouse or a finger is used.
class InputMode {
 public:
  void Observe(const SDL_Event& event);
  // A pad was plugged in or out: its type counts when it is the one in use.
  bool hidden() const { return pointer_; }
  GlyphSet glyphs() const { return keyboard_ ? GlyphSet::Keyboard : pad_; }
  // For tests and hosts without a window.
  void UsePad(GlyphSet set);
  void UseKeyboard();

 private:
  void UsePadOf(SDL_JoystickID id);
  bool pointer_ = false;
  bool keyboard_ = true;  // before any input: keys, unless a pad is plugged in
  GlyphSet pad_ = GlyphSet::Xbox;
  std::optional<SDL_JoystickID> padInUse_;
};

}  // namespace desktop
