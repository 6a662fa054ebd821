/*
 * Checks the camera's black clear and its letterbox, the sprite atlases, the global object and the
 * development panel, each in a headless world of its own. The camera tests build their camera
 * through MainCamera and run frames, or call the component directly, before reading the camera
 * back. The editor and development switches are static and outlast a world, so the tests that
 * change one do it through FlagScope, which restores the earlier value.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/CameraSafeArea.h"
#include "core/DevFunctionController.h"
#include "core/G.h"
#include "core/SpriteManager.h"
#include "platform/Camera.h"
#include "platform/testing/HeadlessWorld.h"

namespace pf {
// Has to sit in pf, the namespace of Rect: gtest finds it by argument-dependent lookup and then
// prints a failed comparison as (x, y, w, h).
void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")"; }
}  // namespace pf

namespace {

using pf::testing::HeadlessWorld;

// Sets a static switch for one test and puts it back.
class FlagScope {
 public:
  // saved_ takes the old value in the initialiser list, before the body overwrites the switch. The
  // scope holds a reference, so the switch must outlive it, as a static does.
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = saved_; }

 private:
  bool& flag_;
  bool saved_;
};

// Needs an active scene, so callers run NewScene first. The viewport is set before CameraSafeArea
// is added, so the component never meets the camera without it. The camera belongs to the world's
// scene: the returned reference is good only while w lives.
pf::Camera& MainCamera(HeadlessWorld& w, pf::Rect viewport) {
  pf::GameObject& o = w.scenes().GetActiveScene().Create("Main Camera");
  o.tag = std::string(pf::Camera::kMainCameraTag);
  auto& camera = o.AddComponent<pf::Camera>();
  camera.rect = viewport;
  o.AddComponent<CameraSafeArea>();
  return camera;
}

// The parameter is the camera's viewport in fractions of the screen, with {0, 0, 1, 1} as the
// whole of it.
class CameraSafeAreaTest : public ::testing::TestWithParam<pf::Rect> {};

TEST_P(CameraSafeAreaTest, ClearsTheWholeScreenBlackAndKeepsTheViewport) {
  // Declared before the world and so destroyed after it: the switch keeps its test value until the
  // world is gone.
  FlagScope notEditor(CameraSafeArea::isEditor, false);
  HeadlessWorld w;
  w.NewScene("S");
  const pf::Rect viewport = GetParam();
  pf::Camera& camera = MainCamera(w, viewport);
  w.Frames(3);
  EXPECT_EQ(camera.clearCount(), 3) << "once per frame";
  ASSERT_TRUE(camera.lastClear());
  // The clear covers the whole screen even when the camera draws into a part of it. With {0, 0.1,
  // 1, 0.8} the strips outside the viewport, a tenth of the height at either end, turn black too.
  EXPECT_EQ(camera.lastClear()->viewport, (pf::Rect{0, 0, 1, 1}));
  EXPECT_TRUE(camera.lastClear()->depth);
  EXPECT_TRUE(camera.lastClear()->color);
  EXPECT_EQ(camera.lastClear()->clearColor, (pf::Color{0, 0, 0, 1}));
  EXPECT_EQ(camera.rect, viewport) << "the camera draws into its own viewport afterwards";
}

// The full screen, a band that leaves strips above and below, and a column that leaves a quarter
// of the width free on both sides.
INSTANTIATE_TEST_SUITE_P(Viewports, CameraSafeAreaTest,
                         ::testing::Values(pf::Rect{0, 0, 1, 1}, pf::Rect{0, 0.1f, 1, 0.8f},
                                           pf::Rect{0.25f, 0, 0.5f, 1}));

TEST(CameraSafeArea, NothingIsClearedInTheEditor) {
  FlagScope editor(CameraSafeArea::isEditor, true);
  HeadlessWorld w;
  w.NewScene("S");
  pf::Camera& camera = MainCamera(w, {0, 0.1f, 1, 0.8f});
  w.Frames(2);
  EXPECT_EQ(camera.clearCount(), 0);
  EXPECT_EQ(camera.rect, (pf::Rect{0, 0.1f, 1, 0.8f}));
}

TEST(CameraSafeArea, ADisabledComponentClearsNothing) {
  FlagScope notEditor(CameraSafeArea::isEditor, false);
  HeadlessWorld w;
  w.NewScene("S");
  pf::Camera& camera = MainCamera(w, {0, 0, 1, 1});
  // Switched off before the first frame, so a count of 0 cannot hide an earlier clear.
  camera.GetComponent<CameraSafeArea>()->SetEnabled(false);
  w.Frames(2);
  EXPECT_EQ(camera.clearCount(), 0);
}

// The letterbox rule is kept for screens narrower than 9:16; it must divide in floating point.
struct LetterboxCase {
  int width, height;
  pf::Rect expected;
};
void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, NarrowScreensGetACentredBand) {
  const LetterboxCase c = GetParam();
  HeadlessWorld w;
  w.NewScene("S");
  pf::Camera& camera = MainCamera(w, {0, 0, 1, 1});
  auto* area = camera.GetComponent<CameraSafeArea>();
  // No frame runs in this test, so the viewport read below is what this call left behind.
  area->SetLetterbox(c.width, c.height);
  // The expected values come from divisions in float, hence a tolerance instead of exact equality.
  EXPECT_NEAR(camera.rect.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(camera.rect.y, c.expected.y, 1e-5f);
  EXPECT_NEAR(camera.rect.w, c.expected.w, 1e-5f);
  EXPECT_NEAR(camera.rect.h, c.expected.h, 1e-5f);
  EXPECT_EQ(area->ScreenSizeX, c.width);
  EXPECT_EQ(area->ScreenSizeY, c.height);
}

// For 1080x2400 the ratio is 0.45 against 9/16 = 0.5625. The band is 0.45 / 0.5625 = 0.8 of the
// height, and half of the remaining 0.2 puts it at y = 0.1. Whole-number division would make 1080
// / 2400 zero. The other two screens are at or above 0.5625 and stay full.
INSTANTIATE_TEST_SUITE_P(Screens, LetterboxTest,
                         ::testing::Values(LetterboxCase{1080, 2400, {0, 0.1f, 1, 0.8f}},  // 9:20
                                           LetterboxCase{1080, 1920, {0, 0, 1, 1}},        // 9:16
                                           LetterboxCase{1536, 2048, {0, 0, 1, 1}}));      // 3:4, wider

TEST(Letterbox, TheSameScreenSizeIsHandledOnce) {
  HeadlessWorld w;
  w.NewScene("S");
  pf::Camera& camera = MainCamera(w, {0, 0, 1, 1});
  auto* area = camera.GetComponent<CameraSafeArea>();
  area->SetLetterbox(1080, 2400);
  // Wipes out the band of the first call. If the second call did the work again, the viewport
  // would go back to {0, 0.1, 1, 0.8}.
  camera.rect = {0, 0, 1, 1};
  area->SetLetterbox(1080, 2400);
  EXPECT_EQ(camera.rect, (pf::Rect{0, 0, 1, 1}));
}

TEST(SpriteManager, AtlasesComeFromTheResourcesByTheirFieldNames) {
  HeadlessWorld w;
  w.NewScene("S");
  const auto table = SpriteManager::AtlasTable();
  // Ties the table to the ten fields listed below: a slot added there without a row here fails.
  ASSERT_EQ(table.size(), 10u);
  for (const auto& slot : table) {
    // The sprite carries the atlas's own name, so a field bound to the wrong atlas fails its
    // lookup below.
    auto atlas = std::make_shared<pf::SpriteAtlas>(std::string(slot.resourceName));
    atlas->Add({std::string(slot.resourceName) + "_sprite", 8, 8});
    w.resources().AddAtlas(std::string(slot.resourceName), atlas);
  }
  SpriteManager& m = SpriteManager::Create(w.scenes().GetActiveScene());
  // Pairs of resource name and pointer to member, written out by hand instead of read from the
  // table, so a mix-up in the table cannot repeat itself in the expectation.
  const std::pair<const char*, std::shared_ptr<pf::SpriteAtlas> SpriteManager::*> expected[] = {
      {"Activity_Atlas", &SpriteManager::Activity_Atlas}, {"Information_Atlas", &SpriteManager::Information_Atlas},
      {"NPC_Atlas", &SpriteManager::NPC_Atlas},           {"Bg_Atlas", &SpriteManager::Bg_Atlas},
      {"Icon_Atlas", &SpriteManager::Icon_Atlas},         {"Ending_Atlas", &SpriteManager::Ending_Atlas},
      {"Btn_Atlas", &SpriteManager::Btn_Atlas},           {"Rest_Atlas", &SpriteManager::Rest_Atlas},
      {"Vacation_Atlas", &SpriteManager::Vacation_Atlas}, {"Furniture_Atlas", &SpriteManager::Furniture_Atlas},
  };
  for (const auto& [name, field] : expected) {
    const auto& atlas = m.*field;
    ASSERT_TRUE(atlas) << name;
    EXPECT_EQ(atlas, w.resources().Atlas(name)) << name;
    EXPECT_TRUE(atlas->GetSprite(std::string(name) + "_sprite")) << name;
  }
  EXPECT_EQ(SpriteManager::instance(), &m);
}

TEST(SpriteManager, AnUnknownSpriteOrAtlasYieldsNoSprite) {
  HeadlessWorld w;
  w.NewScene("S");
  auto icons = std::make_shared<pf::SpriteAtlas>("Icon_Atlas");
  icons->Add({"item_ruby", 64, 64});
  w.resources().AddAtlas("Icon_Atlas", icons);
  SpriteManager& m = SpriteManager::Create(w.scenes().GetActiveScene());
  EXPECT_TRUE(m.Icon_Atlas->GetSprite("item_ruby"));
  EXPECT_EQ(m.Icon_Atlas->GetSprite("item_rubyX"), nullptr);
  // No such atlas was registered, yet the field must not be null, so a caller can ask it for a
  // sprite directly.
  ASSERT_TRUE(m.Furniture_Atlas) << "an atlas missing from the resources reads as empty";
  EXPECT_EQ(m.Furniture_Atlas->GetSprite("Bed_01"), nullptr);
}

// Objects already marked for destruction are left out, since they may still be listed although
// they are on their way out.
int CountNamed(std::string_view name) {
  int n = 0;
  for (pf::GameObject* o : pf::AllObjects(true)) n += o->name == name && !o->pendingDestroy();
  return n;
}

TEST(G, OneGlobalObjectAtLoadThatKeepsTheAppAwakeAndSurvivesLoads) {
  HeadlessWorld w;
  // Registered twice here and called by hand once more after the first frame: repeated starts must
  // still end with one object.
  w.engine().OnBoot(&G::Initialize);
  w.engine().OnBoot(&G::Initialize);
  w.scenes().AddScene("Title", [](pf::Scene&) {});
  w.Frames(1);
  G::Initialize();
  w.scenes().LoadScene("Title");
  w.Frames(2);
  EXPECT_EQ(CountNamed("Global"), 1);
  ASSERT_NE(G::instance(), nullptr);
  pf::GameObject& global = G::instance()->gameObject();
  EXPECT_EQ(global.name, "Global");
  EXPECT_EQ(global.parent(), nullptr);
  // Membership of the persistent scene, not of the active one, is what carries the object through
  // LoadScene.
  EXPECT_EQ(global.scene(), &w.scenes().persistentScene());
  EXPECT_TRUE(w.app().runInBackground);
  EXPECT_TRUE(w.app().neverSleep);
  EXPECT_EQ(pf::FindAll<G>(true).size(), 1u);
  EXPECT_EQ(w.Find("Global (loading)"), nullptr) << "the loading holder is gone";
}

TEST(G, TheGamesOwnGlobalResourceIsUsed) {
  HeadlessWorld w;
  w.resources().AddPrefab("Global", [](pf::GameObject& parent) -> pf::GameObject& {
    // The root starts out as "Global(Clone)" but is expected as "Global", so starting up has to
    // rename it.
    pf::GameObject& root = parent.CreateChild("Global(Clone)");
    root.AddComponent<G>();
    root.CreateChild("Payload");
    return root;
  });
  G::Initialize();
  w.Frames(1);
  ASSERT_NE(G::instance(), nullptr);
  EXPECT_EQ(G::instance()->gameObject().name, "Global");
  // The child exists in the prefab alone; finding it shows that the object was built from the
  // resource.
  EXPECT_NE(w.Find("Global/Payload"), nullptr);
}

class DevPanelTest : public ::testing::TestWithParam<bool> {};

TEST_P(DevPanelTest, ThePanelLivesOnlyInDevelopmentBuilds) {
  const bool dev = GetParam();
  FlagScope flag(DevFunctionController::isDev, dev);
  HeadlessWorld w;
  w.NewScene("Title");
  w.scenes().AddScene("Main", [](pf::Scene&) {});
  w.scenes().GetActiveScene().Create("DevPanel").AddComponent<DevFunctionController>();
  w.Frames(1);
  // One comparison serves both parameters: with false the panel must be gone, with true it must be
  // there.
  EXPECT_EQ(w.Find("DevPanel") != nullptr, dev) << "after its first frame";
  w.scenes().LoadScene("Main");
  w.Frames(1);
  EXPECT_EQ(w.Find("DevPanel") != nullptr, dev) << "a kept panel survives the load";
}

INSTANTIATE_TEST_SUITE_P(Builds, DevPanelTest, ::testing::Values(false, true));

// Without a test switching them, the panel and the camera behave as this build is configured:
// the panel stays only in a development build, and the camera clears (the game never runs in
// the editor).
TEST(BuildDefaults, ThePanelAndTheCameraFollowTheBuild) {
  // No FlagScope here, because the switches' own defaults are under test. This relies on the other
  // tests having put them back.
  HeadlessWorld w;
  w.NewScene("Title");
  w.scenes().GetActiveScene().Create("DevPanel").AddComponent<DevFunctionController>();
  pf::Camera& camera = MainCamera(w, {0, 0.1f, 1, 0.8f});
  w.Frames(1);
  if constexpr (ExtensionMethods::IsDev)
    EXPECT_NE(w.Find("DevPanel"), nullptr) << "a development build keeps the panel";
  else EXPECT_EQ(w.Find("DevPanel"), nullptr) << "a release build removes the panel";
  EXPECT_EQ(camera.clearCount(), 1) << "outside the editor the screen is cleared";
}

}  // namespace
