/*
 * Checks which object a ray cast through a camera reaches at a given point. Each test places boxes
 * in a new headless world and asks HitName, which turns the raycast's answer into the object's
 * name, or an empty string for a miss.
 */
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct RayTest : ::testing::Test {
  HeadlessWorld w;
  pf::Camera* camera = nullptr;
  void SetUp() override {
    w.NewScene("S");
    camera = &w.scenes().GetActiveScene().Create("Cam").AddComponent<pf::Camera>();
  }
  pf::GameObject& Box(std::string name, pf::Vec3 at, pf::Vec2 size) {
    auto& o = w.scenes().GetActiveScene().Create(std::move(name));
    o.transform().localPosition = at;
    o.transform().sizeDelta = size;
    o.AddComponent<pf::BoxCollider>();
    return o;
  }
  std::string HitName(pf::Vec2 p) {
    auto hit = pf::Physics::Raycast(*camera, p);
    return hit ? hit->gameObject->name : "";
  }
};

TEST_F(RayTest, HitsTheNearestColliderUnderThePoint) {
  Box("far", {100, 100, 5}, {100, 100});
  auto& near = Box("near", {120, 100, -1}, {100, 100});
  // In x, "far" covers 50 to 150 and "near" 70 to 170, so both lie under 100 and the lower z wins.
  EXPECT_EQ(HitName({100, 100}), "near");
  EXPECT_EQ(HitName({60, 100}), "far");  // inside "far" only
  EXPECT_EQ(HitName({400, 400}), "");
  near.SetActive(false);
  EXPECT_EQ(HitName({100, 100}), "far");
  near.SetActive(true);
  // Switching off the collider alone must have the same effect as hiding the object.
  near.GetComponent<pf::BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(HitName({100, 100}), "far");
}

TEST_F(RayTest, EquallyNearTheLaterInTheTreeWinsAndAnObjectWithoutColliderIsNotHit) {
  Box("first", {0, 0, 0}, {50, 50});
  auto& parent = Box("second", {0, 0, 0}, {50, 50});
  auto& child = parent.CreateChild("plain");
  // The child covers (200, 200) but has no collider.
  child.transform().sizeDelta = {500, 500};
  EXPECT_EQ(HitName({10, 10}), "second");
  EXPECT_EQ(HitName({200, 200}), "");
}

TEST_F(RayTest, AnExplicitSizeIsCentredOnThePivotAndScaled) {
  auto& o = Box("sized", {0, 0, 0}, {0, 0});
  o.GetComponent<pf::BoxCollider>()->size = {20, 20};
  // 20 scaled by 2 reaches 20 units each way from the pivot, so 19 hits and 21 misses.
  o.transform().localScale = {2, 2, 1};
  EXPECT_EQ(HitName({19, -19}), "sized");
  EXPECT_EQ(HitName({21, 0}), "");
}

TEST_F(RayTest, AHiddenCameraSeesNothing) {
  Box("box", {0, 0, 0}, {50, 50});
  camera->gameObject().SetActive(false);
  EXPECT_EQ(HitName({0, 0}), "");
}

}  // namespace
