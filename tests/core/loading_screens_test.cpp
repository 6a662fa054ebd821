/*
 * Checks the sprite sequence player, the loading screen built on it, and several small display
 * helpers: spinner, pivot presets, localized label, frame-rate text and skeleton set-up. The
 * fixture supplies a game world on a fake clock. Tests set up a component, advance the clock by an
 * exact amount and read back what is shown. Sprites are told apart by name, and the sample times
 * fall inside a sprite's slot, away from its edges, unless the edge itself is under test.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Animation_seq.h"
#include "core/CorePopups.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/FPSDisplay.h"
#include "core/LoadingScript.h"
#include "core/PopupManagerScript.h"
#include "core/RectTransformExtensions.h"
#include "core/ServerDataReceivedLoadingScript.h"
#include "core/SkeletonInitManager.h"
#include "core/TargetTextLocalizing.h"
#include "support/GameWorld.h"

namespace {

using tavix::test::GameWorld;

pf::SpriteRef Sprite(std::string name) { return std::make_shared<const pf::Sprite>(pf::Sprite{std::move(name), 8, 8}); }

// 10 ms frames, so the frame waits land on whole frames.
struct Display : ::testing::Test {
  GameWorld w{{.frameMicros = 10'000}};
  // Both pointers are copied from the world, so the world has to be declared before them.
  pf::GameObject* canvas = w.canvas;
  DataManager* dm = w.dm;
  // Builds an image and a sequence on one object and starts nothing. The caller still has time to
  // set flags such as ControlScene before the first frame.
  Animation_seq& Frames(std::vector<std::string> names, float wait = 0.1f) {
    pf::GameObject& o = canvas->CreateChild("Anim");
    auto& image = o.AddComponent<pf::Image>();
    auto& seq = o.AddComponent<Animation_seq>();
    for (auto& n : names) seq.frames.push_back(Sprite(n));
    seq.image = &image;
    seq.waitNextFrame = wait;
    return seq;
  }
  // An image without a sprite reads as an empty name, so a comparison fails cleanly where a null
  // would be dereferenced.
  static std::string Shown(const Animation_seq& seq) { return seq.image->sprite ? seq.image->sprite->name : ""; }
};

TEST_F(Display, AOnceThroughRunShowsEachFrameForItsTimeThenHides) {
  Animation_seq& seq = Frames({"a", "b", "c"});
  // Starts from a hidden object, so AnimationStart has to activate it as well.
  seq.gameObject().SetActive(false);
  seq.AnimationStart();
  EXPECT_TRUE(seq.gameObject().activeSelf());
  EXPECT_TRUE(seq.isAlreadyAnim);
  // The steps add up to 0.05, 0.15 and 0.25 s, the middle of each 0.1 s slot. Three slots end at
  // 0.30 s.
  const std::pair<double, const char*> shown[] = {{0.05, "a"}, {0.1, "b"}, {0.1, "c"}};
  for (auto [step, name] : shown) {
    w.Advance(step);
    EXPECT_EQ(Shown(seq), name);
  }
  w.Advance(0.04);  // 0.29 s
  EXPECT_TRUE(seq.isAlreadyAnim);
  EXPECT_TRUE(seq.gameObject().activeSelf());
  w.Advance(0.01);  // 0.30 s
  EXPECT_FALSE(seq.isAlreadyAnim);
  EXPECT_FALSE(seq.gameObject().activeSelf());
}

TEST_F(Display, ASecondStartDuringARunIsIgnored) {
  Animation_seq& seq = Frames({"a", "b", "c"});
  seq.LoopAnimationStart();
  w.Advance(0.05);
  // A run is already going, so this second coroutine ends on its first step. Otherwise two runs
  // would change the same image.
  EXPECT_FALSE(seq.StartCoroutine(seq.AnimationCoroutine(false)).running());
  seq.LoopAnimationStart();
  std::vector<std::string> seen;
  // Samples at 0.15, 0.25, 0.35, 0.45 and 0.55 s. The third falls in the second round, which is
  // why "a" comes back there.
  for (int i = 0; i < 5; ++i) {
    w.Advance(0.1);
    seen.push_back(Shown(seq));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "a", "b", "c"})) << "one run, looping, at its own pace";
  EXPECT_TRUE(seq.isAlreadyAnim);
}

TEST_F(Display, ALoopWithNoFramesEndsAtOnceInsteadOfSpinning) {
  Animation_seq& seq = Frames({});
  // The wait comes with each sprite, so a loop over an empty list that did not stop would never
  // hand control back to the frame.
  EXPECT_FALSE(seq.StartCoroutine(seq.AnimationCoroutine(true)).running());
  EXPECT_FALSE(seq.isAlreadyAnim);
  // A once-through run with no sprites still has to reach its end, where it hides the object.
  seq.AnimationStart();
  w.Frames(2);
  EXPECT_FALSE(seq.gameObject().activeSelf());
}

TEST_F(Display, ALoadingScreenAnimatesAgainWhenShownAfterBeingHidden) {
  dm->LocalizingDictionary["65341"] = "Initializing...";
  pf::GameObject* screen = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidLoading, true, true);
  ASSERT_NE(screen, nullptr);
  auto* loading = screen->GetComponent<LoadingScript>();
  loading->SetLoadingText(ExtensionMethods::GetLocalizingText(LoadingScript::kGameDataReloadedTextId));
  EXPECT_EQ(loading->loadingText->text(), "Initializing...");
  Animation_seq& character = *loading->img[0];
  ASSERT_TRUE(character.isAlreadyAnim) << "looping from the start";
  loading->img[1] = nullptr;  // a missing entry is skipped

  // Compares the sprite before and after 0.35 s. That span must not be a whole number of rounds of
  // the screen's animation, or a running one would look still.
  auto changes = [&] {
    const std::string before = Shown(character);
    w.Advance(0.35);
    return Shown(character) != before;
  };
  EXPECT_TRUE(changes());
  loading->OnEnable();  // enabled again while running: nothing new starts
  EXPECT_TRUE(changes());

  // If the running flag outlived the hidden run, showing the screen would count as a second start
  // and be ignored, leaving one sprite on screen.
  screen->SetActive(false);
  w.Advance(0.2);
  screen->SetActive(true);
  EXPECT_TRUE(character.isAlreadyAnim);
  EXPECT_TRUE(changes()) << "not frozen after being hidden";
}

TEST_F(Display, ControlSceneLoopsFromTheStart) {
  Animation_seq& seq = Frames({"a", "b"});
  // Set before the first frame, because this flag alone starts the loop; no start method is
  // called.
  seq.ControlScene = true;
  w.Frames(1);
  EXPECT_TRUE(seq.isAlreadyAnim);
  w.Advance(0.1);
  EXPECT_EQ(Shown(seq), "b");
}

TEST_F(Display, TheSpinnerTurnsOnceASecondWithoutEnd) {
  pf::GameObject& spinner = canvas->CreateChild("Spinner");
  spinner.AddComponent<ServerDataReceivedLoadingScript>();
  w.Frames(1);
  // The first frame may already have turned the spinner, so angles are measured from here.
  const float z0 = spinner.transform().localEulerAngles.z;
  w.Advance(0.25);
  EXPECT_NEAR(spinner.transform().localEulerAngles.z - z0, 90, 0.1);
  w.Advance(10);
  // 10.25 s is ten full turns and 90 degrees. Adding 360 before fmod keeps the value positive if
  // the angle has wrapped below z0.
  EXPECT_NEAR(std::fmod(spinner.transform().localEulerAngles.z - z0 + 360.f, 360.f), 90, 0.1);
}

TEST_F(Display, SetPivotPutsThePivotAtThePreset) {
  pf::Transform& t = canvas->CreateChild("Box").transform();
  // Presets 0 to 8 run row by row from the top left, with y = 1 at the top. Values outside that
  // range, here 9 and -1, give (0, 0).
  const std::pair<int, pf::Vec2> cases[] = {
      {0, {0, 1}}, {1, {0.5f, 1}}, {2, {1, 1}}, {3, {0, 0.5f}}, {4, {0.5f, 0.5f}}, {5, {1, 0.5f}},
      {6, {0, 0}}, {7, {0.5f, 0}}, {8, {1, 0}}, {9, {0, 0}},    {-1, {0, 0}},
  };
  for (auto [preset, pivot] : cases) {
    // This pivot matches no row, so a call that changed nothing would fail.
    t.pivot = {0.25f, 0.75f};
    RectTransformExtensions::SetPivot(t, static_cast<PivotPresets>(preset), 0, pf::Ease::Linear);
    EXPECT_EQ(t.pivot, pivot) << preset << ": at once with no duration";
    // Looks again after a frame, to catch a tween that would still move the pivot.
    w.Frames(1);
    EXPECT_EQ(t.pivot, pivot) << preset;
  }
  t.pivot = {0, 0};
  RectTransformExtensions::SetPivot(t, PivotPresets::TopRight, 1, pf::Ease::Linear);
  w.Advance(0.5);
  // Linear from 0 to 1 over 1 s gives 0.5 halfway; the tolerance is two 10 ms frames.
  EXPECT_NEAR(t.pivot.x, 0.5f, 0.02f);
  w.Advance(0.6);
  EXPECT_EQ(t.pivot, (pf::Vec2{1, 1}));
}

TEST_F(Display, TargetTextIsPrefixLocalizedTextSuffix) {
  dm->LocalizingDictionary["100"] = "Gold，now";
  struct Case {
    const char* id;
    const char* want;
  };
  // The full-width comma gains a space after it. Id 404 is not in the dictionary, so only the
  // prefix and suffix are left.
  for (Case c : {Case{"100", "[Gold， now]"}, Case{"404", "[]"}}) {
    pf::GameObject& o = canvas->CreateChild("Label");
    auto& text = o.AddComponent<pf::Text>();
    auto& target = o.AddComponent<TargetTextLocalizing>();
    target.localizingText = c.id;
    target.leftAppendText = "[";
    target.RightAppendText = "]";
    w.Frames(1);
    EXPECT_EQ(text.text(), c.want);
  }
}

TEST_F(Display, FpsLabelScalesWithTheScreenAndSurvivesTheFirstFrame) {
  auto& fps = canvas->CreateChild("Fps").AddComponent<FPSDisplay>();
  // Called before any frame has run, while the smoothed time is still zero.
  FPSDisplay::Label first = fps.OnGUI(1080, 1920);
  EXPECT_EQ(first.text, "0.0 ms (0 fps)") << "no division by a zero frame time";
  EXPECT_EQ(first.fontSize, 38);
  EXPECT_EQ(first.rect, (pf::Rect{0, 1920 - 38, 1080, 38})) << "the top band";
  EXPECT_EQ(first.color, (pf::Color{1, 0.92156863f, 0.015686275f, 1}));
  EXPECT_EQ(first.alignment, pf::TextAnchor::UpperLeft);

  w.Frames(1);
  EXPECT_NEAR(fps.deltaTime, 0.001f, 1e-5f) << "a tenth of the way to the frame time";
  w.Frames(200);
  EXPECT_EQ(fps.OnGUI(720, 1280).text, "10.0 ms (100 fps)");
  // 2% of 1280 is 25.6, cut to 25 and not rounded.
  EXPECT_EQ(fps.OnGUI(720, 1280).fontSize, 25);
}

TEST_F(Display, SkeletonsAreBuiltInTurnAndTheLastStaysFrozen) {
  auto& player = canvas->CreateChild("Player").AddComponent<pf::SkeletonAnimation>();
  auto& manager = canvas->CreateChild("Init").AddComponent<SkeletonInitManager>();
  manager.play = &player;
  for (const char* name : {"sister", "mother", "teacher"})
    manager.all.push_back(std::make_shared<const pf::SkeletonData>(pf::SkeletonData{name, {{"idle", 1}}}));
  w.Frames(1);
  // No frame runs between this call and the checks, so all three skeletons are gone through within
  // the call and only the last can be seen.
  manager.InitalizeCoroutineFunction();
  ASSERT_TRUE(player.valid());
  EXPECT_EQ(player.skeleton()->name, "teacher");
  EXPECT_EQ(player.timeScale, 0);

  auto& idle = canvas->CreateChild("Idle").AddComponent<SkeletonInitManager>();
  idle.all = manager.all;
  idle.InitalizeCoroutineFunction();  // no player: nothing to do, no crash
}

}  // namespace
