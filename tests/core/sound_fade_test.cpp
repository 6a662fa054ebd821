#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Crypto.h"
#include "core/SoundManager.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct FadeCase {
  float target;
  std::size_t steps;
  float final;  // where the music ends: the first whole step at or above the target, at most 1
};

// The fade climbs in steps of 0.05 while it is below the volume it returns to, so its last
// step can pass that volume by almost a step.
TEST(MusicFade, TheLastStepMayPassTheTargetByUpToOneStep) {
  const FadeCase cases[] = {
      {0.33f, 7, 0.35f}, {0.3f, 6, 0.3f}, {0.01f, 1, 0.05f}, {0.05f, 1, 0.05f}, {0.99f, 20, 1}, {1, 20, 1},
  };
  for (const FadeCase& c : cases) {
    HeadlessWorld w;
    Crypto::SetStore(&w.prefs());
    w.NewScene("Boot");
    for (const auto& slot : SoundManager::ClipTable()) w.resources().AddClip({std::string(slot.resourceName), 60});
    SoundManager& m = SoundManager::CreateHost(w.scenes().GetActiveScene());
    w.Frames(1);
    pf::AudioSource& music = *m.backgroundAudioSource;
    m.BackgroundAudio(c.target);
    m.BgmChange(SoundManager::BackgroundEnum::Care, 0);  // one step a frame
    std::vector<float> volumes{music.volume()};
    for (int i = 0; i < 40; ++i) {
      w.Frames(1);
      if (music.volume() != volumes.back()) volumes.push_back(music.volume());
    }
    Crypto::SetStore(nullptr);
    ASSERT_EQ(volumes.size(), c.steps) << "target " << c.target;
    for (std::size_t i = 0; i < volumes.size(); ++i)
      EXPECT_NEAR(volumes[i], std::min(1.f, 0.05f * static_cast<float>(i + 1)), 1e-6f) << c.target << " step " << i;
    EXPECT_NEAR(volumes.back(), c.final, 1e-6f) << "target " << c.target;
    EXPECT_LE(volumes.back(), 1.f);
  }
}

}  // namespace
