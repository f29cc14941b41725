// AudioSource: playback state, the headless clock, and passing settings to the audio back end.
#include "engine/ui/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace engine {
namespace {

// Counts up from zero before returning, so the first id is 1 and 0 is never handed out; the atomic
// keeps ids distinct even if sources are created on several threads.
AudioBackend::SourceId NextSourceId() {
  static std::atomic<AudioBackend::SourceId> counter{0};
  return ++counter;
}

// NaN is handled apart because std::clamp would return it unchanged, and since NaN differs from
// itself PushSettings would then see a changed volume on each call.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

// A copy takes the settings, not the playback: it starts silent with its own id.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      loop(other.loop),
      volume(other.volume),
      id_(NextSourceId()) {}

AudioBackend* AudioSource::Backend() const { return world().Service<AudioBackend>(); }

// Muting leaves `volume` untouched, so unmuting brings the earlier level back.
float AudioSource::EffectiveVolume() const { return mute ? 0.0f : Clamp01(volume); }

double AudioSource::Now() const { return world().time(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Info("audio: cannot play on " + gameObject().Path() +
              ": the source is disabled or its object hidden");
    return;
  }
  PushSettings();
  AudioBackend* backend = Backend();
  // A paused source still has playing_ set. If `clip` was replaced during the pause, this test
  // fails and the new clip starts from its beginning instead.
  if (paused_ && playing_ && playingClip_ == clip) {
    paused_ = false;
    // Shifts the start so that elapsed time continues from the pause: paused at 3 s and resumed at
    // app time 10 gives a start of 7, hence 3 s elapsed.
    startedAt_ = Now() - pausedAt_;
    if (backend) backend->Resume(id_);
    Refresh();
    return;
  }
  paused_ = false;
  if (!clip) {
    if (playing_ && backend) backend->Stop(id_);
    playing_ = false;
    playingClip_.reset();
    Refresh();
    return;
  }
  playing_ = true;
  playingClip_ = clip;
  startedAt_ = Now();
  if (backend) backend->Play(id_, *clip, EffectiveVolume(), loop);
  // Refresh queries the backend straight away, so IsPlaying must already be true when its Play
  // returns; otherwise the source counts as ended here.
  Refresh();
}

void AudioSource::Stop() {
  if (playing_)
    if (AudioBackend* backend = Backend()) backend->Stop(id_);
  playing_ = false;
  paused_ = false;
  playingClip_.reset();
  Refresh();
}

void AudioSource::Pause() {
  // Brings `time` up to date before it is saved, and lets a clip that has already ended drop out
  // instead of being paused.
  Refresh();
  if (!playing_ || paused_) return;
  pausedAt_ = time;
  paused_ = true;
  if (AudioBackend* backend = Backend()) backend->Pause(id_);
  Refresh();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::Info("audio: cannot play a one-shot on " + gameObject().Path() +
              ": the source is disabled or its object hidden");
    return;
  }
  // The product is clamped again: volume 0.5 with a scale of 3 gives 1, not 1.5.
  const float v = Clamp01(EffectiveVolume() * volumeScale);
  lastOneShot_ = oneShot;
  lastOneShotVolume_ = v;
  ++oneShotCount_;
  if (AudioBackend* backend = Backend()) backend->OneShot(id_, *oneShot, v);
}

void AudioSource::SetVolume(float v) {
  volume = Clamp01(v);
  PushSettings();
}

bool AudioSource::IsPlaying() {
  Refresh();
  return isPlaying;
}

float AudioSource::PlaybackTime() {
  Refresh();
  return time;
}

// Passes volume, mute and loop changes on; a loop change keeps the place in the clip.
void AudioSource::PushSettings() {
  volume = Clamp01(volume);
  AudioBackend* backend = Backend();
  const float v = EffectiveVolume();
  // pushedVolume_ starts at -1, outside the clamped range, so the first call always registers a
  // change. While nothing plays only the record is updated, as Play hands over the volume itself.
  if (v != pushedVolume_) {
    pushedVolume_ = v;
    if (backend && playing_) backend->SetVolume(id_, v);
  }
  if (loop != pushedLoop_) {
    if (playing_ && !paused_ && !backend && playingClip_) {
      const double elapsed = Now() - startedAt_;
      const double length = playingClip_->length;
      // When looping is turned off, whole passes are dropped: 5 s into a 2 s clip becomes 1 s, so
      // the current pass plays out. Otherwise 5 >= 2 would end it at once.
      if (pushedLoop_ && length > 0) startedAt_ = Now() - std::fmod(elapsed, length);
    }
    pushedLoop_ = loop;
    if (backend && playing_) backend->SetLoop(id_, loop);
  }
}

void AudioSource::Refresh() {
  PushSettings();
  // A clip changed while playing stops the source, as assigning a clip does in common engines.
  if (playing_ && playingClip_ != clip) {
    if (AudioBackend* backend = Backend()) backend->Stop(id_);
    playing_ = false;
    paused_ = false;
    playingClip_.reset();
  }
  if (!playing_) {
    isPlaying = false;
    time = 0;
    return;
  }
  if (paused_) {
    isPlaying = false;
    time = pausedAt_;
    return;
  }
  if (AudioBackend* backend = Backend()) {
    isPlaying = backend->IsPlaying(id_);
    time = backend->Time(id_);
  } else {
    const double elapsed = std::max(0.0, Now() - startedAt_);
    const double length = playingClip_->length;
    if (loop) {
      isPlaying = true;
      // The length test avoids fmod by zero, which would yield NaN.
      time = length > 0 ? static_cast<float>(std::fmod(elapsed, length)) : 0.0f;
    } else {
      // A clip of unknown length (0) plays until stopped.
      isPlaying = length <= 0 || elapsed < length;
      time = static_cast<float>(elapsed);
    }
  }
  // Clearing playing_ at the natural end means a later Play starts afresh, and `time` reads 0
  // rather than the clip's length.
  if (!isPlaying) {
    playing_ = false;
    playingClip_.reset();
    time = 0;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Stop also clears a pause, so enabling the source again never resumes midway.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // Released even when no clip is playing, because one-shots use the id without setting playing_.
  if (AudioBackend* backend = Backend()) backend->Release(id_);
}

// This per-frame refresh is what makes direct writes to `clip`, `mute`, `loop` and `volume` take
// effect without a further call.
void AudioSource::Update() { Refresh(); }

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("isPlaying", &AudioSource::isPlaying)
      .field("time", &AudioSource::time)
      .operation("Play", &AudioSource::Play)
      .operation("Stop", &AudioSource::Stop)
      .operation("Pause", &AudioSource::Pause);
}

}  // namespace engine
