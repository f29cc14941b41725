// The app's pads: user mappings, the connected pads, their dead zones and automation's virtual pads.
#include "desktop/Pads.h"

#include <algorithm>
#include <cmath>

#include "desktop/HelpActions.h"
#include "engine/Log.h"
#include "platform/Preferences.h"

namespace desktop {
namespace {

// Finds pads through SDL by instance id, because a device index shifts when another pad comes or
// goes. LoadUserMappings comes first, then Start unless the layer already runs, then OpenAll after
// each change of pads; Connected, RawState and DeadZoneOf learn little or nothing about a pad that
// nothing has opened. userGuids_ tells the user's mappings from SDL's own, and deadZones_ caches
// the preferences. Attach adds a virtual pad, and SetButton, SetAxis and Detach act on the newest
// one. Each handle kept in opened_ or virtualPads_ holds its own SDL reference and has to be
// closed by this class.
struct VirtualKind {
  const char* word;
  const char* name;
  Uint16 vendor, product;
  bool controller;
  int buttons, axes, hats;
};

// Vendor and product numbers pick SDL's own mapping and kind for the first three.
constexpr VirtualKind kKinds[] = {
    {"xbox", "padshelf virtual Xbox pad", 0x045e, 0x028e, true, 11, 6, 1},
    {"playstation", "padshelf virtual PlayStation pad", 0x054c, 0x05c4, true, 15, 6, 0},
    {"nintendo", "padshelf virtual Nintendo pad", 0x057e, 0x2009, true, 15, 6, 0},
    {"generic", "padshelf virtual generic pad", 0x1209, 0x0001, true, 15, 6, 0},
    {"unknown", "padshelf virtual unknown pad", 0x1209, 0x0002, false, 12, 6, 1},
};

// A level SDL cannot tell ends in the default branch as an empty string, which PadInfo reads as
// not reported.
const char* BatteryName(SDL_JoystickPowerLevel level) {
  switch (level) {
    case SDL_JOYSTICK_POWER_EMPTY:
      return "empty";
    case SDL_JOYSTICK_POWER_LOW:
      return "low";
    case SDL_JOYSTICK_POWER_MEDIUM:
      return "medium";
    case SDL_JOYSTICK_POWER_FULL:
      return "full";
    case SDL_JOYSTICK_POWER_WIRED:
      return "wired";
    default:
      return "";
  }
}

// Reads names such as "b3" as 3. A lone "b" is too short and "back" has a letter after the b, so
// both return nothing and the caller tries them as SDL names instead.
std::optional<int> RawIndex(const std::string& name, char kind) {
  if (name.size() < 2 || name[0] != kind) return std::nullopt;
  int v = 0;
  for (std::size_t i = 1; i < name.size(); ++i) {
    // The limit is tested before each multiplication, so v never passes 10009 and a long run of
    // digits cannot overflow the int.
    if (name[i] < '0' || name[i] > '9' || v > 1000) return std::nullopt;
    v = v * 10 + (name[i] - '0');
  }
  return v;
}

}  // namespace

const char* MappingSourceName(MappingSource source) {
  switch (source) {
    case MappingSource::Sdl:
      return "sdl";
    case MappingSource::User:
      return "user";
    case MappingSource::None:
      return "none";
  }
  return "none";
}

std::string DeadZoneKey(const std::string& guid) { return "padshelf.padDeadZone." + guid; }

std::string GuidOf(SDL_Joystick* joystick) {
  // A GUID is 32 hex digits, plus one byte for the terminator.
  char text[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text, sizeof text);
  return text;
}

Pads::Pads(std::filesystem::path dataDir, platform::Preferences* prefs)
    : mappingFile_(std::move(dataDir) / kMappingFileName), prefs_(prefs) {}

// Handles are closed before the layer stops, since SDL handles must not be used after that. The
// layer is released only if Start took a reference, which leaves one held by the window alone.
Pads::~Pads() {
  CloseAll();
  for (SDL_Joystick* j : virtualPads_) {
    // The id has to be read while the handle is open; detaching then needs the device index, which
    // is looked up afresh because earlier detaches move it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    SDL_JoystickClose(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  if (startedHere_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Only lines SDL accepted enter userGuids_. One for another platform or one SDL refused is passed
// over, so its pad is not reported as user mapped, and the remaining lines are still loaded.
void Pads::LoadUserMappings() {
  MappingFileContents contents = ReadMappingFile(mappingFile_);
  if (contents.message) engine::Log::Error(*contents.message);
  for (const MappingLine& line : contents.lines) {
    if (!line.platform.empty() && line.platform != SDL_GetPlatform()) {
      engine::Log::Info("pad: the mapping for '" + line.name + "' in '" + mappingFile_.string() +
                        "' is for " + line.platform + "; it is kept but not used here");
      continue;
    }
    // SDL answers 1 for a new mapping and 0 for an updated one, so only a negative result is a
    // failure.
    if (SDL_GameControllerAddMapping(line.Text().c_str()) < 0) {
      engine::Log::Error("pad: SDL did not take the mapping for '" + line.name + "' (" + SDL_GetError() +
                         "); remove it in the pad tester and map the pad again");
      continue;
    }
    userGuids_.insert(line.guid);
  }
}

bool Pads::Start() {
  // Its own reference to the layer, so that its pads close before the layer stops.
  if (startedHere_) return true;
  // With "0" SDL names the face buttons by place rather than by printed label: the lower one is
  // "a" even on a Nintendo pad, where it is marked B.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    engine::Log::Error(std::string("pad: gamepads are not available: ") + SDL_GetError());
    return false;
  }
  startedHere_ = true;
  return true;
}

// Builds the list afresh from SDL at each call. Name, GUID, kind and mapping come from the device
// index and need no open pad; battery and input counts do, and stay empty and 0 until the pad is
// opened.
std::vector<PadInfo> Pads::Connected() const {
  std::vector<PadInfo> out;
  if (!started()) return out;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    PadInfo p;
    p.deviceIndex = i;
    p.id = SDL_JoystickGetDeviceInstanceID(i);
    const char* name = SDL_JoystickNameForIndex(i);
    p.name = name && *name ? name : "Unnamed pad";
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
    p.guid = guid;
    const bool controller = SDL_IsGameController(i);
    p.kind = controller ? GlyphSetName(GlyphSetFor(SDL_GameControllerTypeForIndex(i))) : "generic";
    // SDL does not say here whose mapping it uses, so the user's GUIDs are checked before the
    // mapping is put down to SDL.
    p.mapping = !controller            ? MappingSource::None
                : IsUserMapped(p.guid) ? MappingSource::User
                                       : MappingSource::Sdl;
    if (SDL_Joystick* j = SDL_JoystickFromInstanceID(p.id)) {
      p.battery = BatteryName(SDL_JoystickCurrentPowerLevel(j));
      p.buttons = SDL_JoystickNumButtons(j);
      p.axes = SDL_JoystickNumAxes(j);
      p.hats = SDL_JoystickNumHats(j);
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Brings opened_ in line with what SDL lists now. It can be called repeatedly: a handle already
// held is kept, so references do not pile up.
void Pads::OpenAll() {
  if (!started()) return;
  const int count = SDL_NumJoysticks();
  std::set<SDL_JoystickID> present;
  for (int i = 0; i < count; ++i) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    present.insert(id);
    Opened& o = opened_[id];
    if (!o.joystick) o.joystick = SDL_JoystickOpen(i);
    // A mapping added since (the guided one) makes it a game controller.
    if (!o.controller && SDL_IsGameController(i)) o.controller = SDL_GameControllerOpen(i);
    if (!o.joystick) {
      opened_.erase(id);
      engine::Log::Error(std::string("pad: cannot open pad ") + std::to_string(i) + ": " + SDL_GetError() +
                         "; reconnect it to try again");
    }
  }
  // SDL gives a pad that is plugged in again a new instance id, so its old entry is missing from
  // present and is closed here, while the first loop has already opened the new one.
  for (auto it = opened_.begin(); it != opened_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    // The controller and the joystick were opened separately and each holds a reference, so both
    // are closed.
    if (it->second.controller) SDL_GameControllerClose(it->second.controller);
    if (it->second.joystick) SDL_JoystickClose(it->second.joystick);
    it = opened_.erase(it);
  }
}

void Pads::CloseAll() {
  for (auto& [id, o] : opened_) {
    if (o.controller) SDL_GameControllerClose(o.controller);
    if (o.joystick) SDL_JoystickClose(o.joystick);
  }
  // Clearing the map keeps closed handles from being found by Controller or closed again by a
  // second call.
  opened_.clear();
}

// The handle still belongs to opened_, so callers must not close it or keep it past the next
// OpenAll or CloseAll. It is null for a pad that is not open and for one without a mapping.
SDL_GameController* Pads::Controller(SDL_JoystickID id) const {
  auto it = opened_.find(id);
  return it == opened_.end() ? nullptr : it->second.controller;
}

std::optional<JoystickState> Pads::RawState(SDL_JoystickID id) const {
  SDL_Joystick* j = started() ? SDL_JoystickFromInstanceID(id) : nullptr;
  // A handle can outlive its device, so being open is not enough: a pad pulled out since the last
  // OpenAll gives no state rather than its last one.
  if (!j || !SDL_JoystickGetAttached(j)) return std::nullopt;
  JoystickState s;
  // NOTE: a pad may report hundreds of inputs; a mapping line has room for 256 of each.
  const int buttons = std::clamp(SDL_JoystickNumButtons(j), 0, 256);
  // SDL reports a failed count as a negative number; the clamp makes it 0 and the loop below is
  // skipped.
  const int axes = std::clamp(SDL_JoystickNumAxes(j), 0, 256);
  const int hats = std::clamp(SDL_JoystickNumHats(j), 0, 256);
  for (int i = 0; i < buttons; ++i) s.buttons.push_back(SDL_JoystickGetButton(j, i) != 0);
  for (int i = 0; i < axes; ++i) s.axes.push_back(SDL_JoystickGetAxis(j, i));
  for (int i = 0; i < hats; ++i) s.hats.push_back(SDL_JoystickGetHat(j, i));
  return s;
}

// The file is written first, and a failure there returns before SDL is touched. If SDL then
// refuses the line, the call fails although the line is stored, and the GUID stays out of
// userGuids_ unless it was there before.
engine::Result<> Pads::AddUserMapping(const MappingLine& line) {
  TRY_VOID(StoreMapping(mappingFile_, line));
  if (SDL_GameControllerAddMapping(line.Text().c_str()) < 0)
    return engine::Fail("pad: SDL did not take the new mapping for '" + line.name + "' (" + SDL_GetError() +
                        "); it is stored and tried again at the next start");
  userGuids_.insert(line.guid);
  return {};
}

// If the file cannot be changed, TRY returns early and userGuids_ still matches what is stored.
engine::Result<bool> Pads::RemoveUserMapping(const std::string& guid) {
  const bool removed = TRY(RemoveMapping(mappingFile_, guid));
  userGuids_.erase(guid);
  return removed;
}

// Reads the file again at each call, so it can also find lines that userGuids_ leaves out, such as
// one for another platform. The first line with this GUID wins.
std::optional<MappingLine> Pads::UserMapping(const std::string& guid) const {
  for (MappingLine& line : ReadMappingFile(mappingFile_).lines)
    if (line.guid == guid) return line;
  return std::nullopt;
}

// A stored 35 gives 0.35, and a stored 120 is clamped to 95 and gives 0.95. A stored 0 is a real
// setting and returns 0, not the fallback; only -1 in the cache means that none is stored. After
// the first read the preferences are not asked again, so changes have to go through SetDeadZone.
float Pads::DeadZone(const std::string& guid, float fallback) const {
  if (!prefs_ || guid.empty()) return fallback;
  auto it = deadZones_.find(guid);
  if (it == deadZones_.end()) {
    const std::string key = DeadZoneKey(guid);
    it = deadZones_.emplace(guid, prefs_->HasKey(key) ? std::clamp(prefs_->GetInt(key), 0, 95) : -1).first;
  }
  return it->second < 0 ? fallback : static_cast<float>(it->second) / 100.0f;
}

// The GUID is read from the open handle, so a pad that is not open gets the fallback even if a
// dead zone is stored for it.
float Pads::DeadZoneOf(SDL_JoystickID id, float fallback) const {
  SDL_Joystick* j = started() ? SDL_JoystickFromInstanceID(id) : nullptr;
  return j ? DeadZone(GuidOf(j), fallback) : fallback;
}

void Pads::SetDeadZone(const std::string& guid, int percent) {
  if (!prefs_ || guid.empty()) return;
  // The cache is updated along with the preferences, so DeadZone sees the new value at once. Both
  // get the clamped number: 100 is kept as 95.
  deadZones_[guid] = std::clamp(percent, 0, 95);
  prefs_->SetInt(DeadZoneKey(guid), deadZones_[guid]);
  prefs_->Save();
}

// Replaces both sticks' earlier readings; an empty one drops that stick from the dump.
void Pads::SetDrift(SDL_JoystickID id, std::optional<DriftReading> left, std::optional<DriftReading> right) {
  drift_[id] = {left, right};
}

std::vector<engine::DumpPad> Pads::Dump() const {
  std::vector<engine::DumpPad> out;
  for (const PadInfo& p : Connected()) {
    engine::DumpPad d{p.name, p.kind, MappingSourceName(p.mapping), p.guid, {}};
    // The lookup starts from the connected pads, so readings left from a pad that has gone are not
    // written out.
    if (auto it = drift_.find(p.id); it != drift_.end()) {
      for (const auto& [stick, reading] :
           {std::pair{"left", it->second.left}, std::pair{"right", it->second.right}})
        if (reading)
          d.drift.push_back(
              {stick, reading->offsetPercent, DriftVerdictName(reading->verdict), reading->deadZonePercent});
    }
    out.push_back(std::move(d));
  }
  return out;
}

engine::Result<> Pads::Attach(const std::string& kind) {
  const VirtualKind* k = nullptr;
  for (const VirtualKind& v : kKinds)
    if (kind == v.word) k = &v;
  if (!k)
    return engine::Fail("pad: no virtual pad kind '" + kind +
                        "'; use xbox, playstation, nintendo, generic or unknown");
  // Takes a reference to the layer even if the window started it, so the virtual pads can be
  // closed before the layer stops.
  if (!Start()) return engine::Fail("pad: SDL's game-controller layer did not start");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = k->controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = static_cast<Uint16>(k->axes);
  desc.nbuttons = static_cast<Uint16>(k->buttons);
  desc.nhats = static_cast<Uint16>(k->hats);
  desc.vendor_id = k->vendor;
  desc.product_id = k->product;
  desc.name = k->name;
  // This is a device index, good only until the list of pads changes, so the opened handle is what
  // gets stored.
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return engine::Fail(std::string("pad: cannot attach a virtual pad: ") + SDL_GetError());
  SDL_Joystick* j = SDL_JoystickOpen(index);
  if (!j) return engine::Fail(std::string("pad: cannot open the virtual pad: ") + SDL_GetError());
  virtualPads_.push_back(j);
  // A pad at rest: sticks centred, triggers released, whichever raw axes the mapping reads.
  if (SDL_GameController* c = SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr) {
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
      const auto axis = static_cast<SDL_GameControllerAxis>(a);
      const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(c, axis);
      // Outputs bound to a button or hat, or to nothing, have no raw axis to set.
      if (bind.bindType != SDL_CONTROLLER_BINDTYPE_AXIS) continue;
      const bool trigger =
          axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      // A trigger's raw axis rests at its minimum: -32768 reads as released, while 0 would read as
      // half pulled.
      SDL_JoystickSetVirtualAxis(j, bind.value.axis, trigger ? SDL_JOYSTICK_AXIS_MIN : 0);
    }
    // The controller was opened only to read its bindings; the joystick stays open through the
    // reference in virtualPads_.
    SDL_GameControllerClose(c);
  }
  return {};
}

// A raw index goes straight to the virtual button. An SDL name is first followed through the pad's
// mapping to the button, hat or axis behind it, so the press passes through the same mapping as a
// real one.
engine::Result<> Pads::SetButton(const std::string& name, bool down) {
  if (virtualPads_.empty()) return engine::Fail("pad: no virtual pad is attached; use pad attach KIND first");
  SDL_Joystick* j = virtualPads_.back();
  std::optional<int> raw = RawIndex(name, 'b');
  if (!raw) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    // This finds only a controller that is already open, so SDL names need an earlier OpenAll,
    // while raw indexes work without it.
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(j));
    if (button == SDL_CONTROLLER_BUTTON_INVALID || !c)
      return engine::Fail("pad: no button '" + name +
                          "' on this pad; name it as SDL does (a, b, dpup, start) or by its raw index (b3)");
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(c, button);
    if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON) {
      raw = bind.value.button;
    } else if (bind.bindType == SDL_CONTROLLER_BINDTYPE_HAT) {
      const Uint8 now = SDL_JoystickGetHat(j, bind.value.hat.hat);
      const int mask = bind.value.hat.hat_mask;
      // One hat carries all four directions as bits, so only this one changes. With up (1) held,
      // pressing right (2) gives 3, and releasing up then leaves 2.
      SDL_JoystickSetVirtualHat(j, bind.value.hat.hat, static_cast<Uint8>(down ? now | mask : now & ~mask));
      return {};
    } else if (bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS) {
      SDL_JoystickSetVirtualAxis(j, bind.value.axis, down ? SDL_JOYSTICK_AXIS_MAX : 0);
      return {};
    } else {
      return engine::Fail("pad: the button '" + name + "' is not mapped on this pad");
    }
  }
  // The index is not checked against the pad before this; SDL refuses one the pad does not have,
  // and that becomes the error.
  if (SDL_JoystickSetVirtualButton(j, *raw, down ? 1 : 0) != 0)
    return engine::Fail("pad: no button " + std::to_string(*raw) + " on this pad: " + SDL_GetError());
  return {};
}

