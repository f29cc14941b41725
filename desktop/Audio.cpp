// Audio: device start-up, clip cache, channel per source, effect channels and playback clocks.
#include "desktop/Audio.h"

#include <SDL_loadso.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace desktop {
namespace {

// Drives SDL_mixer through function pointers looked up once by MixerLibrary, and keeps a Voice per
// source that pairs a mixer channel with a steady-clock start time. Open has to succeed first: it
// loads the library, opens the device and builds the Audio object, whose destructor closes the
// device again. Play takes a chunk from Load and a channel from ChannelFor, and the other source
// calls find the same Voice by its id. Without a chunk, the clock alone answers IsPlaying and
// Time. Channels below effectChannels serve OneShot, the ones above it serve sources.
constexpr int kEffectGroup = 1;
bool g_open = false;  // SDL_mixer has one device per process

// SDL_mixer, with the thirty-odd decoder libraries it pulls in, is loaded when audio first opens
// instead of at every start: a headless run never opens audio.
struct MixerFunctions {
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_GroupChannels) GroupChannels = nullptr;
  decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
  decltype(&Mix_GroupOldest) GroupOldest = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_ExpireChannel) ExpireChannel = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
};

struct LoadedMixer {
  MixerFunctions functions;
  std::string error;  // empty when every function was found
};

const LoadedMixer& MixerLibrary() {
  // A function-local static runs this once, even with several threads calling, so a failed load is
  // remembered too and not tried again in this process.
  static const LoadedMixer loaded = [] {
    LoadedMixer result;
    void* library = nullptr;
    for (const char* name :
         {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"}) {
      if ((library = SDL_LoadObject(name)) != nullptr) break;
    }
    if (!library) {
      result.error = std::string("SDL_mixer cannot be loaded: ") + SDL_GetError();
      return result;
    }
    MixerFunctions& mixer = result.functions;
    // Stores one symbol in its typed pointer. The && chain below stops at the first missing
    // symbol, so the error names that one and the later pointers stay null.
    const auto Load = [&](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(library, name));
      if (!function) result.error = std::string("SDL_mixer lacks ") + name;
      return function != nullptr;
    };
    (void)(Load(mixer.Init, "Mix_Init") && Load(mixer.Quit, "Mix_Quit") &&
           Load(mixer.OpenAudio, "Mix_OpenAudio") && Load(mixer.CloseAudio, "Mix_CloseAudio") &&
           Load(mixer.QuerySpec, "Mix_QuerySpec") && Load(mixer.AllocateChannels, "Mix_AllocateChannels") &&
           Load(mixer.GroupChannels, "Mix_GroupChannels") &&
           Load(mixer.GroupAvailable, "Mix_GroupAvailable") && Load(mixer.GroupOldest, "Mix_GroupOldest") &&
           Load(mixer.LoadWAV_RW, "Mix_LoadWAV_RW") && Load(mixer.FreeChunk, "Mix_FreeChunk") &&
           Load(mixer.PlayChannel, "Mix_PlayChannel") && Load(mixer.Volume, "Mix_Volume") &&
           Load(mixer.HaltChannel, "Mix_HaltChannel") && Load(mixer.ExpireChannel, "Mix_ExpireChannel") &&
           Load(mixer.Pause, "Mix_Pause") && Load(mixer.Resume, "Mix_Resume") &&
           Load(mixer.Playing, "Mix_Playing"));
    return result;  // the library stays loaded for the rest of the run
  }();
  return loaded;
}

// Only called once Open has loaded the library.
const MixerFunctions& Mix() { return MixerLibrary().functions; }

}  // namespace

