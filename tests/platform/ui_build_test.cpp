/*
 * Builds small interfaces from the kit's node, label, button, input, scroll and slider functions
 * and checks that they are wired, placed and reachable as asked. Construction comes first:
 * components are added and their fields set while a scope is open, and the hooks run only when the
 * outermost scope closes. Later tests send taps, clicks, typing and slides through the headless
 * world and look at the widgets or at their listeners. Errors that the platform logs are collected
 * by the fixture, so a test can also check what was reported.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/UiBuild.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;
namespace ui = pf::ui;

// Notes in its hooks whether its field had been wired by then.
struct Cell : pf::Component {
  pf::Ref<pf::Text> label;
  std::vector<std::string>* log = nullptr;
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  // Writes nothing while `log` is null, as it is until the builder has set it. A hook that runs
  // too early is therefore either missing from the log or noted as "unwired".
  void Note(const char* hook) {
    if (log) log->push_back(std::string(hook) + (label ? " wired" : " unwired"));
  }
};

struct Other : pf::Component {};

// A cell whose builder wires its label; `log` outlives the world, whose teardown still logs.
pf::GameObject& BuildCell(pf::GameObject& parent, std::vector<std::string>& log) {
  // Both fields can be set only after AddComponent has returned, so the cell is complete in its
  // hooks only if these are held back until the builder is done.
  pf::GameObject& root = ui::Node(parent, "Cell", ui::At({0, 0}, {400, 100}));
  auto& cell = root.AddComponent<Cell>();
  cell.log = &log;
  cell.label = &ui::Label(root, "Label", ui::Fill(), {30});
  return root;
}

struct KitFixture : ::testing::Test {
  HeadlessWorld w;
  pf::GameObject* canvas = nullptr;
  std::vector<std::string> errors;
  pf::debuglog::Sink previous;
  void SetUp() override {
    w.NewScene("Test");
    canvas = &w.CreateCanvas();
    previous = pf::debuglog::SetSink([this](pf::LogLevel level, std::string_view m) {
      if (level == pf::LogLevel::Error) errors.emplace_back(m);
    });
  }
  // The sink points into this fixture, so the previous one has to be back before the fixture is
  // destroyed.
  void TearDown() override { pf::debuglog::SetSink(previous); }
};

TEST_F(KitFixture, RowsMadeAtRunTimeAreWiredBeforeTheirHooksRun) {
  std::vector<std::string> log;
  {
    pf::ConstructionScope outer;
    BuildCell(*canvas, log);
    {
      pf::ConstructionScope inner;  // a row builder inside a screen builder
      BuildCell(*canvas, log);
    }
    EXPECT_TRUE(log.empty()) << "hooks wait for the outermost scope";
  }
  // The cells wake in the order they were built, and each is enabled before the next one awakes.
  EXPECT_EQ(log, (std::vector<std::string>{"awake wired", "enable wired", "awake wired", "enable wired"}));
}

TEST_F(KitFixture, ABuildThatThrowsLeavesNoConstructionOpenAndItsTreeAsleep) {
  std::vector<std::string> log;
  // Throws after a complete cell has been built, so there is a real component whose hooks must
  // stay silent.
  w.resources().AddPrefab("Prefabs/Broken", [&](pf::GameObject& parent) -> pf::GameObject& {
    BuildCell(parent, log);
    throw std::runtime_error("bad layout");
  });
  EXPECT_THROW(w.resources().Instantiate("Prefabs/Broken", *canvas), std::runtime_error);
  EXPECT_FALSE(w.engine().constructing());
  {
    // Also shows that the failed build left nothing open: otherwise this scope would not be the
    // outermost one and its cell would not wake. The log is shared, so a late hook of the broken
    // tree would add entries to it.
    pf::ConstructionScope scope;
    BuildCell(*canvas, log);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"awake wired", "enable wired"})) << "only the later cell comes alive";
}

TEST_F(KitFixture, TypedInstantiateGivesTheRootsComponentOrNothing) {
  std::vector<std::string> log;
  w.resources().AddPrefab("Prefabs/Cell",
                          [&](pf::GameObject& parent) -> pf::GameObject& { return BuildCell(parent, log); });

  Cell* cell = w.resources().Instantiate<Cell>("Prefabs/Cell", *canvas);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->gameObject().parent(), canvas);
  EXPECT_TRUE(errors.empty());

  EXPECT_EQ(w.resources().Instantiate<Cell>("Prefabs/Missing", *canvas), nullptr);
  // The prefab exists and is built, but its root has no Other. The caller gets null, so nobody
  // could remove the copy, and it must go by itself.
  EXPECT_EQ(w.resources().Instantiate<Other>("Prefabs/Cell", *canvas), nullptr);
  // One error for each failed call, in call order, and each names the path that was asked for.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Prefabs/Missing"), std::string::npos);
  EXPECT_NE(errors[1].find("Prefabs/Cell"), std::string::npos);
  // The unwanted copy is counted after a frame; the one child left is the first cell.
  w.Frames(1);
  EXPECT_EQ(canvas->transform().childCount(), 1) << "the untyped copy nobody holds is gone";
}

TEST_F(KitFixture, PlacesPutNodesWhereTheySayAndFillFollowsTheParent) {
  pf::GameObject& panel = ui::Node(*canvas, "Panel", ui::At({100, -50}, {400, 300}));
  pf::GameObject& fill = ui::Node(panel, "Fill", ui::Fill());
  // Anchors and pivot are all the top-left corner, so the offset (10, -10) puts the node 10 to the
  // right of the panel's left edge and 10 below its top.
  pf::GameObject& corner = ui::Node(panel, "Corner", ui::At({10, -10}, {40, 40}).Anchors({0, 1}, {0, 1}).Pivot({0, 1}));

  const pf::Rect canvasRect = canvas->transform().WorldRect();
  const pf::Rect p = panel.transform().WorldRect();
  // Without anchors, At measures from the parent's centre to the node's centre, here 100 to the
  // right and 50 down. World y grows upwards.
  EXPECT_FLOAT_EQ(p.x + p.w / 2, canvasRect.x + canvasRect.w / 2 + 100);
  EXPECT_FLOAT_EQ(p.y + p.h / 2, canvasRect.y + canvasRect.h / 2 - 50);
  EXPECT_EQ(fill.transform().WorldRect(), p);
  panel.transform().sizeDelta = {600, 200};
  EXPECT_EQ(fill.transform().WorldRect(), panel.transform().WorldRect()) << "a filling node follows a resize";
  const pf::Rect c = corner.transform().WorldRect();
  EXPECT_FLOAT_EQ(c.x, p.x + 10) << "offset from the top-left corner it hangs from";
  // The top edge of a rectangle is y + h, as y is its lower edge.
  EXPECT_FLOAT_EQ(c.y + c.h, p.y + p.h - 10);
}

// Which object a tap at each widget's centre reaches: labels never take touches, the
// background under them does.
TEST_F(KitFixture, TapsReachTheWidgetAndNeverItsLabels) {
  ui::ButtonNode button = ui::Button(*canvas, "OK", ui::At({0, 300}, {320, 110}), pf::Color{1, 0.5f, 0, 1}, {42}, "OK");
  pf::InputField& field = ui::Input(*canvas, "Name", ui::At({0, 0}, {600, 90}), {36}, "your name");
  ui::ScrollList list = ui::Scroll(*canvas, "List", ui::At({0, -400}, {600, 400}), 1200);
  ui::Label(list.content, "Row", ui::At({0, 0}, {0, 100}).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}), {30}, "row");
  pf::Slider& slider = ui::Slider(*canvas, "Volume", ui::At({0, -800}, {600, 40}), 0, 10, 3);
  // Covers the slider exactly and is added after it. It takes no touches, so the tap on the slider
  // must pass through it.
  ui::ImageLook ghost{.color = {1, 1, 1, 0.5f}, .raycastTarget = false};
  ui::Image(*canvas, "Overlay", ui::At({0, -800}, {600, 40}), ghost);

  auto centre = [](const pf::GameObject& o) {
    pf::Rect r = o.transform().WorldRect();
    return pf::Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  struct Case {
    const pf::GameObject& tapped;
    const pf::GameObject& expected;
  };
  // Each case pairs the object whose centre is tapped with the one that must be hit first. A tap
  // on the row has to reach the object with the scroll component, so that a list can be dragged by
  // its rows.
  for (const Case& c :
       {Case{button.label.gameObject(), button.gameObject()},
        Case{field.textComponent->gameObject(), field.gameObject()},
        Case{*list.content.Find("Row"), list.scroll.gameObject()}, Case{slider.gameObject(), slider.gameObject()}}) {
    // Names the tapped object in a failure, which the loop alone would not show.
    SCOPED_TRACE(c.tapped.Path());
    auto hits = ui::Raycast(centre(c.tapped));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), &c.expected);
  }
  EXPECT_EQ(button.label.gameObject().name, "Text");
  EXPECT_EQ(button.label.text(), "OK");
  EXPECT_EQ(field.placeholder->text(), "your name");
  EXPECT_FLOAT_EQ(slider.value(), 3);
  EXPECT_EQ(list.scroll.content.Get(), &list.content);
  EXPECT_EQ(list.content.parent(), &list.viewport);
}

TEST_F(KitFixture, WidgetsTakeTheirInputWithoutReportingTheirStartValue) {
  pf::InputField& field = ui::Input(*canvas, "Name", ui::At({0, 0}, {600, 90}), {36});
  pf::Slider& slider = ui::Slider(*canvas, "Volume", ui::At({0, 600}, {600, 40}), 0, 10, 3);
  std::vector<float> values;
  // Added after the slider was built with 3, so the 7 of the slide is the only value it should
  // hear.
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
  ui::ScrollList list = ui::Scroll(*canvas, "List", ui::At({0, -400}, {600, 400}), 1200);

  EXPECT_TRUE(w.Type("Canvas/Name", "Mina"));
  EXPECT_EQ(field.textComponent->text(), "Mina");
  EXPECT_TRUE(w.Slide("Canvas/Volume", 7));
  EXPECT_EQ(values, (std::vector<float>{7}));
  // The content is 1200 high in a view of 400, so it can move by 800 at most: the first scroll
  // stops at 400, and the second would go to 5400 but is held at 800.
  list.scroll.ScrollBy({0, 400});
  EXPECT_FLOAT_EQ(list.content.transform().anchoredPosition().y, 400) << "the content moved up by the drag";
  list.scroll.ScrollBy({0, 5000});
  EXPECT_FLOAT_EQ(list.content.transform().anchoredPosition().y, 800) << "no further than its end";
}

// A screen that counts its button's clicks.
struct Counter : pf::Component {
  int clicks = 0;
  std::string last;
  void OnOk() { ++clicks; }
  void OnName(const std::string& text) { last = text; }
};

TEST_F(KitFixture, AClickBindingGoesAwayWithItsOwner) {
  // The button outlives the screen that listens to it (a shared bar, a row of another list).
  ui::ButtonNode button = ui::Button(*canvas, "OK", ui::At({0, 0}, {320, 110}), pf::Color{}, {42});
  pf::InputField& field = ui::Input(*canvas, "Name", ui::At({0, -300}, {600, 90}), {36});
  auto& screen = canvas->CreateChild("Screen").AddComponent<Counter>();
  // The screen is handed over as the owner of each binding, and the binding's life is tied to it,
  // not to the button.
  ui::OnClick(button.button, &screen, &Counter::OnOk);
  // The same tie for an event that carries a value: the typed text is passed on to OnName.
  ui::Listen(field.onEndEdit, &screen, &Counter::OnName);
  int lambdaClicks = 0;
  // A lambda has no object of its own to follow, so the screen is named as its owner here too.
  ui::OnClick(button.button, &screen, [&] { ++lambdaClicks; });

  ASSERT_TRUE(w.Click("Canvas/OK"));
  ASSERT_TRUE(w.Type("Canvas/Name", "Mina"));
  EXPECT_EQ(screen.clicks, 1);
  EXPECT_EQ(lambdaClicks, 1);
  EXPECT_EQ(screen.last, "Mina");

  // From here on `screen` must not be read, as the object behind the reference is going away; the
  // checks below use only the widgets and the counter of the lambda.
  screen.gameObject().Destroy();
  w.Frames(1);
  // Both bindings on the button are gone, the one to the member function and the one to the
  // lambda.
  EXPECT_EQ(button.button.onClick.ListenerCount(), 0u);
  EXPECT_EQ(field.onEndEdit.ListenerCount(), 0u);
  EXPECT_TRUE(w.Click("Canvas/OK")) << "the button itself still works";
  EXPECT_TRUE(w.Type("Canvas/Name", "Jun"));
  // The second click reached the button but no listener, so the count from before the destruction
  // stands.
  EXPECT_EQ(lambdaClicks, 1);
}

}  // namespace
