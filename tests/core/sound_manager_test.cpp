/*
 * Drives SoundManager in a simulated game world and judges it by the play events the audio output
 * recorded and by the volumes of its two sources. A track change sets the music to the first step
 * of 0.05 and lets it climb back to the player's volume; effects share a second source, where a
 * new one replaces the last. Tests prepare clips and stored preferences first, then start the
 * manager, then run frames or game time to let the fade move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/Crypto.h"
#include "core/SoundManager.h"
#include "support/GameWorld.h"

namespace {

using tavix::test::GameWorld;
using Track = SoundManager::BackgroundEnum;

// Recorded events name the object that holds the source: music plays under the manager's own name,
// effects under that of a separate object.
constexpr std::string_view kMusic = "SoundManager";
constexpr std::string_view kEffects = SoundManager::kEffectObjectName;

class SoundManagerTest : public ::testing::Test {
 protected:
  // Every clip of the manager's table exists, unless a test wants them missing.
  void AddAllClips() {
    for (const auto& slot : SoundManager::ClipTable()) w.resources().AddClip({std::string(slot.resourceName), 60});
  }
  // The frame lets the new manager start up before the test uses it. Clips and preferences have to
  // be in place before this call.
  SoundManager& StartManager() {
    SoundManager& m = SoundManager::CreateHost(w.scenes().GetActiveScene());
    w.Frames(1);
    return m;
  }
  pf::AudioSource& Music(SoundManager& m) { return *m.backgroundAudioSource; }
  // Returns the matching play events in the order they were recorded. A track that simply goes on
  // adds no event, so the size of the result counts the starts and restarts.
  std::vector<pf::RecordingAudioOutput::Event> Plays(std::string_view source) {
    std::vector<pf::RecordingAudioOutput::Event> out;
    for (const auto& e : w.audio().events)
      if (e.kind == "play" && e.source == source) out.push_back(e);
    return out;
  }
  // Runs frames until the fade has ended, keeping each volume the music took.
  std::vector<float> VolumesUntilSettled(SoundManager& m, int maxFrames = 400) {
    // Begins with the present volume, because the first fade step has already run inside BgmChange
    // and would otherwise be missed.
    std::vector<float> seen{Music(m).volume()};
    // Runs the full number of frames and does not stop at the first unchanged volume, since with a
    // delay between steps the volume may hold still for some frames in mid-fade.
    for (int i = 0; i < maxFrames; ++i) {
      w.Frames(1);
      if (Music(m).volume() != seen.back()) seen.push_back(Music(m).volume());
    }
    return seen;
  }

  // The tests make the manager themselves, each with the clips it wants.
  GameWorld w{{.scene = "Boot", .gameState = false, .sound = false, .canvas = false}};
};

TEST_F(SoundManagerTest, SameTrackAgainKeepsPlayingAndFadesBackInTwentySteps) {
  AddAllClips();
  SoundManager& m = StartManager();
  // The second argument is the wait between fade steps in seconds. Twenty steps at 0.05 take about
  // one second, so advancing by two lets the fade finish.
  m.BgmChange(Track::Main, 0.05f);
  w.Advance(2);
  ASSERT_EQ(Plays(kMusic).size(), 1u);
  EXPECT_EQ(Plays(kMusic)[0].clip, "bgm_main");
  ASSERT_EQ(Music(m).volume(), 1.f);

  // Asking for the current track again drops the volume to 0.05 and fades it in anew, but the clip
  // itself plays on.
  m.BgmChange(Track::Main, 0.05f);
  std::vector<float> volumes = VolumesUntilSettled(m);
  EXPECT_EQ(Plays(kMusic).size(), 1u) << "the same track is not restarted";
  EXPECT_TRUE(Music(m).isPlaying());
  ASSERT_EQ(volumes.size(), 20u) << "from 0.05 (the first step runs at once) to 1";
  for (std::size_t i = 0; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], 0.05f * float(i + 1), 1e-5f) << i;
  EXPECT_EQ(volumes.back(), 1.f);
}

TEST_F(SoundManagerTest, TheFadeTakesAboutOneSecondOfGameTime) {
  AddAllClips();
  SoundManager& m = StartManager();
  m.BgmChange(Track::Title, 0.05f);
  // The first step is immediate and the other 19 wait 0.05 s each, so full volume comes after
  // about 0.95 s: not yet at 0.9, but reached by 1.1.
  w.Advance(0.9);
  EXPECT_LT(Music(m).volume(), 1.f);
  w.Advance(0.2);
  EXPECT_EQ(Music(m).volume(), 1.f);
}

TEST_F(SoundManagerTest, ANewTrackStartsFromTheBeginning) {
  AddAllClips();
  SoundManager& m = StartManager();
  m.BgmChange(Track::Main, 0);
  // No frame runs between the two changes, so the second start is recorded at once and does not
  // wait for the first fade.
  m.BgmChange(Track::MainSick, 0);
  auto plays = Plays(kMusic);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].clip, "bgm_main_sick");
  EXPECT_EQ(Music(m).clip, m.MainSickSound);
}

// Victory and adventure music restart every time and set looping; other tracks leave it.
struct LoopCase {
  // For victory and adventure music loopBefore is the opposite of loopAfter, so the manager must
  // have set it. For the other two tracks both are equal, which shows the flag was left alone.
  Track track;
  bool loopBefore;
  bool loopAfter;
  const char* clip;
};
void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << "track " << static_cast<int>(c.track) << " loop " << c.loopBefore;
}

class SoundManagerLoopTest : public SoundManagerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SoundManagerLoopTest, RestartsAndSetsLooping) {
  const LoopCase c = GetParam();
  AddAllClips();
  SoundManager& m = StartManager();
  m.BgmChange(c.track, 0);
  // Set after the first change, so only the second change can account for the value checked at the
  // end.
  Music(m).loop = c.loopBefore;
  m.BgmChange(c.track, 0);
  auto plays = Plays(kMusic);
  // A restarting track records two plays for the two calls; the others record only the first.
  const bool restarts = c.track == Track::BattleVictorySound || c.track == Track::AdventureSound;
  ASSERT_EQ(plays.size(), restarts ? 2u : 1u);
  EXPECT_EQ(plays.back().clip, c.clip);
  EXPECT_EQ(Music(m).loop, c.loopAfter);
}

INSTANTIATE_TEST_SUITE_P(Tracks, SoundManagerLoopTest,
                         ::testing::Values(LoopCase{Track::BattleVictorySound, true, false, "bgm_battle_victory"},
                                           LoopCase{Track::AdventureSound, false, true, "bgm_adventure"},
                                           LoopCase{Track::Main, false, false, "bgm_main"},
                                           LoopCase{Track::AdventureMonsterSound, true, true,
                                                    "bgm_adventure_monster"}));

TEST_F(SoundManagerTest, AdventureReturnWithNoDelayRisesOneStepPerFrame) {
  AddAllClips();
  SoundManager& m = StartManager();
  m.BgmChange(Track::AdventureSound, 0);
  // Lets the first fade finish, one step a frame, so the low volume below comes from the second
  // change.
  w.Advance(1);
  m.BgmChange(Track::AdventureSound, 0);
  // The first step is taken within BgmChange, before a frame runs.
  EXPECT_NEAR(Music(m).volume(), 0.05f, 1e-6f);
  w.Frames(1);
  EXPECT_NEAR(Music(m).volume(), 0.10f, 1e-6f);
  // One step at once, one in the frame above and 18 here make 20 steps of 0.05, which is exactly
  // full volume.
  w.Frames(18);
  EXPECT_EQ(Music(m).volume(), 1.f);
}

TEST_F(SoundManagerTest, SilencedMusicSwitchesTrackWithoutAnyFadeStep) {
  AddAllClips();
  SoundManager& m = StartManager();
  // With the player's volume at 0 there is nothing to climb to, so not even the usual first step
  // of 0.05 may be heard.
  m.BackgroundAudio(0);
  m.BgmChange(Track::Work, 0.05f);
  EXPECT_EQ(Plays(kMusic).back().clip, "bgm_work");
  // Checks after each frame, because a short blip would be missed by looking only at the end.
  for (int i = 0; i < 120; ++i) {
    w.Frames(1);
    ASSERT_EQ(Music(m).volume(), 0.f) << "frame " << i;
  }
}

// A second change during a fade must not take the partial volume as the player's volume.
TEST_F(SoundManagerTest, ASecondChangeDuringAFadeStillReturnsToThePlayersVolume) {
  AddAllClips();
  SoundManager& m = StartManager();
  m.BackgroundAudio(0.8f);
  m.BgmChange(Track::Main, 0.05f);
  // After 0.3 s the fade stands at roughly 0.35, well between silence and the target of 0.8.
  w.Advance(0.3);
  ASSERT_GT(Music(m).volume(), 0.f);
  ASSERT_LT(Music(m).volume(), 0.8f);

  // Interrupts the fade. Had the manager remembered the partial volume as its target, the new fade
  // would end near 0.35 instead of 0.8.
  m.BgmChange(Track::MainSick, 0.05f);
  std::vector<float> volumes = VolumesUntilSettled(m);
  EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end())) << "only one fade writes the volume";
  EXPECT_FLOAT_EQ(volumes.back(), 0.8f) << "sixteen steps of 0.05";
  EXPECT_EQ(volumes.size(), 16u);
}

TEST_F(SoundManagerTest, ThePlayersVolumeDuringAFadeWinsOverTheFade) {
  AddAllClips();
  SoundManager& m = StartManager();
  m.BgmChange(Track::Main, 0.05f);
  w.Advance(0.3);
  // The player mutes the music while the fade is still climbing.
  m.BackgroundAudio(0);
  // Longer than the rest of the fade would take, so a step that still ran would show up as a
  // volume above 0.
  w.Advance(2);
  EXPECT_EQ(Music(m).volume(), 0.f);
}

TEST_F(SoundManagerTest, TwoEffectsInOneFrameOnlyTheSecondIsHeard) {
  AddAllClips();
  SoundManager& m = StartManager();
  m.SetPopupBtnAudioSource();
  m.SetPopupAudioSource();
  ASSERT_TRUE(m.effectAudioSource);
  EXPECT_EQ(m.effectAudioSource->clip, m.popupAudioSource);
  EXPECT_TRUE(m.effectAudioSource->isPlaying());
  auto plays = Plays(kEffects);
  // Both effects were started, but on one source with one clip, so the second start cuts off the
  // first.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays.back().clip, "sfx_popup");
  for (const auto& e : w.audio().events) EXPECT_NE(e.kind, "oneshot") << "a one-shot would play over the other";
}

// Each effect plays its own clip on the one effect source.
TEST_F(SoundManagerTest, EveryEffectPlaysItsClip) {
  AddAllClips();
  SoundManager& m = StartManager();
  // Pairs a method with the member that holds its clip, so one loop can call the method and
  // compare what was played with the manager's own field. A new effect without arguments needs
  // only a new row.
  struct Case {
    void (SoundManager::*play)();
    pf::ClipRef SoundManager::*clip;
  };
  const Case cases[] = {
      {&SoundManager::SetTextSource, &SoundManager::effectTextSound},
      {&SoundManager::SetScheduleSource, &SoundManager::effectWorkSound},
      {&SoundManager::ShotBeEffectGoldSound, &SoundManager::effectGetCoinSound},
      {&SoundManager::SetPopupAudioSource, &SoundManager::popupAudioSource},
      {&SoundManager::SetPopupBtnAudioSource, &SoundManager::PopupBtnAudioSource},
      {&SoundManager::goldItemBuyPurchaseSound, &SoundManager::goldItemBuyPurchase},
      {&SoundManager::goldItemSellPurchaseSound, &SoundManager::goldItemSellPurchase},
      {&SoundManager::cashItemBuyPurchaseSound, &SoundManager::cashItemBuyPurchase},
      {&SoundManager::reinforceSpecialItemSound, &SoundManager::reinforceSpecialItem},
      {&SoundManager::gachaFirstSound, &SoundManager::gachaFirst},
      {&SoundManager::gachaSecond1Sound, &SoundManager::gachaSecond1},
      {&SoundManager::gachaSecond2Sound, &SoundManager::gachaSecond2},
      {&SoundManager::EventZoneSound, &SoundManager::effectEventZoneSound},
      {&SoundManager::SetCampEffectSound, &SoundManager::effectCampSound},
      {&SoundManager::SetEventItemEffectSound, &SoundManager::effectGetItemSound},
      {&SoundManager::SetPhysicalAttackEffectSound, &SoundManager::effectFenceSound},
      {&SoundManager::SetMagicAttackEffectSound, &SoundManager::effectMagicSound},
      {&SoundManager::SetHealEffectSound, &SoundManager::effectRecoverySound},
      {&SoundManager::SetBoomItemEffectSound, &SoundManager::effectBombSound},
      {&SoundManager::SetUsePotionEffectSound, &SoundManager::effectUsePotionSound},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) {
    (m.*c.play)();
    const pf::ClipRef& expected = m.*c.clip;
    // Stops the test on a missing clip, because the lines below read its name.
    ASSERT_TRUE(expected);
    EXPECT_EQ(m.effectAudioSource->clip, expected);
    EXPECT_EQ(Plays(kEffects).back().clip, expected->name);
    names.push_back(expected->name);
  }
  // adjacent_find compares neighbours only, so equal names have to be sorted next to each other
  // first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "no two effects share a clip";

  // Takes an argument and chooses between two clips, so it does not fit the table above.
  m.SetScheduleResultSound(true);
  EXPECT_EQ(m.effectAudioSource->clip, m.effectSuccessSound);
  m.SetScheduleResultSound(false);
  EXPECT_EQ(m.effectAudioSource->clip, m.effectFailSound);
}

// When stored is false nothing is written, and the two numbers are the defaults expected from the
// manager, not inputs.
struct PrefsCase {
  bool stored;
  float bgm;
  float effect;
};
void PrintTo(const PrefsCase& c, std::ostream* os) {
  *os << (c.stored ? "stored " : "unset ") << c.bgm << "/" << c.effect;
}

class SoundManagerPrefsTest : public SoundManagerTest, public ::testing::WithParamInterface<PrefsCase> {};

TEST_P(SoundManagerPrefsTest, VolumesComeFromTheStoredPreferencesAtStart) {
  const PrefsCase c = GetParam();
  if (c.stored) {
    // Written before the manager starts, because it takes its volumes from the preferences at that
    // point.
    Crypto::SetFloat("BGM_STATUS", c.bgm);
    Crypto::SetFloat("Effect_STATUS", c.effect);
  }
  AddAllClips();
  SoundManager& m = StartManager();
  // Read before a track change, so this is the volume set at start and not the end of a fade.
  EXPECT_EQ(Music(m).volume(), c.bgm);
  ASSERT_TRUE(m.effectAudioSource);
  EXPECT_EQ(m.effectAudioSource->volume(), c.effect);
  m.BgmChange(Track::Title, 0);
  // With no delay there is one step a frame, and even full volume needs just 20, so 30 frames are
  // enough for the listed volumes.
  w.Frames(30);
  EXPECT_FLOAT_EQ(Music(m).volume(), c.bgm) << "the fade returns to the stored volume";
}

INSTANTIATE_TEST_SUITE_P(Stored, SoundManagerPrefsTest,
                         ::testing::Values(PrefsCase{false, 1.f, 1.f}, PrefsCase{true, 0.4f, 0.7f},
                                           PrefsCase{true, 0.f, 0.25f}));

TEST_F(SoundManagerTest, MissingClipsPlayNothing) {
  // The clip resources are left out on purpose: the calls below must run without a clip and record
  // no play event.
  SoundManager& m = StartManager();  // no clip resources at all
  m.BgmChange(Track::Title, 0);
  m.BgmChange(Track::AdventureSound, 0);
  m.BgmChange(static_cast<Track>(42), 0);
  m.SetTextSource();
  m.SetScheduleResultSound(true);
  w.Frames(30);
  EXPECT_TRUE(Plays(kMusic).empty());
  EXPECT_TRUE(Plays(kEffects).empty());
  EXPECT_FALSE(Music(m).isPlaying());
}

TEST_F(SoundManagerTest, AnEffectWithoutAClipStopsTheOnePlaying) {
  AddAllClips();
  SoundManager& m = StartManager();
  m.SetTextSource();
  // Clears the field after start to act as a missing clip while another effect is playing. The
  // request must silence that effect, not let it run on.
  m.effectBombSound = nullptr;
  m.SetBoomItemEffectSound();
  EXPECT_FALSE(m.effectAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, TheFirstManagerAndItsEffectSourceOutliveSceneLoads) {
  AddAllClips();
  // The builder creates a second manager during the load, which makes it the duplicate that has to
  // go.
  w.scenes().AddScene("Next", [](pf::Scene& s) { SoundManager::CreateHost(s); });
  SoundManager& m = StartManager();
  m.BgmChange(Track::Title, 0);
  // The reference m is used after this load, which works only because the first manager is kept.
  w.scenes().LoadScene("Next");
  w.Frames(3);
  EXPECT_EQ(pf::FindAll<SoundManager>().size(), 1u) << "the later scene's manager removed itself";
  EXPECT_EQ(SoundManager::instance(), &m);
  EXPECT_TRUE(Music(m).isPlaying()) << "the music goes on across the load";
  EXPECT_EQ(Plays(kMusic).size(), 1u);
  pf::GameObject* effects = w.Find(kEffects);
  ASSERT_NE(effects, nullptr);
  // The effect object lives in the persistent scene, so unloading Boot does not take it away.
  EXPECT_EQ(effects->scene(), &w.scenes().persistentScene());
  EXPECT_EQ(m.effectAudioSource.Get(), effects->GetComponent<pf::AudioSource>());
  int effectObjects = 0;
  // Adds 1 for each object whose name matches, as the comparison converts to 0 or 1.
  for (pf::GameObject* o : pf::AllObjects(true)) effectObjects += o->name == kEffects;
  EXPECT_EQ(effectObjects, 1) << "the removed manager made no effect object";
}

}  // namespace