engine::Result<std::unique_ptr<Audio>> Audio::Open(const AudioSettings& settings) {
  if (g_open) return engine::Fail("audio: the audio device is already open in this process");
  if (const std::string& error = MixerLibrary().error; !error.empty())
    return engine::Fail("audio: " + error + "; sounds play silently (install libsdl2-mixer-2.0-0)");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return engine::Fail(std::string("audio: no audio device (") + SDL_GetError() + "); sounds play silently");
  }
  Mix().Init(MIX_INIT_OGG);  // WAV needs no decoder; a missing Ogg decoder shows when a clip loads
  if (Mix().OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, 2, std::max(256, settings.chunkSize)) != 0) {
    // Copied before the clean-up calls, which may overwrite SDL's error text. Mix_GetError is a
    // macro for SDL_GetError, so it needs no entry in the function table.
    std::string error = Mix_GetError();
    Mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return engine::Fail("audio: cannot open the audio device (" + error + "); sounds play silently");
  }
  g_open = true;
  // The constructor is private, which rules out std::make_unique here.
  return std::unique_ptr<Audio>(new Audio(settings));
}

Audio::Audio(const AudioSettings& settings) : settings_(settings) {
  settings_.effectChannels = std::max(1, settings_.effectChannels);
  Uint16 format = MIX_DEFAULT_FORMAT;
  int outputs = 2;
  // The device may not run at the requested rate, and QuerySpec gives the real one; it returns 0
  // on failure, and then the requested rate stands in.
  if (Mix().QuerySpec(&frequency_, &format, &outputs) == 0) frequency_ = settings_.frequency;
  // With 16-bit stereo this is 16 / 8 * 2 = 4 bytes per frame. The outer max keeps the divisor in
  // Seconds above zero.
  bytesPerFrame_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * std::max(1, outputs));
  channels_ = Mix().AllocateChannels(settings_.effectChannels);
  // Tags channels 0 to effectChannels - 1 for one-shots. Channels added later by ChannelFor stay
  // outside the group, so an effect cannot take a source's channel.
  Mix().GroupChannels(0, settings_.effectChannels - 1, kEffectGroup);
}

