// HelpActions: the help bar's rules (what each button does now), glyph tables and input kind.
#include "desktop/HelpActions.h"

#include <string_view>

#include "engine/Event.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PadShortcut.h"
#include "engine/ui/Pointer.h"
#include "shell/ExitAndBack.h"
#include "shell/Shell.h"

namespace desktop {
namespace {

// The stick moves this far (of 32767) before it counts as the pad being used.
constexpr int kStickUse = 16000;

bool Has(const engine::GameObject& o, std::string_view type) {
  for (const auto& c : o.components())
    if (c->enabled() && c->type().name == type) return true;
  return false;
}

// The nearest object from `o` up that has a component of `type`.
const engine::GameObject* Up(const engine::GameObject* o, std::string_view type) {
  for (; o; o = o->parent())
    if (Has(*o, type)) return o;
  return nullptr;
}

bool CallsAny(const engine::Button& b, std::initializer_list<std::string_view> operations) {
  for (const engine::BoundCall& call : b.onClick.calls)
    for (std::string_view op : operations)
      if (call.operation == op) return true;
  return false;
}

// What A does on the focused button: entries open or play, the entry's star marks, buttons that
// open or close a pop-up say so, the rest choose.
std::string PressMeaning(const engine::Button& b) {
  const engine::GameObject& o = b.gameObject();
  if (Has(o, "AppGame") || Up(&o, "MoreGames")) return "Open";
  if (Has(o, "JPT_AbrirYoutube")) return "Play";
  if (o.name() == "Star" && Up(&o, "AppGame")) return "Favourite";
  if (CallsAny(b, {"PopupCierra", "CloseKeyboard"})) return "Close";
  if (CallsAny(b, {"PopupAbre", "AbreShop", "AbreMoreGames", "OpenKeyboard"})) return "Open";
  return "Select";
}

// B as the back key stands now: none while it is dead (start screens, before the interface allows
// it), "Exit" in exit mode, "Back" with a registered back button.
std::optional<std::string> BackMeaning() {
  const padshelf::ExitAndBack* back = padshelf::ExitAndBack::instance();
  const auto shell = padshelf::Shell::Current();
  if (!back || !shell || !shell->inicioTerminado() || !back->puedeUsar || back->deshabilitarExit)
    return std::nullopt;
  return back->atrasTipo == padshelf::ExitAndBack::TIPO_ATRAS::BACK ? "Back" : "Exit";
}

// Past the logo, policy and loading screens, with the start-up check done.
bool StartUpOver() {
  const padshelf::ExitAndBack* back = padshelf::ExitAndBack::instance();
  const auto shell = padshelf::Shell::Current();
  if (!back || !shell || !shell->inicioTerminado()) return false;
  for (const auto* screen : {&back->pantallaIntroLogo, &back->pantallaCargando, &back->pantallaPoliticaIntro})
    if (*screen && (*screen)->activeInHierarchy()) return false;
  return true;
}

// A pressable button of `reachable` that `pad` presses.
bool HasShortcut(const std::vector<engine::Button*>& reachable, engine::PadShortcut::Pad pad) {
  for (const engine::Button* b : reachable) {
    if (!b->CanPress()) continue;
    for (const auto& c : b->gameObject().components())
      if (c->enabled() && c->type().name == "PadShortcut" &&
          static_cast<const engine::PadShortcut&>(*c).pad == pad)
        return true;
  }
  return false;
}

Glyph Letter(const char* text, engine::Color colour) { return {text, GlyphShape::Disc, colour}; }
Glyph Key(const char* text) { return {text, GlyphShape::Key, {0.35f, 0.38f, 0.46f, 1}}; }

}  // namespace

const char* ButtonName(PadButton button) {
  switch (button) {
    case PadButton::A:
      return "A";
    case PadButton::B:
      return "B";
    case PadButton::Y:
      return "Y";
    case PadButton::X:
      return "X";
    case PadButton::Shoulders:
      return "LB/RB";
    case PadButton::Triggers:
      return "LT/RT";
    case PadButton::Start:
      return "Start";
  }
  return "?";
}

const char* GlyphSetName(GlyphSet set) {
  switch (set) {
    case GlyphSet::Xbox:
      return "xbox";
    case GlyphSet::PlayStation:
      return "playstation";
    case GlyphSet::Nintendo:
      return "nintendo";
    case GlyphSet::Generic:
      return "generic";
    case GlyphSet::Keyboard:
      return "keyboard";
  }
  return "?";
}

GlyphSet GlyphSetFor(SDL_GameControllerType type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
      return GlyphSet::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return GlyphSet::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return GlyphSet::Nintendo;
    default:
      return GlyphSet::Generic;
  }
}

