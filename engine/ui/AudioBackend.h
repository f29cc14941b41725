// The sound output that audio sources play through, provided by the front end as a world service
// (world.Provide<AudioBackend>(&backend)). Without one, sources keep their state by app time alone.
#pragma once

#include <cstdint>

namespace engine {

struct AudioClip;

class AudioBackend {
 public:
  using SourceId = std::uint64_t;  // one per audio source, never reused within a run

  virtual ~AudioBackend() = default;
  // Starts `clip` on the source from its beginning, replacing what the source played.
  virtual void Play(SourceId source, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(SourceId source) = 0;
  virtual void Pause(SourceId source) = 0;
  virtual void Resume(SourceId source) = 0;
  virtual void SetVolume(SourceId source, float volume) = 0;  // 0..1, mute already applied
  virtual void SetLoop(SourceId source, bool loop) = 0;
  // A sound layered over the source's clip; it does not change what the source plays.
  virtual void OneShot(SourceId source, const AudioClip& clip, float volume) = 0;
  // Whether the source's clip is still sounding (false once a non-looping clip ended).
  virtual bool IsPlaying(SourceId source) const = 0;
  // Seconds into the source's clip.
  virtual float Time(SourceId source) const = 0;
  // The source is gone: stop it and forget it.
  virtual void Release(SourceId source) = 0;
};

}  // namespace engine
