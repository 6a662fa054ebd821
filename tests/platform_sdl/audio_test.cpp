// Sound through SDL_mixer on the silent driver: what a source reports while it plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/sdl/SdlAudio.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

// A back end with nothing but the mixer output.
struct AudioBackend : pf::Backend {
  explicit AudioBackend(std::filesystem::path folder) : audio(std::move(folder)) {}
  void PollInput(pf::Input&) override {}
  void Render(pf::Engine&) override {}
  pf::AudioOutput& Audio() override { return audio; }
  pf::sdl::SdlAudio audio;
};

void WriteWav(const std::filesystem::path& file, double seconds) {
  const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
  const std::uint32_t bytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(bytes);
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 300));
}

struct AudioFixture : ::testing::Test {
  // One folder per test process: CTest runs the cases of this file in parallel processes.
  std::filesystem::path folder =
      std::filesystem::path(TAVIX_BINARY_DIR) / ("platform_sdl_audio_sounds-" + std::to_string(::getpid()));
  std::unique_ptr<AudioBackend> backend;
  std::unique_ptr<pf::Engine> engine;
  pf::FakeAppServices app;
  pf::FixedClock clock;
  pf::Scene* scene = nullptr;

  void SetUp() override {
    // Machines with a sound card would play aloud; the silent driver behaves the same.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(folder);
    WriteWav(folder / "door.wav", 5);
    backend = std::make_unique<AudioBackend>(folder);
    engine = std::make_unique<pf::Engine>(*backend, pf::Services{&app, nullptr, &clock, nullptr});
    engine->scenes().AddScene("Test", [](pf::Scene&) {});
    engine->scenes().LoadScene("Test");
    engine->scenes().ApplyPending();
    scene = &engine->scenes().GetActiveScene();
  }
  void TearDown() override {
    engine.reset();
    backend.reset();
  }
  pf::AudioSource& Source(const char* name, const char* clip, double length, bool loop) {
    auto& s = scene->Create(name).AddComponent<pf::AudioSource>();
    s.clip = std::make_shared<const pf::AudioClip>(pf::AudioClip{clip, length});
    s.loop = loop;
    return s;
  }
};

TEST_F(AudioFixture, TheMixerOpensEvenWithoutASoundCard) {
  EXPECT_TRUE(backend->audio.mixerOpen());
  EXPECT_EQ(backend->audio.driver(), "dummy");
}

struct PlayCase {
  const char* clip;
  double length;
  bool loop;
  bool playingAfterPlay;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.clip << (c.loop ? " looped" : ""); }

class PlayRules : public AudioFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayRules, ASourcePlaysUntilStoppedWithOrWithoutItsFile) {
  const PlayCase& c = GetParam();
  auto& s = Source("Speaker", c.clip, c.length, c.loop);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_EQ(s.isPlaying(), c.playingAfterPlay);
  s.SetVolume(0.3f);
  EXPECT_EQ(s.isPlaying(), c.playingAfterPlay);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Clips, PlayRules,
                         ::testing::Values(PlayCase{"door", 0, false, true},        // a file (the length is the file's)
                                           PlayCase{"door", 0, true, true},         // a file, looped
                                           PlayCase{"no_such_bgm", 0, true, true},  // silent, looped
                                           PlayCase{"no_such_sfx", 30, false, true},    // silent for its length
                                           PlayCase{"no_such_sfx", 0, false, false}));  // silent, no length

TEST_F(AudioFixture, OneShotsAndOtherSourcesLeaveASourceAlone) {
  auto& music = Source("Music", "door", 5, true);
  auto& effects = Source("Effects", "door", 5, false);
  music.Play();
  effects.PlayOneShot(std::make_shared<const pf::AudioClip>(pf::AudioClip{"door", 5}));
  EXPECT_FALSE(effects.isPlaying()) << "a one-shot is not the source's own clip";
  effects.Play();
  effects.Stop();
  EXPECT_TRUE(music.isPlaying());
  // A destroyed source stops, and a new one does not inherit its channel.
  music.gameObject().Destroy();
  engine->FlushPendingDestroys();
  auto& next = Source("Next", "door", 5, true);
  EXPECT_FALSE(next.isPlaying());
  next.Play();
  EXPECT_TRUE(next.isPlaying());
}

}  // namespace
