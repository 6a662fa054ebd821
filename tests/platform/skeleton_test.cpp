/*
 * Plays named animations on the tracks of a skeleton and checks what is current, what was recorded
 * and which events were raised. The data assets are registered with the engine first, then set on
 * the component, and Initialize builds the skeleton from them; only then can an animation be set.
 * The first tests let the world's time run, while most of the queue tests call Step with exact
 * times, so that the order of start, complete and end can be compared entry by entry.
 */
#include "platform/Skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct SkeletonFixture : ::testing::Test {
  HeadlessWorld w{1, 10'000};
  pf::SkeletonAnimation* anim = nullptr;
  void SetUp() override {
    // The lengths matter below: "idle" runs for 2 and "walk" for 0.5, and the steps in the queue
    // tests are chosen around those ends.
    w.engine().skeletons().Add({"Spine/sister", {{"idle", 2}, {"walk", 0.5f}}});
    w.engine().skeletons().Add({"Spine/cat", {{"sleep", 3}}});
    w.NewScene("Test");
    auto& o = w.CreateCanvas().CreateChild("Sister");
    anim = &o.AddComponent<pf::SkeletonAnimation>();
    anim->skeletonDataAsset = w.engine().skeletons().Find("Spine/sister");
    anim->Initialize(false);
  }
};

TEST_F(SkeletonFixture, DataIsFoundByPathAndUnknownPathsGiveNone) {
  ASSERT_NE(anim->skeletonDataAsset, nullptr);
  EXPECT_EQ(anim->skeletonDataAsset->animations.size(), 2u);
  EXPECT_EQ(w.engine().skeletons().Find("Spine/none"), nullptr);
}

TEST_F(SkeletonFixture, AnimationsPlayOnTracksAndAreRecorded) {
  ASSERT_TRUE(anim->valid());
  ASSERT_NE(anim->SetAnimation(0, "walk", true), nullptr);
  EXPECT_EQ(anim->SetAnimation(0, "fly", false), nullptr) << "the skeleton has no such animation";
  ASSERT_NE(anim->SetAnimation(0, "idle", false), nullptr);
  ASSERT_NE(anim->GetCurrent(0), nullptr);
  EXPECT_EQ(anim->GetCurrent(0)->animation, "idle");
  EXPECT_FLOAT_EQ(anim->GetCurrent(0)->duration, 2);
  // Only "walk" and "idle" are recorded; the refused "fly" leaves no record and does not disturb
  // the track.
  ASSERT_EQ(anim->played().size(), 2u);
  EXPECT_EQ(anim->played()[0].animation, "walk");
  EXPECT_TRUE(anim->played()[0].loop);

  w.Advance(0.5);
  EXPECT_NEAR(anim->GetCurrent(0)->trackTime, 0.5f, 0.011f);
  // Stops the track's own time while the world's time goes on, so the second half second adds
  // nothing.
  anim->timeScale = 0;
  w.Advance(0.5);
  EXPECT_NEAR(anim->GetCurrent(0)->trackTime, 0.5f, 0.011f) << "frozen";
}

TEST_F(SkeletonFixture, RebuildingReplacesTheSkeletonAndClearsItsTracks) {
  w.Frames(1);
  anim->SetAnimation(0, "idle", true);
  // Changing the asset alone does not touch the built skeleton. Initialize(false) keeps what is
  // there, and Initialize(true) builds anew, which also empties the tracks.
  anim->skeletonDataAsset = w.engine().skeletons().Find("Spine/cat");
  anim->Initialize(false);
  EXPECT_EQ(anim->skeleton()->name, "Spine/sister") << "kept without overwrite";
  anim->Initialize(true);
  EXPECT_EQ(anim->skeleton()->name, "Spine/cat");
  EXPECT_EQ(anim->GetCurrent(0), nullptr);
  // The cat's data holds only "sleep", so a name that worked on the old skeleton now gives null.
  EXPECT_EQ(anim->SetAnimation(0, "idle", true), nullptr);
  EXPECT_NE(anim->SetAnimation(0, "sleep", true), nullptr);
}

}  // namespace