Audio::~Audio() {
  // Halting comes first so that no channel is still reading a chunk when chunks_ frees it; the
  // chunks in turn go before the device and the library are shut down.
  Mix().HaltChannel(-1);
  voices_.clear();
  chunks_.clear();
  Mix().CloseAudio();
  Mix().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

int Audio::MixVolume(float volume) {
  // NaN is caught first because std::clamp would pass it through and lround has no defined result
  // for it. A volume of 0.5 gives 64 of MIX_MAX_VOLUME's 128.
  const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

void Audio::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix().FreeChunk(c); }

double Audio::Seconds(const Mix_Chunk& chunk) const {
  if (frequency_ <= 0) return 0;
  // Chunks are already converted to the device format, so bytes give the time directly: 384000
  // bytes / 4 per frame / 48000 Hz = 2 seconds.
  return static_cast<double>(chunk.alen) / bytesPerFrame_ / frequency_;
}

// Loads and keeps a clip's sound; a clip that cannot be loaded is reported once and plays silently.
Mix_Chunk* Audio::Load(const engine::AudioClip& clip) {
  if (auto it = chunks_.find(clip.path); it != chunks_.end()) return it->second.get();
  // A clip without a path is keyed by its name behind a newline, so that its failure is not
  // mistaken for that of a file with the same name.
  const std::string key = clip.path.empty() ? "\n" + clip.name : clip.path;
  if (failed_.count(key)) return nullptr;
  if (clip.path.empty()) {
    engine::Log::Error("audio: clip '" + clip.name + "' has no sound file; it plays silently");
    failed_[key] = true;
    return nullptr;
  }
  SDL_RWops* file = SDL_RWFromFile(clip.path.c_str(), "rb");
  // The 1 makes SDL_mixer close the file itself, whether or not loading works.
  Mix_Chunk* chunk = file ? Mix().LoadWAV_RW(file, 1) : nullptr;
  if (!chunk) {
    engine::Log::Error("audio: cannot load clip '" + clip.name + "' from '" + clip.path +
                       "': " + Mix_GetError() + "; it plays silently (use WAV or Ogg Vorbis)");
    failed_[key] = true;
    return nullptr;
  }
  // chunks_ owns the chunk until the destructor runs, so voices can hold the raw pointer without
  // owning it.
  chunks_[clip.path].reset(chunk);
  return chunk;
}

int Audio::ChannelFor(Voice& voice) {
  if (voice.channel >= 0) return voice.channel;
  if (freeChannels_.empty()) {
    // Grows the source channels by at least 4 and otherwise doubles them: with 8 effect channels
    // the total goes 8, 12, 16, 24.
    const int grown = channels_ + std::max(4, channels_ - settings_.effectChannels);
    const int now = Mix().AllocateChannels(grown);
    // Pushed from high to low so that the lowest new channel is taken first. If the mixer granted
    // no more, nothing is pushed and the caller gets -1.
    for (int c = now - 1; c >= channels_; --c) freeChannels_.push_back(c);
    channels_ = now;
    if (freeChannels_.empty()) return -1;
  }
  voice.channel = freeChannels_.back();
  freeChannels_.pop_back();
  return voice.channel;
}

// Seconds since the clip started, not wrapped at its length; Time and SetLoop do the wrapping.
// During a pause the value stands still at pausedAt.
double Audio::Elapsed(const Voice& voice) const {
  if (voice.paused) return voice.pausedAt;
  return std::max(0.0, std::chrono::duration<double>(Clock::now() - voice.start).count());
}

void Audio::Update() {
  for (auto& [id, v] : voices_) {
    // Leaves voices that were started with endless repeats, since the mixer repeats those itself.
    // What remains is a clip started as a single pass whose loop was switched on later.
    if (!v.playing || v.paused || !v.loop || v.startedLooping || !v.chunk || v.channel < 0) continue;
    if (Mix().Playing(v.channel)) continue;
    // -1 repeats without end, so startedLooping then keeps this voice out of later updates. If the
    // call fails, the next Update tries again.
    if (Mix().PlayChannel(v.channel, v.chunk, -1) >= 0) v.startedLooping = true;
  }
}

void Audio::Play(SourceId source, const engine::AudioClip& clip, float volume, bool loop) {
  Voice& v = voices_[source];
  // Halted before loading, so the old sound stops even when the new clip turns out to have no
  // chunk.
  if (v.channel >= 0) Mix().HaltChannel(v.channel);
  v.chunk = Load(clip);
  // A silent clip uses the length given with the clip, so that it still ends on time.
  v.length = v.chunk ? Seconds(*v.chunk) : clip.length;
  v.loop = loop;
  v.startedLooping = loop;
  v.playing = true;
  v.paused = false;
  v.volume = volume;
  v.start = Clock::now();
  if (!v.chunk) return;
  const int channel = ChannelFor(v);
  if (channel < 0) {
    // Without a channel the voice is treated like an unloadable clip: it stays marked as playing
    // and runs by the clock.
    v.chunk = nullptr;
    return;
  }
  Mix().Volume(channel, MixVolume(volume));
  if (Mix().PlayChannel(channel, v.chunk, loop ? -1 : 0) < 0) {
    engine::Log::Error("audio: cannot play clip '" + clip.name + "': " + Mix_GetError() +
                       "; it plays silently");
    v.chunk = nullptr;
  }
}

// Keeps the voice and its channel for the next Play; Release is what gives the channel back.
void Audio::Stop(SourceId source) {
  auto it = voices_.find(source);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  if (v.channel >= 0) Mix().HaltChannel(v.channel);
  v.playing = false;
  v.paused = false;
}

void Audio::Pause(SourceId source) {
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.playing || it->second.paused) return;
  Voice& v = it->second;
  // Read before the flag is set, because Elapsed returns the stored pausedAt once paused is true.
  v.pausedAt = Elapsed(v);
  v.paused = true;
  if (v.channel >= 0) Mix().Pause(v.channel);
}

