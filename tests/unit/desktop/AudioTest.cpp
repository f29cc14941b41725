// SDL_mixer audio back end on SDL's dummy audio driver: sources keep the state they have without a
// device, clips load once, a clip that cannot load plays silently, channels are reused.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "desktop/Audio.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/AudioSource.h"

using namespace engine;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const std::filesystem::path& file, double seconds) {
  const std::uint32_t rate = 8000;
  // Five seconds give 40000 frames, or 80000 bytes of samples at two bytes each.
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  // Writes the bytes in the machine's own order, which is what WAV expects on a little-endian
  // machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: of the 44-byte header 36 count, so a
  // five-second file says 80036.
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  // The format chunk: 16 bytes long, PCM, one channel, the frame rate, bytes per second, bytes per
  // frame and bits per sample. The middle figures follow from the rate and the sample size and
  // must change with them.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  // A square wave of 40 frames per period, 200 Hz at this rate. The cast keeps the bit pattern of
  // -800 as a signed 16-bit sample.
  for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 40 < 20) ? 800 : -800));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Open, because SDL picks its driver when audio starts. The last argument
    // replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = desktop::Audio::Open();
    if (!opened) GTEST_SKIP() << opened.error().message;
    audio = std::move(*opened);
    // The process id keeps test processes running side by side out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("padshelf-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteWav(dir / "long.wav", 5);
    clip = std::make_shared<AudioClip>(AudioClip{"long", 5, (dir / "long.wav").string()});
    Log::Clear();
  }
  void TearDown() override {
    // Closes the device before its clip files are deleted. TearDown also runs after a skipped
    // SetUp, when dir is still empty and there is nothing to remove.
    audio.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  std::unique_ptr<desktop::Audio> audio;
  std::filesystem::path dir;
  std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioTest, SourcesPlayThroughTheDeviceWithTheSameState) {
  TypeRegistry registry;
  RegisterEngineTypes(registry);
  World world(registry);
  // The world only borrows the back end. It is local to the test, so it is gone before TearDown
  // destroys the audio.
  world.Provide<AudioBackend>(audio.get());
  auto* music = world.CreateObject("music")->AddComponent<AudioSource>();
  music->clip = clip;
  music->loop = true;
  auto* effects = world.CreateObject("effects")->AddComponent<AudioSource>();
  world.Tick(1.0f / 60);

  music->Play();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(audio->IsPlaying(music->sourceId()));
  effects->PlayOneShot(clip, 0.5f);
  EXPECT_FALSE(effects->IsPlaying()) << "a one-shot does not change what the source plays";
  EXPECT_EQ(effects->oneShotCount(), 1);
  EXPECT_GE(audio->sourceChannels(), 1);

  music->Pause();
  const float paused = music->PlaybackTime();
  EXPECT_FALSE(music->IsPlaying());
  music->Play();  // resumes
  EXPECT_TRUE(music->IsPlaying());
  // At least the paused position, not equal to it, since the device may already have moved on.
  EXPECT_GE(music->PlaybackTime(), paused);

  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->PlaybackTime(), 0);
  EXPECT_FALSE(audio->IsPlaying(music->sourceId()));
}

TEST_F(AudioTest, AClipThatCannotLoadPlaysSilentlyAndIsReportedOnce) {
  const AudioClip missing{"missing", 2, (dir / "nowhere.ogg").string()};
  // Three requests for the same clip, from two sources and by both ways of playing, should leave a
  // single log line.
  audio->Play(1, missing, 1, false);
  audio->Play(1, missing, 1, false);
  audio->OneShot(2, missing, 1);
  EXPECT_TRUE(audio->IsPlaying(1)) << "silent playback keeps the clip's length";
  EXPECT_GE(audio->Time(1), 0);
  int reports = 0;
  for (const auto& line : Log::Lines())
    reports += line.text.find("audio: cannot load clip 'missing'") != std::string::npos;
  EXPECT_EQ(reports, 1);
  audio->Stop(1);
  EXPECT_FALSE(audio->IsPlaying(1));
}

TEST_F(AudioTest, ReleasedSourcesGiveTheirChannelBack) {
  audio->Play(1, *clip, 1, false);
  // The baseline with one channel in use. The 18 sources below take and release a channel in turn,
  // so a channel that was not handed back would raise the count.
  const int channels = audio->sourceChannels();
  audio->Release(1);
  EXPECT_FALSE(audio->IsPlaying(1));
  for (AudioBackend::SourceId id = 2; id < 20; ++id) {
    // Looped, so playback cannot end by itself and only Release can free the channel.
    audio->Play(id, *clip, 1, true);
    audio->Release(id);
  }
  EXPECT_EQ(audio->sourceChannels(), channels);
  for (int i = 0; i < 20; ++i)
    audio->OneShot(3, *clip, 1);  // more than the effect channels: the oldest is cut
  EXPECT_FALSE(Log::Contains("audio: cannot play"));
}

TEST_F(AudioTest, TurningTheLoopOffKeepsThePlaceInTheClip) {
  audio->Play(1, *clip, 1, true);
  EXPECT_TRUE(audio->IsPlaying(1));
  audio->SetLoop(1, false);
  EXPECT_TRUE(audio->IsPlaying(1)) << "the current pass plays to its end";
  // Five is the clip's length, so the position still lies inside the pass that was under way.
  EXPECT_LT(audio->Time(1), 5);
  audio->SetLoop(1, true);
  audio->Update();
  EXPECT_TRUE(audio->IsPlaying(1));
}

}  // namespace