namespace {

// Entries queued on a track: each starts when the run of the one before ends, and every entry
// that started ends exactly once.
struct SkeletonQueue : SkeletonFixture {
  std::vector<std::string> events;
  // Listeners added right after SetAnimation still hear the start, as it is not raised inside that
  // call. The name is copied into them, so they need nothing from the entry later. A null entry
  // fails the test but only leaves this helper, not the test that called it.
  void Watch(const pf::SkeletonAnimation::Entry& entry) {
    ASSERT_NE(entry, nullptr);
    const std::string name = entry->animation.empty() ? "(empty)" : entry->animation;
    entry->Start.AddListener([this, name] { events.push_back("start " + name); });
    entry->Complete.AddListener([this, name] { events.push_back("complete " + name); });
    entry->End.AddListener([this, name] { events.push_back("end " + name); });
  }
};

TEST_F(SkeletonQueue, AQueuedEntryStartsWhenTheOneBeforeEnds) {
  auto walk = anim->SetAnimation(0, "walk", false);
  Watch(walk);
  auto idle = anim->AddAnimation(0, "idle", true);
  Watch(idle);
  EXPECT_EQ(anim->CurrentAnimationName(0), "walk");
  anim->Step(0.4f);
  EXPECT_EQ(anim->CurrentAnimationName(0), "walk");
  EXPECT_EQ(events, (std::vector<std::string>{"start walk"}));
  // Brings the total to 0.6 against a length of 0.5: "walk" completes and ends, "idle" starts, and
  // the 0.1 left over is already on its clock, all within this one step.
  anim->Step(0.2f);
  EXPECT_EQ(anim->CurrentAnimationName(0), "idle");
  EXPECT_EQ(events, (std::vector<std::string>{"start walk", "complete walk", "end walk", "start idle"}));
  EXPECT_NEAR(idle->trackTime, 0.1f, 1e-4f) << "the time past the end carries over";
  EXPECT_TRUE(walk->ended);
  ASSERT_EQ(anim->played().size(), 2u);
  EXPECT_TRUE(anim->played()[1].queued);
}

TEST_F(SkeletonQueue, ALoopingEntryCompletesEachRunAndNeverEnds) {
  Watch(anim->SetAnimation(0, "walk", true));
  // Ten steps of 0.25 make 2.5, which is five runs of 0.5. These values are exact in a float, so
  // the fifth run completes on the very last step.
  for (int i = 0; i < 10; ++i) anim->Step(0.25f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "complete walk"), 5);
  EXPECT_EQ(std::count(events.begin(), events.end(), "end walk"), 0);
  EXPECT_EQ(anim->CurrentAnimationName(0), "walk");
}

TEST_F(SkeletonQueue, AOneShotHoldsItsLastPoseAndEndsOnceWhenReplaced) {
  Watch(anim->SetAnimation(0, "walk", false));
  anim->Step(3);
  // The first step already went past the end, so this one must not raise a second "complete". The
  // end is raised only when another entry takes the track.
  anim->Step(3);
  EXPECT_EQ(anim->CurrentAnimationName(0), "walk") << "held";
  Watch(anim->SetAnimation(0, "idle", true));
  anim->ClearTrack(0);
  // Clearing an empty track does nothing: "end idle" is logged once.
  anim->ClearTrack(0);
  EXPECT_EQ(events, (std::vector<std::string>{"start walk", "complete walk", "end walk", "start idle", "end idle"}));
  EXPECT_EQ(anim->GetCurrent(0), nullptr);
}

TEST_F(SkeletonQueue, SettingDropsTheQueueAndAnEmptyEntryFreesTheTrack) {
  anim->SetAnimation(0, "walk", false);
  auto dropped = anim->AddAnimation(0, "idle", false);
  Watch(dropped);
  // This entry and the dropped one both log as "idle", so a single start, complete and end for
  // that name shows that the dropped one stayed silent.
  Watch(anim->SetAnimation(0, "idle", false));
  Watch(anim->AddEmptyAnimation(0));
  // Goes 0.5 past the end of "idle", enough for the empty entry to start, complete and end in the
  // same step and leave the track with no entry.
  anim->Step(2.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"start idle", "complete idle", "end idle", "start (empty)",
                                              "complete (empty)", "end (empty)"}))
      << "the dropped entry never started, so it never ends";
  EXPECT_EQ(anim->GetCurrent(0), nullptr);
}

TEST_F(SkeletonQueue, AListenerMayRebuildTheSkeletonAtAnEntrysEnd) {
  auto walk = anim->SetAnimation(0, "walk", false);
  anim->AddEmptyAnimation(0);
  // Runs in the middle of Step and replaces the skeleton and tracks that Step is working on. The
  // empty entry queued on the old track must not follow and push out the "sleep" set here.
  walk->End.AddListener([this] {
    anim->skeletonDataAsset = w.engine().skeletons().Find("Spine/cat");
    anim->Initialize(true);
    anim->SetAnimation(0, "sleep", false);
  });
  anim->Step(1);
  EXPECT_EQ(anim->CurrentAnimationName(0), "sleep");
}

TEST_F(SkeletonQueue, SkinsAreMadeFromTheNamedSkinsOfTheData) {
  w.engine().skeletons().Add(
      {"Spine/dressed", {{"idle", 1}}, {{"legs/legs_1", {"legs_1"}}, {"top/top_1", {"top_1", "bow"}}}});
  anim->skeletonDataAsset = w.engine().skeletons().Find("Spine/dressed");
  // The fixture has already built the sister, so the new data is taken only with overwrite.
  anim->Initialize(true);
  // The attachments are joined in the order the skins are named: "legs_1" from the first, then
  // "top_1" and "bow" from the second.
  anim->SetSkin(anim->MakeSkin("Equips", {"legs/legs_1", "top/top_1", "top/top_99"}));
  ASSERT_TRUE(anim->skin());
  EXPECT_EQ(anim->skin()->name, "Equips");
  EXPECT_EQ(anim->skin()->attachments, (std::vector<std::string>{"legs_1", "top_1", "bow"}))
      << "unknown skins left out";
}

}  // namespace