void Audio::Resume(SourceId source) {
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.paused) return;
  Voice& v = it->second;
  v.paused = false;
  // Moves the start so that the pause does not count: after a pause at 3.5 s, the start becomes
  // now - 3.5 s and Elapsed goes on from 3.5.
  v.start =
      Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(v.pausedAt));
  if (v.channel >= 0) Mix().Resume(v.channel);
}

void Audio::SetVolume(SourceId source, float volume) {
  auto it = voices_.find(source);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  if (it->second.channel >= 0) Mix().Volume(it->second.channel, MixVolume(volume));
}

// SDL_mixer cannot change the loop count of a sounding channel: a loop switched off ends the sound
// at the end of the current pass, one switched on restarts the clip when it ends (see Update).
void Audio::SetLoop(SourceId source, bool loop) {
  auto it = voices_.find(source);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  if (v.loop == loop) return;
  const double elapsed = Elapsed(v);
  if (v.loop && v.length > 0) {
    // Drops the finished passes: 5 s into a 2 s clip leaves 1 s, so the channel expires after 1000
    // ms and Time runs on from 1 to 2. Without the new start, Time would jump straight to the
    // clip's end.
    const double into = std::fmod(elapsed, v.length);
    v.start = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(into));
    if (v.paused) v.pausedAt = into;
    if (v.playing && v.chunk && v.channel >= 0 && v.startedLooping)
      Mix().ExpireChannel(v.channel, std::max(1, static_cast<int>(std::ceil((v.length - into) * 1000))));
  }
  // An expiry of 0 cancels one set by an earlier switch-off, so the repeating channel carries on.
  if (loop && v.playing && v.chunk && v.channel >= 0 && v.startedLooping) Mix().ExpireChannel(v.channel, 0);
  v.loop = loop;
}

// Makes no Voice, so Stop, Pause and SetVolume do not reach a one-shot.
void Audio::OneShot(SourceId, const engine::AudioClip& clip, float volume) {
  Mix_Chunk* chunk = Load(clip);
  if (!chunk) return;
  int channel = Mix().GroupAvailable(kEffectGroup);
  // With the whole group busy, the channel that started longest ago is taken over and its sound is
  // cut off.
  if (channel < 0) channel = Mix().GroupOldest(kEffectGroup);
  if (channel < 0) return;
  Mix().Volume(channel, MixVolume(volume));
  if (Mix().PlayChannel(channel, chunk, 0) < 0)
    engine::Log::Error("audio: cannot play clip '" + clip.name + "': " + Mix_GetError());
}

bool Audio::IsPlaying(SourceId source) const {
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.playing) return false;
  const Voice& v = it->second;
  if (v.paused || v.loop) return true;
  // The mixer decides when there is a sounding chunk; a silent clip goes by its length instead,
  // and one of unknown length counts as playing until it is stopped, released or replaced.
  if (v.chunk && v.channel >= 0) return Mix().Playing(v.channel) != 0;
  return v.length <= 0 || Elapsed(v) < v.length;
}

float Audio::Time(SourceId source) const {
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.playing) return 0;
  const Voice& v = it->second;
  const double e = Elapsed(v);
  if (v.length <= 0) return static_cast<float>(e);
  // At 5 s into a 2 s clip, a looping source reports 1 and any other holds at 2. The length check
  // above keeps fmod from dividing by zero.
  return static_cast<float>(v.loop ? std::fmod(e, v.length) : std::min(e, v.length));
}

void Audio::Release(SourceId source) {
  auto it = voices_.find(source);
  if (it == voices_.end()) return;
  if (it->second.channel >= 0) {
    Mix().HaltChannel(it->second.channel);
    // Volume belongs to the channel, so it is put back to full before ChannelFor hands the channel
    // to another source.
    Mix().Volume(it->second.channel, MIX_MAX_VOLUME);
    freeChannels_.push_back(it->second.channel);
  }
  voices_.erase(it);
}

}  // namespace desktop
