/*
 * Exercises the object tree, resources, scenes, signals and random numbers, mostly in a
 * HeadlessWorld whose frames run only when a test calls Frames. Probe is the shared instrument: a
 * component that writes its hooks to a log owned by the test, so their order and number can be
 * compared as a list. Many checks turn on timing: awake and enable run as soon as an object is
 * ready and active, while start, destruction and scene loads wait for a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

// Records its hooks into a shared log.
struct Probe : pf::Component {
  // Null until a test wires it; hooks that run before that leave no trace.
  std::vector<std::string>* log = nullptr;
  std::string id;
  int updates = 0;
  // Lets a test act from the middle of a frame's update.
  std::function<void()> onUpdate;
  void Write(const char* what) {
    if (log) log->push_back(id + ":" + what);
  }
  void Awake() override { Write("awake"); }
  void OnEnable() override { Write("enable"); }
  void Start() override { Write("start"); }
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { Write("disable"); }
  void OnDestroy() override { Write("destroy"); }
};

TEST(ObjectTree, HooksOfABuiltTreeRunAfterItsBuilderHasWiredIt) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  HeadlessWorld w;
  w.NewScene("Test");
  auto& canvas = w.CreateCanvas();
  w.resources().AddPrefab("Prefabs/Thing", [&](pf::GameObject& parent) -> pf::GameObject& {
    auto& root = parent.CreateChild("Thing");
    // A hook run from inside AddComponent would find log still null and be lost, and the list
    // below would lack its awake entry.
    auto& probe = root.AddComponent<Probe>();
    log.push_back("built");  // hooks must not have run yet
    probe.log = &log;
    probe.id = "p";
    return root;
  });
  ASSERT_NE(w.resources().Instantiate("Prefabs/Thing", canvas), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"built", "p:awake", "p:enable"}));
  // Start is held back until the first frame after the object was enabled.
  w.Frames(1);
  EXPECT_EQ(log.back(), "p:start");
  EXPECT_EQ(w.resources().Instantiate("Prefabs/Missing", canvas), nullptr);
}

TEST(ObjectTree, HidingAndShowingRunsDisableAndEnableAndAwakeOnlyOnce) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  HeadlessWorld w;
  w.NewScene("Test");
  auto& parent = w.scenes().GetActiveScene().Create("Parent");
  auto& child = parent.CreateChild("Child");
  // Hidden before the probe is added, so that log and id are set by the time awake runs.
  child.SetActive(false);
  auto& probe = child.AddComponent<Probe>();
  probe.log = &log;
  probe.id = "c";
  EXPECT_TRUE(log.empty()) << "an inactive object is not awakened";
  child.SetActive(true);
  parent.SetActive(false);
  parent.SetActive(true);
  // Awake and the first enable come from showing the child itself; the later disable and enable
  // come from its parent alone.
  EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable", "c:disable", "c:enable"}));
  // Hiding the parent does not touch the child's own flag, which is why the child comes back with
  // it.
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
}

TEST(ObjectTree, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  HeadlessWorld w;
  w.NewScene("Test");
  auto& a = w.scenes().GetActiveScene().Create("A");
  auto& b = w.scenes().GetActiveScene().Create("B");
  auto& pa = a.AddComponent<Probe>();
  auto& pb = b.AddComponent<Probe>();
  pa.log = pb.log = &log;
  pa.id = "a";
  pb.id = "b";
  pf::Ref<pf::GameObject> refA(&a), refB(&b);
  pf::Ref<Probe> refProbeB(&pb);
  // Gets awake, enable and start out of the way before the update hook is set.
  w.Frames(1);
  // In one update, A destroys B and itself; B's update this frame still runs (it is only
  // marked), and neither runs again.
  pa.onUpdate = [&] {
    b.Destroy();
    a.Destroy();
    // Destroying an object already marked must do nothing: the log is checked for exactly one
    // destroy.
    a.Destroy();
    // A Ref still holds within the frame and turns empty only when the object really goes.
    EXPECT_TRUE(refB);
  };
  w.Frames(1);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  EXPECT_FALSE(refProbeB);
  EXPECT_EQ(w.Find("A"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:destroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:destroy"), 1);
  // Further frames must run without the two objects. Were A still updated, its hook would check
  // refB again, which is now empty.
  w.Frames(2);
}

TEST(ObjectTree, FindsByNamePathTagAndType) {
  HeadlessWorld w;
  w.NewScene("Test");
  auto& canvas = w.CreateCanvas();
  auto& panel = canvas.CreateChild("Panel");
  auto& ok = panel.CreateChild("OK");
  ok.AddComponent<pf::Button>();
  ok.tag = "Finish";
  auto& hidden = panel.CreateChild("Hidden");
  hidden.AddComponent<Probe>();
  hidden.SetActive(false);
  EXPECT_EQ(w.Find("Canvas/Panel/OK"), &ok);
  // A search from an object takes a path below it and reaches inactive children too, unlike
  // FindObject, or FindFirst without its flag.
  EXPECT_EQ(canvas.Find("Panel/Hidden"), &hidden);
  // The canvas carries this tag from CreateCanvas; the test does not set it.
  EXPECT_EQ(pf::FindWithTag("Canvas"), &canvas);
  EXPECT_EQ(pf::FindWithTag("Finish"), &ok);
  EXPECT_EQ(pf::FindObject("Hidden"), nullptr) << "finds by name see active objects only";
  EXPECT_EQ(pf::FindFirst<Probe>(), nullptr);
  EXPECT_NE(pf::FindFirst<Probe>(true), nullptr);
  EXPECT_EQ(ok.Path(), "Canvas/Panel/OK");
}

// A search may keep its answer while the epoch stays: every change of what a search of the
// tree finds moves it on, and a change of placement or name does not.
TEST(ObjectTree, TheHierarchyEpochMovesOnEveryChangeASearchWouldSee) {
  HeadlessWorld w;
  w.NewScene("Test");
  auto& root = w.CreateCanvas();
  auto& a = root.CreateChild("a");
  auto& b = root.CreateChild("b");
  auto& loose = w.scenes().GetActiveScene().Create("loose");
  // The rows share one tree and run in order, each starting from what the last one left: b is
  // moved before a, then put under a, then made a root. In another order a row might change
  // nothing and so fail.
  const struct {
    const char* what;
    std::function<void()> change;
    bool moves;
  } cases[] = {
      {"a child made", [&] { a.CreateChild("c"); }, true},
      {"a component added", [&] { b.AddComponent<Probe>(); }, true},
      {"a component disabled", [&] { b.GetComponent<Probe>()->SetEnabled(false); }, true},
      {"an object hidden", [&] { a.SetActive(false); }, true},
      {"a sibling moved", [&] { b.transform().SetAsFirstSibling(); }, true},
      {"a parent changed", [&] { b.transform().SetParent(&a.transform()); }, true},
      {"a root taken out", [&] { b.transform().SetParent(nullptr); }, true},
      {"an object destroyed", [&] { loose.Destroy(); }, true},
      {"renamed", [&] { a.name = "renamed"; }, false},
      {"moved on the screen", [&] { a.transform().SetAnchoredPosition({10, 20}); }, false},
      {"put where it is", [&] { a.transform().SetSiblingIndex(a.transform().GetSiblingIndex()); }, false},
      {"shown when shown", [&] { root.SetActive(true); }, false},
  };
  for (const auto& c : cases) {
    // No frame runs between the two readings, so Destroy must move the epoch at the call, although
    // the object itself goes later.
    const std::uint64_t before = pf::GameObject::HierarchyEpoch();
    c.change();
    EXPECT_EQ(pf::GameObject::HierarchyEpoch() != before, c.moves) << c.what;
  }
}

TEST(ObjectTree, ReparentingKeepsTheWorldPlacement) {
  HeadlessWorld w;
  w.NewScene("Test");
  auto& canvas = w.CreateCanvas();
  auto& a = canvas.CreateChild("A");
  a.transform().localPosition = {100, 50, 0};
  a.transform().localScale = {2, 2, 1};
  auto& item = a.CreateChild("Item");
  item.transform().localPosition = {10, 10, 0};
  // Relative to the canvas, Item is at (120, 70): A's position (100, 50) plus its own (10, 10)
  // doubled by A's scale.
  pf::Vec3 before = item.transform().position();
  item.transform().SetParent(&canvas.transform());
  EXPECT_EQ(item.transform().position(), before);
  // Item had no scale of its own, so to look the same under the canvas it must take over A's
  // factor of 2.
  EXPECT_FLOAT_EQ(item.transform().lossyScale().x, 2);
  // A new child is added at the end, here after A.
  EXPECT_EQ(item.transform().GetSiblingIndex(), 1);
  item.transform().SetAsFirstSibling();
  EXPECT_EQ(canvas.children().front().get(), &item);
}

TEST(ObjectTree, RectGeometryFollowsAnchorsAndPivot) {
  HeadlessWorld w;
  w.NewScene("Test");
  auto& canvas = w.CreateCanvas();
  w.Frames(1);
  EXPECT_EQ(canvas.transform().WorldRect(), (pf::Rect{0, 0, 1080, 1920}));
  auto& full = canvas.CreateChild("Full");
  full.transform().StretchToParent();
  EXPECT_EQ(full.transform().WorldRect(), (pf::Rect{0, 0, 1080, 1920}));
  auto& box = canvas.CreateChild("Box");
  box.transform().sizeDelta = {200, 100};
  box.transform().SetAnchoredPosition({10, 20});
  // Anchors and pivot are left at their defaults, the centre. The canvas centre (540, 960) plus
  // (10, 20) is (550, 980); less half the size, (100, 50), that gives the corner (450, 930).
  EXPECT_EQ(box.transform().WorldRect(), (pf::Rect{450, 930, 200, 100}));
  auto& corner = canvas.CreateChild("Corner");
  corner.transform().anchorMin = corner.transform().anchorMax = {0, 1};
  corner.transform().pivot = {0, 1};
  corner.transform().sizeDelta = {50, 50};
  corner.transform().SetAnchoredPosition({0, 0});
  // Y grows upwards, so anchor and pivot (0, 1) are the top left corner. The box hangs down from
  // 1920 by its height of 50, and its lower edge is at 1870.
  EXPECT_EQ(corner.transform().WorldRect(), (pf::Rect{0, 1870, 50, 50}));
  EXPECT_EQ(corner.transform().anchoredPosition(), (pf::Vec2{0, 0}));
}

TEST(Resources, ATextIsParsedOnceUntilItIsReplaced) {
  HeadlessWorld w;
  int parses = 0;
  auto length = [&](const std::string& text) {
    ++parses;
    if (text == "broken") throw std::runtime_error("broken");
    return text.size();
  };
  // Without a text there is nothing to read: the result is null and the reader is not called, as
  // the count of 1 below confirms.
  EXPECT_EQ(w.resources().Parsed<std::size_t>("Texts/a", length), nullptr);
  w.resources().AddText("Texts/a", "four");
  auto first = w.resources().Parsed<std::size_t>("Texts/a", length);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, 4u);
  // The same pointer comes back, not merely an equal value, so callers share one parsed result.
  EXPECT_EQ(w.resources().Parsed<std::size_t>("Texts/a", length), first);
  EXPECT_EQ(parses, 1);
  // A new text is read again, and what its reader throws is not kept.
  w.resources().AddText("Texts/a", "broken");
  EXPECT_THROW(w.resources().Parsed<std::size_t>("Texts/a", length), std::runtime_error);
  EXPECT_THROW(w.resources().Parsed<std::size_t>("Texts/a", length), std::runtime_error);
  // One good read and two failed ones: after a throw the next call tries again.
  EXPECT_EQ(parses, 3);
  EXPECT_EQ(*first, 4u);  // what was handed out stays
}

TEST(Scenes, SingleLoadReplacesScenesButKeepsSurvivors) {
  // Declared before the world, so that it still exists when the world is torn down.
  std::vector<std::string> log;
  HeadlessWorld w;
  w.scenes().AddScene("Title", [&](pf::Scene& s) {
    auto& p = s.Create("TitleThing").AddComponent<Probe>();
    p.log = &log;
    p.id = "title";
  });
  w.scenes().AddScene("Main", [&](pf::Scene& s) { s.Create("MainThing"); });
  w.scenes().LoadScene("Title");
  w.Frames(1);
  auto& keeper = w.scenes().GetActiveScene().Create("Keeper");
  // Keeper is made in the Title scene and would go with it; this call takes it out of the scene's
  // fate.
  w.scenes().DontDestroyOnLoad(keeper);
  auto& carrier = w.scenes().CreateHiddenPersistent("Carrier");
  w.scenes().LoadScene("Main");
  EXPECT_NE(w.Find("TitleThing"), nullptr) << "a load applies at the end of the frame";
  w.Frames(1);
  EXPECT_EQ(w.Find("TitleThing"), nullptr);
  EXPECT_NE(w.Find("MainThing"), nullptr);
  EXPECT_NE(w.Find("Keeper"), nullptr);
  // The reference is still good after the load: a hidden persistent object needs no
  // DontDestroyOnLoad.
  EXPECT_TRUE(carrier.activeInHierarchy());
  EXPECT_EQ(w.scenes().GetActiveScene().name(), "Main");
  EXPECT_EQ(std::count(log.begin(), log.end(), "title:destroy"), 1);
}

TEST(Scenes, AsyncAdditiveLoadAndUnloadReportDone) {
  HeadlessWorld w;
  w.scenes().AddScene("Battle", [](pf::Scene& s) { s.Create("Field"); });
  w.scenes().AddScene("Main", [](pf::Scene& s) { s.Create("Home"); });
  w.scenes().LoadScene("Battle");
  w.Frames(1);
  // Additive leaves Battle loaded beside Main, and the returned operation reports done only after
  // a frame has applied the load.
  auto op = w.scenes().LoadSceneAsync("Main", pf::LoadSceneMode::Additive);
  EXPECT_FALSE(op.IsDone());
  w.Frames(1);
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(w.scenes().SetActiveScene("Main"));
  auto unload = w.scenes().UnloadSceneAsync("Battle");
  w.Frames(1);
  EXPECT_TRUE(unload.IsDone());
  EXPECT_EQ(w.Find("Field"), nullptr);
  EXPECT_NE(w.Find("Home"), nullptr);
  // Only Main is left; the unload took Battle's objects with it.
  EXPECT_EQ(w.scenes().LoadedScenes().size(), 1u);
}

TEST(Signals, ListenersChangedDuringARaiseTakeEffectAfterIt) {
  pf::Signal<> signal;
  std::vector<int> calls;
  // Captured by reference, since the id is known only after the first listener has been added; by
  // the time Invoke runs it is set.
  pf::Signal<>::Id second = 0;
  signal.AddListener([&] {
    calls.push_back(1);
    signal.RemoveListener(second);
    signal.AddListener([&] { calls.push_back(3); });
  });
  second = signal.AddListener([&] { calls.push_back(2); });
  signal.Invoke();
  // The removed listener is skipped even in the raise that removes it, while the one added has to
  // wait for a later raise.
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  // Replace drops the listeners present, the one added during the raise included, so 9 is all that
  // runs.
  signal.Replace([&] { calls.push_back(9); });
  signal.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{9}));
}

TEST(Random, DrawsIncludeBothEndsAndRepeatWithTheSeed) {
  pf::Random a(7), b(7);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 2000; ++i) {
    // Both generators draw in step, so a single differing value would show that the seed does not
    // fix the sequence.
    int v = a.RangeInclusive(1, 3);
    ASSERT_EQ(v, b.RangeInclusive(1, 3));
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    sawLo |= v == 1;
    sawHi |= v == 3;
  }
  EXPECT_TRUE(sawLo && sawHi);
  // Equal bounds are allowed and give that bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  std::vector<int> items{1, 2, 3, 4, 5};
  a.OrderByNewGuid(items);
  // Sorting a copy shows that the shuffle only reorders: no item is lost or doubled.
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
  // Each of three items comes first about a third of the time.
  int first[3] = {};
  for (int i = 0; i < 3000; ++i) {
    std::vector<int> three{0, 1, 2};
    a.OrderByNewGuid(three);
    ++first[three[0]];
  }
  // The spread to expect by chance is about 26 (the root of 3000 × 1/3 × 2/3), so 120 leaves ample
  // room and still catches a clear bias.
  for (int n : first) EXPECT_NEAR(n, 1000, 120);
}

}  // namespace
