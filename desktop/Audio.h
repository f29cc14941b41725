// The engine's sound output over SDL_mixer: each audio source plays its clip (music included) on a
// channel of its own, and one-shot effects play on a separate group of effect channels.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Result.h"
#include "engine/ui/AudioBackend.h"

namespace desktop {

struct AudioSettings {
  int frequency = 48000;
  int chunkSize = 1024;    // sample frames per device buffer
  int effectChannels = 8;  // one-shots beyond this many cut off the oldest
};

class Audio final : public engine::AudioBackend {
 public:
  // Opens the default audio device; an error when there is none (sources then play silently).
  static engine::Result<std::unique_ptr<Audio>> Open(const AudioSettings& settings = {});
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Once per frame: a source whose loop was switched on after its clip started goes round again.
  void Update();

  void Play(SourceId source, const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(SourceId source) override;
  void Pause(SourceId source) override;
  void Resume(SourceId source) override;
  void SetVolume(SourceId source, float volume) override;
  void SetLoop(SourceId source, bool loop) override;
  void OneShot(SourceId source, const engine::AudioClip& clip, float volume) override;
  bool IsPlaying(SourceId source) const override;
  float Time(SourceId source) const override;
  void Release(SourceId source) override;

  // Channels given to sources so far (for tests).
  int sourceChannels() const { return channels_ - settings_.effectChannels; }

 private:
  using Clock = std::chrono::steady_clock;
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const;
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;  // none: the clip could not be loaded and plays silently by time
    double length = 0;           // seconds
    bool loop = false;
    bool startedLooping = false;
    bool playing = false;
    bool paused = false;
    float volume = 1;
    Clock::time_point start{};
    double pausedAt = 0;
  };

  explicit Audio(const AudioSettings& settings);
  Mix_Chunk* Load(const engine::AudioClip& clip);
  double Seconds(const Mix_Chunk& chunk) const;
  int ChannelFor(Voice& voice);
  double Elapsed(const Voice& voice) const;
  static int MixVolume(float volume);

  AudioSettings settings_;
  int frequency_ = 0;
  int bytesPerFrame_ = 4;
  int channels_ = 0;
  std::vector<int> freeChannels_;
  std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
  std::unordered_map<std::string, bool> failed_;
  std::unordered_map<SourceId, Voice> voices_;
};

}  // namespace desktop
