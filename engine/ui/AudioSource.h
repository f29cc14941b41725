// A sound source: one clip at a time (looping or not) plus one-shot sounds layered over it.
// With an AudioBackend service it plays through it; without one (headless runs, tests) it keeps
// the same state by app time, so `isPlaying` and `time` read the same either way.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/AudioBackend.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool mute = false;
  bool playOnAwake = true;  // plays `clip` whenever the source becomes active
  bool loop = false;
  float volume = 1;  // 0..1
  // Kept current by the source; read them (IsPlaying() and PlaybackTime() refresh first).
  bool isPlaying = false;
  float time = 0;  // seconds into the clip

  AudioSource();
  AudioSource(const AudioSource& other);

  // Plays `clip` from its beginning (nothing without a clip); resumes when paused.
  void Play();
  void Stop();
  void Pause();
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Volume clamped to 0..1 and passed on at once (a value written to the field is passed on
  // at the next update).
  void SetVolume(float v);

  bool IsPlaying();
  float PlaybackTime();
  // The last one-shot and how many were played, for tests and the state dump.
  const std::shared_ptr<AudioClip>& lastOneShot() const { return lastOneShot_; }
  float lastOneShotVolume() const { return lastOneShotVolume_; }
  int oneShotCount() const { return oneShotCount_; }
  AudioBackend::SourceId sourceId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  static void Describe(TypeInfo<AudioSource>& t);

 private:
  AudioBackend* Backend() const;
  float EffectiveVolume() const;
  double Now() const;
  void Refresh();
  void PushSettings();

  AudioBackend::SourceId id_;
  bool playing_ = false;  // started and not stopped (paused counts as not playing)
  bool paused_ = false;
  double startedAt_ = 0;  // app time the clip would have started at, for the headless clock
  float pausedAt_ = 0;
  std::shared_ptr<AudioClip> playingClip_;
  float pushedVolume_ = -1;
  bool pushedLoop_ = false;
  std::shared_ptr<AudioClip> lastOneShot_;
  float lastOneShotVolume_ = 0;
  int oneShotCount_ = 0;
};

}  // namespace engine
