#include "platform/Camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

TEST(Camera, PreCullIsRaisedOncePerFrameBeforeRendering) {
  HeadlessWorld w;
  w.NewScene("S");
  auto& camera = w.scenes().GetActiveScene().Create("Cam").AddComponent<pf::Camera>();
  auto& backend = static_cast<pf::HeadlessBackend&>(w.engine().backend());
  std::vector<int> renderedAtPreCull;
  camera.onPreCull.AddListener([&] { renderedAtPreCull.push_back(backend.rendered); });
  const int before = backend.rendered;
  w.Frames(3);
  EXPECT_EQ(renderedAtPreCull, (std::vector<int>{before, before + 1, before + 2}));
}

TEST(Camera, InactiveAndDestroyedCamerasGetNoPreCull) {
  HeadlessWorld w;
  w.NewScene("S");
  auto& o = w.scenes().GetActiveScene().Create("Cam");
  auto& camera = o.AddComponent<pf::Camera>();
  int calls = 0;
  camera.onPreCull.AddListener([&] { ++calls; });
  o.SetActive(false);
  w.Frames(1);
  EXPECT_EQ(calls, 0);
  o.SetActive(true);
  w.Frames(1);
  EXPECT_EQ(calls, 1);
  o.Destroy();
  w.Frames(1);
  EXPECT_EQ(calls, 2) << "the object lives until the end of the frame";
  w.Frames(2);
  EXPECT_EQ(calls, 2);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  HeadlessWorld w;
  w.NewScene("S");
  auto& scene = w.scenes().GetActiveScene();
  scene.Create("Ui").AddComponent<pf::Camera>();
  EXPECT_EQ(pf::Camera::main(), nullptr);
  auto& first = scene.Create("Main");
  first.tag = "MainCamera";
  auto& main = first.AddComponent<pf::Camera>();
  auto& second = scene.Create("Other");
  second.tag = "MainCamera";
  auto& other = second.AddComponent<pf::Camera>();
  EXPECT_EQ(pf::Camera::main(), &main);
  main.SetEnabled(false);
  EXPECT_EQ(pf::Camera::main(), &other);
}

TEST(Camera, ClearRecordsTheViewportAtTheTime) {
  HeadlessWorld w;
  w.NewScene("S");
  auto& camera = w.scenes().GetActiveScene().Create("Cam").AddComponent<pf::Camera>();
  camera.rect = {0, 0.2f, 1, 0.6f};
  camera.Clear(true, false, {1, 0, 0, 1});
  ASSERT_TRUE(camera.lastClear());
  EXPECT_EQ(camera.lastClear()->viewport, (pf::Rect{0, 0.2f, 1, 0.6f}));
  EXPECT_TRUE(camera.lastClear()->depth);
  EXPECT_FALSE(camera.lastClear()->color);
  EXPECT_EQ(camera.clearCount(), 1);
}

}  // namespace
