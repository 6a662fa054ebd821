#include "platform/Skeleton.h"

#include <gtest/gtest.h>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct SkeletonFixture : ::testing::Test {
  HeadlessWorld w{1, 10'000};
  pf::SkeletonAnimation* anim = nullptr;
  void SetUp() override {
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
  ASSERT_EQ(anim->played().size(), 2u);
  EXPECT_EQ(anim->played()[0].animation, "walk");
  EXPECT_TRUE(anim->played()[0].loop);

  w.Advance(0.5);
  EXPECT_NEAR(anim->GetCurrent(0)->trackTime, 0.5f, 0.011f);
  anim->timeScale = 0;
  w.Advance(0.5);
  EXPECT_NEAR(anim->GetCurrent(0)->trackTime, 0.5f, 0.011f) << "frozen";
}

TEST_F(SkeletonFixture, RebuildingReplacesTheSkeletonAndClearsItsTracks) {
  w.Frames(1);
  anim->SetAnimation(0, "idle", true);
  anim->skeletonDataAsset = w.engine().skeletons().Find("Spine/cat");
  anim->Initialize(false);
  EXPECT_EQ(anim->skeleton()->name, "Spine/sister") << "kept without overwrite";
  anim->Initialize(true);
  EXPECT_EQ(anim->skeleton()->name, "Spine/cat");
  EXPECT_EQ(anim->GetCurrent(0), nullptr);
  EXPECT_EQ(anim->SetAnimation(0, "idle", true), nullptr);
  EXPECT_NE(anim->SetAnimation(0, "sleep", true), nullptr);
}

}  // namespace