Glyph GlyphFor(GlyphSet set, PadButton button) {
  const engine::Color grey{0.35f, 0.38f, 0.46f, 1};
  switch (set) {
    case GlyphSet::Xbox:
      switch (button) {
        case PadButton::A:
          return Letter("A", {0.24f, 0.62f, 0.18f, 1});
        case PadButton::B:
          return Letter("B", {0.80f, 0.22f, 0.20f, 1});
        case PadButton::X:
          return Letter("X", {0.18f, 0.42f, 0.86f, 1});
        case PadButton::Y:
          return Letter("Y", {0.85f, 0.63f, 0.05f, 1});
        case PadButton::Shoulders:
          return Key("LB / RB");
        case PadButton::Triggers:
          return Key("LT / RT");
        case PadButton::Start:
          return Key("Menu");
      }
      break;
    case GlyphSet::PlayStation:
      switch (button) {
        case PadButton::A:
          return {"", GlyphShape::Cross, {0.45f, 0.62f, 0.95f, 1}};
        case PadButton::B:
          return {"", GlyphShape::Ring, {0.93f, 0.35f, 0.38f, 1}};
        case PadButton::X:
          return {"", GlyphShape::Square, {0.90f, 0.52f, 0.85f, 1}};
        case PadButton::Y:
          return {"", GlyphShape::Triangle, {0.30f, 0.78f, 0.62f, 1}};
        case PadButton::Shoulders:
          return Key("L1 / R1");
        case PadButton::Triggers:
          return Key("L2 / R2");
        case PadButton::Start:
          return Key("Options");
      }
      break;
    case GlyphSet::Nintendo:
      // The same places carry the other letters: the bottom button is B, the left one Y.
      switch (button) {
        case PadButton::A:
          return Letter("B", grey);
        case PadButton::B:
          return Letter("A", grey);
        case PadButton::X:
          return Letter("Y", grey);
        case PadButton::Y:
          return Letter("X", grey);
        case PadButton::Shoulders:
          return Key("L / R");
        case PadButton::Triggers:
          return Key("ZL / ZR");
        case PadButton::Start:
          return Key("+");
      }
      break;
    case GlyphSet::Generic:
      switch (button) {
        case PadButton::A:
          return Letter("A", grey);
        case PadButton::B:
          return Letter("B", grey);
        case PadButton::X:
          return Letter("X", grey);
        case PadButton::Y:
          return Letter("Y", grey);
        case PadButton::Shoulders:
          return Key("LB / RB");
        case PadButton::Triggers:
          return Key("LT / RT");
        case PadButton::Start:
          return Key("Start");
      }
      break;
    case GlyphSet::Keyboard:
      switch (button) {
        case PadButton::A:
          return Key("Enter");
        case PadButton::B:
          return Key("Esc");
        case PadButton::Y:
          return Key("Insert");
        case PadButton::X:
          return Key("F3");
        case PadButton::Shoulders:
          return Key("[ / ]");
        case PadButton::Triggers:
          return Key("PgUp / PgDn");
        case PadButton::Start:
          return Key("F10");
      }
      break;
  }
  return Key("");
}

std::vector<HelpEntry> HelpFor(engine::World& world, const engine::Button* focused,
                               const std::vector<engine::Button*>& reachable) {
  std::vector<HelpEntry> out;
  // The pad tester takes every button but a held B.
  if (world.IsInputClaimed(engine::InputClaim::Pads)) return {{PadButton::B, "Hold to leave"}};
  const engine::GameObject* at = focused ? &focused->gameObject() : nullptr;
  if (focused && focused->CanPress()) out.push_back({PadButton::A, PressMeaning(*focused)});
  if (auto back = BackMeaning()) out.push_back({PadButton::B, *back});
  if (at && Up(at, "EntryMarks") && Up(at, "AppGame")) out.push_back({PadButton::Y, "Favourite"});
  if (HasShortcut(reachable, engine::PadShortcut::Pad::X)) out.push_back({PadButton::X, "Search"});
  // The triggers page the focused button's list, or the first list of the screen; so do the
  // shoulders while no list claims them for its letters.
  bool list = at && engine::EnclosingScroll(*at);
  for (const engine::Button* b : reachable) list = list || engine::EnclosingScroll(b->gameObject());
  if (world.IsInputClaimed(engine::InputClaim::Shoulders))
    out.push_back({PadButton::Shoulders, "Jump by letter"});
  else if (list)
    out.push_back({PadButton::Shoulders, "Page"});
  if (list) out.push_back({PadButton::Triggers, "Page"});
  if (StartUpOver() && HasShortcut(reachable, engine::PadShortcut::Pad::Start))
    out.push_back({PadButton::Start, "Settings"});
  return out;
}

// ---- input kind ----

void InputMode::UsePad(GlyphSet set) {
  pointer_ = false;
  keyboard_ = false;
  pad_ = set;
}

void InputMode::UseKeyboard() {
  pointer_ = false;
  keyboard_ = true;
}

void InputMode::UsePadOf(SDL_JoystickID id) {
  pointer_ = false;
  keyboard_ = false;
  padInUse_ = id;
  // A pad SDL did not open (a script's buttons) keeps the glyphs shown.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(id))
      pad_ = GlyphSetFor(SDL_GameControllerGetType(c));
}

void InputMode::Observe(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
      pointer_ = true;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.xrel != 0 || e.motion.yrel != 0 || e.motion.state != 0) pointer_ = true;
      break;
    case SDL_KEYDOWN:
      UseKeyboard();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      UsePadOf(e.cbutton.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.value > kStickUse || e.caxis.value < -kStickUse) UsePadOf(e.caxis.which);
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      // A pad plugged in shows its glyphs until the keyboard or the mouse is used.
      const int index = e.cdevice.which;
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(index))
        pad_ = GlyphSetFor(SDL_GameControllerTypeForIndex(index));
      padInUse_ = SDL_JoystickGetDeviceInstanceID(index);
      if (!pointer_) keyboard_ = false;
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      if (padInUse_ != e.cdevice.which) break;
      padInUse_.reset();
      // Another pad still plugged in takes over; without one the keys do.
      const int count = SDL_WasInit(SDL_INIT_GAMECONTROLLER) ? SDL_NumJoysticks() : 0;
      for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i) || SDL_JoystickGetDeviceInstanceID(i) == e.cdevice.which) continue;
        pad_ = GlyphSetFor(SDL_GameControllerTypeForIndex(i));
        padInUse_ = SDL_JoystickGetDeviceInstanceID(i);
        return;
      }
      keyboard_ = true;
      break;
    }
    default:
      break;
  }
}

}  // namespace desktop