engine::Result<> Pads::SetAxis(const std::string& name, double value) {
  if (virtualPads_.empty()) return engine::Fail("pad: no virtual pad is attached; use pad attach KIND first");
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(value >= -1 && value <= 1))
    return engine::Fail("pad: an axis value is a share of its travel from -1 to 1");
  SDL_Joystick* j = virtualPads_.back();
  std::optional<int> raw = RawIndex(name, 'a');
  bool invert = false;
  if (!raw) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(j));
    if (axis == SDL_CONTROLLER_AXIS_INVALID || !c)
      return engine::Fail(
          "pad: no axis '" + name +
          "' on this pad; name it as SDL does (leftx, righty, lefttrigger) or by its raw index (a1)");
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(c, axis);
    if (bind.bindType != SDL_CONTROLLER_BINDTYPE_AXIS)
      return engine::Fail("pad: the axis '" + name + "' is not mapped on this pad");
    raw = bind.value.axis;
    // An inverted binding ("a0~") reads the other way round.
    if (char* mapping = SDL_GameControllerMapping(c)) {
      const std::string text = mapping;
      // SDL hands this string over to the caller, so it is freed as soon as it has been copied.
      SDL_free(mapping);
      // For lefty on raw axis 1 this looks for ",lefty:a1~". The comma ties the match to the whole
      // name, and the tilde right after the number keeps a1 from matching a10.
      invert = text.find("," + name + ":a" + std::to_string(*raw) + "~") != std::string::npos;
    }
  }
  // Only SDL's two trigger names count; a raw index such as a4 is scaled like a stick, with 0 at
  // the centre.
  const bool trigger = name == "lefttrigger" || name == "righttrigger";
  if (trigger && value < 0) return engine::Fail("pad: a trigger's value is from 0 (released) to 1 (pulled)");
  const double v = invert ? -value : value;
  // A trigger's raw axis runs its whole range from released to pulled.
  const long scaled = trigger ? std::lround(-32768.0 + v * 65535.0) : std::lround(v * 32767.0);
  const auto raw16 = static_cast<Sint16>(std::clamp(scaled, -32768L, 32767L));
  if (SDL_JoystickSetVirtualAxis(j, *raw, raw16) != 0)
    return engine::Fail("pad: no axis " + std::to_string(*raw) + " on this pad: " + SDL_GetError());
  return {};
}

// Removes the newest virtual pad, after which the one attached before it takes the input. If SDL
// no longer lists the device the call fails, but the handle is closed and forgotten all the same.
engine::Result<> Pads::Detach() {
  if (virtualPads_.empty()) return engine::Fail("pad: no virtual pad is attached");
  SDL_Joystick* j = virtualPads_.back();
  virtualPads_.pop_back();
  const SDL_JoystickID id = SDL_JoystickInstanceID(j);
  SDL_JoystickClose(j);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return {};
    }
  return engine::Fail("pad: the virtual pad was already gone");
}

}  // namespace desktop
