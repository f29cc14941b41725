// The app's pads: the user's own mappings loaded into SDL before its game-controller layer starts,
// the pads connected now (name, kind, where their mapping comes from, battery), each pad's focus
// dead zone kept in the preferences by its GUID, and the SDL virtual pads that automation attaches
// and moves. The app host owns it and provides it to the world for the pad tester.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/PadDrift.h"
#include "desktop/PadMapping.h"
#include "engine/Result.h"
#include "engine/StateDump.h"

namespace platform {
class Preferences;
}

namespace desktop {

enum class MappingSource { Sdl, User, None };
// "sdl", "user", "none": the dump's words.
const char* MappingSourceName(MappingSource source);

struct PadInfo {
  SDL_JoystickID id = -1;
  int deviceIndex = -1;
  std::string name;
  std::string guid;
  std::string kind;  // xbox, playstation, nintendo, generic
  MappingSource mapping = MappingSource::None;
  std::string battery;  // empty: not reported; else empty, low, medium, full, wired
  int buttons = 0, axes = 0, hats = 0;
};

// The preferences key of a pad's focus dead zone, in whole percent.
std::string DeadZoneKey(const std::string& guid);

class Pads {
 public:
  Pads(std::filesystem::path dataDir, platform::Preferences* prefs);
  ~Pads();
  Pads(const Pads&) = delete;
  Pads& operator=(const Pads&) = delete;

  // Reads the user's mapping file and hands its lines to SDL; before SDL's game-controller layer
  // starts, so that pads plugged in already are known by them. Messages go to the log.
  void LoadUserMappings();
  // Starts SDL's game-controller layer for a run without a window (the window starts its own).
  bool Start();
  bool started() const { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }

  std::vector<PadInfo> Connected() const;
  // Opens every connected pad (a game controller where SDL has a mapping) so that its state can be
  // read, and closes those opened here that have gone; CloseAll closes them all.
  void OpenAll();
  void CloseAll();
  SDL_GameController* Controller(SDL_JoystickID id) const;
  // The raw state of a connected pad; none once it is gone.
  std::optional<JoystickState> RawState(SDL_JoystickID id) const;

  const std::filesystem::path& mappingFile() const { return mappingFile_; }
  bool IsUserMapped(const std::string& guid) const { return userGuids_.count(guid) != 0; }
  // Stores the line in the mapping file and hands it to SDL.
  engine::Result<> AddUserMapping(const MappingLine& line);
  // Takes the pad's line out of the mapping file; SDL forgets it at the next start.
  engine::Result<bool> RemoveUserMapping(const std::string& guid);
  // The stored line for a pad, if any.
  std::optional<MappingLine> UserMapping(const std::string& guid) const;

  // A pad's focus dead zone as a share of the stick's travel; `fallback` when none is stored.
  float DeadZone(const std::string& guid, float fallback) const;
  float DeadZoneOf(SDL_JoystickID id, float fallback) const;
  void SetDeadZone(const std::string& guid, int percent);

  // What the tester measured for a pad's sticks, for the dump; cleared when the tester closes.
  void SetDrift(SDL_JoystickID id, std::optional<DriftReading> left, std::optional<DriftReading> right);
  void ClearDrift() { drift_.clear(); }
  std::vector<engine::DumpPad> Dump() const;

  // Virtual pads for automation: KIND is xbox, playstation, nintendo, generic or unknown (no mapping).
  engine::Result<> Attach(const std::string& kind);
  // A button or axis of the last attached pad, by SDL's name (a, dpup, leftx, lefttrigger) or raw
  // index (b3, a1); an axis's value is a share of its travel, -1 .. 1.
  engine::Result<> SetButton(const std::string& name, bool down);
  engine::Result<> SetAxis(const std::string& name, double value);
  engine::Result<> Detach();

 private:
  std::filesystem::path mappingFile_;
  platform::Preferences* prefs_;
  std::set<std::string> userGuids_;
  bool startedHere_ = false;
  std::vector<SDL_Joystick*> virtualPads_;  // opened to set their values; the last one is moved
  struct Drift {
    std::optional<DriftReading> left, right;
  };
  std::map<SDL_JoystickID, Drift> drift_;
  struct Opened {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
  };
  std::map<SDL_JoystickID, Opened> opened_;
  // Each pad's stored dead zone in percent (-1: none), read once: the focus asks at every stick move.
  mutable std::map<std::string, int> deadZones_;
};

std::string GuidOf(SDL_Joystick* joystick);

}  // namespace desktop
