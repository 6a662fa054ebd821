#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::testing::HeadlessWorld;

struct UiFixture : ::testing::Test {
  HeadlessWorld w;
  pf::GameObject* canvas = nullptr;
  void SetUp() override {
    w.NewScene("Test");
    canvas = &w.CreateCanvas();
  }
  pf::Button& MakeButton(pf::GameObject& parent, const char* name, pf::Rect r) {
    auto& o = parent.CreateChild(name);
    o.transform().anchorMin = o.transform().anchorMax = {0, 0};
    o.transform().pivot = {0, 0};
    o.transform().sizeDelta = {r.w, r.h};
    o.transform().SetAnchoredPosition({r.x, r.y});
    o.AddComponent<pf::Image>();
    return o.AddComponent<pf::Button>();
  }
};

TEST_F(UiFixture, ClicksReachOnlyActiveInteractableButtons) {
  int clicks = 0;
  auto& b = MakeButton(*canvas, "OK", {0, 0, 100, 100});
  b.onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(w.Click("Canvas/OK"));
  b.SetInteractable(false);
  EXPECT_FALSE(w.Click("Canvas/OK"));
  b.SetInteractable(true);
  b.gameObject().SetActive(false);
  EXPECT_FALSE(w.Click("Canvas/OK"));
  EXPECT_FALSE(w.Click("Canvas/Nothing"));
  EXPECT_EQ(clicks, 1);
}

// The driver's click is a tap on the middle of the button through the hit test, so what would
// stop a player stops the test too.
TEST_F(UiFixture, AClickIsATapWhereTheButtonIsDrawn) {
  struct Case {
    const char* what;
    bool backdrop;        // a full-screen image drawn over the button
    bool backdropPasses;  // its group lets the pointer through
    float x;              // the button's left edge
    bool clicks;
  };
  for (const Case& c : {
           Case{"nothing over it", false, false, 100, true},
           Case{"a backdrop drawn over it", true, false, 100, false},
           Case{"a backdrop that lets the pointer through", true, true, 100, true},
           Case{"moved off the screen", false, false, -500, false},
       }) {
    SCOPED_TRACE(c.what);
    int clicks = 0;
    MakeButton(*canvas, "OK", {c.x, 100, 200, 100}).onClick.AddListener([&] { ++clicks; });
    auto& backdrop = canvas->CreateChild("Backdrop");
    backdrop.transform().StretchToParent();
    backdrop.AddComponent<pf::Image>();
    backdrop.AddComponent<pf::CanvasGroup>().blocksRaycasts = !c.backdropPasses;
    backdrop.SetActive(c.backdrop);
    EXPECT_EQ(w.Click("Canvas/OK"), c.clicks);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    EXPECT_TRUE(w.PressDirect("Canvas/OK")) << "a direct press skips the hit test";
    w.Find("Canvas/OK")->Destroy();
    backdrop.Destroy();
    w.Frames(1);
  }
}

// A tap that closes a dialog destroys it at the frame's end; a second tap in that frame finds
// the dialog still drawn, so it neither clicks the dialog again nor reaches what lies under it.
TEST_F(UiFixture, ASecondTapInTheFrameThatClosedADialogClicksNothing) {
  int behind = 0;
  MakeButton(*canvas, "Behind", {0, 0, 1080, 1920}).onClick.AddListener([&] { ++behind; });
  const pf::Vec2 okMiddle{500, 850};
  struct Case {
    const char* what;
    pf::Vec2 second;
  };
  for (const Case& c : {Case{"on the dialog's button again", okMiddle}, Case{"on its backdrop", {900, 1700}}}) {
    SCOPED_TRACE(c.what);
    auto& dialog = canvas->CreateChild("Dialog");
    dialog.transform().StretchToParent();
    dialog.AddComponent<pf::Image>();
    int oks = 0;
    MakeButton(dialog, "OK", {400, 800, 200, 100}).onClick.AddListener([&] {
      ++oks;
      dialog.Destroy();
    });
    for (pf::Vec2 p : {okMiddle, c.second}) {
      w.engine().input().QueuePointer({pf::PointerEvent::Kind::Down, p});
      w.engine().input().QueuePointer({pf::PointerEvent::Kind::Up, p});
    }
    w.Frames(1);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(w.Find("Canvas/Dialog"), nullptr);
  }
  // Pressed from code in that frame, a button of the closing window does nothing either.
  auto& dialog = canvas->CreateChild("Dialog");
  auto& ok = MakeButton(dialog, "OK", {400, 800, 200, 100});
  dialog.Destroy();
  EXPECT_FALSE(ok.Press());
}

TEST_F(UiFixture, ATapHitsTheTopmostWidgetOnly) {
  std::vector<std::string> hits;
  auto& under = MakeButton(*canvas, "Under", {0, 0, 300, 300});
  auto& over = MakeButton(*canvas, "Over", {100, 100, 100, 100});
  under.onClick.AddListener([&] { hits.push_back("under"); });
  over.onClick.AddListener([&] { hits.push_back("over"); });
  w.Tap({150, 150});
  w.Tap({50, 50});
  EXPECT_EQ(hits, (std::vector<std::string>{"over", "under"}));
  // A later canvas with a higher sorting order draws on top of everything.
  auto& popupCanvas = w.scenes().GetActiveScene().Create("Popup");
  popupCanvas.AddComponent<pf::Canvas>().sortingOrder = 10;
  w.Frames(1);
  auto& cover = popupCanvas.CreateChild("Cover");
  cover.transform().StretchToParent();
  cover.AddComponent<pf::Image>();
  w.Tap({150, 150});
  EXPECT_EQ(hits.size(), 2u) << "the full-screen image swallows the tap";
}

// The draw order is kept between frames: a canvas's sorting, a plain field, still re-orders it.
TEST_F(UiFixture, ACanvasSortingChangeAloneReordersWhatATapReaches) {
  std::string hit;
  auto& lowCanvas = w.scenes().GetActiveScene().Create("Low");
  auto& low = lowCanvas.AddComponent<pf::Canvas>();
  low.sortingOrder = 1;
  auto& highCanvas = w.scenes().GetActiveScene().Create("High");
  auto& high = highCanvas.AddComponent<pf::Canvas>();
  high.sortingOrder = 2;
  MakeButton(lowCanvas, "A", {0, 0, 300, 300}).onClick.AddListener([&] { hit = "low"; });
  MakeButton(highCanvas, "B", {0, 0, 300, 300}).onClick.AddListener([&] { hit = "high"; });
  w.Frames(1);
  w.Tap({150, 150});
  EXPECT_EQ(hit, "high");
  struct Case {
    const char* change;
    std::function<void()> make;
    const char* reached;
  };
  const Case cases[] = {
      {"the lower canvas sorts above", [&] { low.sortingOrder = 3; }, "low"},
      {"the other one sorts above again", [&] { high.sortingOrder = 4; }, "high"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.make();
    w.Tap({150, 150});
    EXPECT_EQ(hit, c.reached);
  }
}

// Widgets laid out by code may have no size; they take taps in the default box they are
// drawn in, while an explicit size, however small, stays exact.
TEST_F(UiFixture, AButtonWithoutASizeTakesTapsInItsDefaultBox) {
  const pf::Vec2 at{500, 700};
  const pf::Vec2 half = pf::ui::kDefaultWidgetSize * 0.5f;
  struct Case {
    const char* what;
    pf::Vec2 size;
    float scale;
    pf::Vec2 offset;  // of the tap from the button's position
    bool hit;
  };
  for (const Case& c : {
           Case{"no size, next to its position", {0, 0}, 1, {10, 5}, true},
           Case{"no size, inside the corner of the default box", {0, 0}, 1, {-half.x + 2, half.y - 2}, true},
           Case{"no size, just right of the default box", {0, 0}, 1, {half.x + 2, 0}, false},
           Case{"no size, just above the default box", {0, 0}, 1, {0, half.y + 2}, false},
           Case{"no size, scaled down: the box shrinks", {0, 0}, 0.5f, {half.x * 0.5f + 2, 0}, false},
           Case{"no size, scaled down, inside", {0, 0}, 0.5f, {half.x * 0.5f - 2, 0}, true},
           Case{"explicit small size, inside", {20, 20}, 1, {8, 8}, true},
           Case{"explicit small size, outside it but inside a default box", {20, 20}, 1, {15, 0}, false},
           Case{"explicit size, scaled to nothing", {20, 20}, 0, {5, 0}, false},
       }) {
    SCOPED_TRACE(c.what);
    auto& o = canvas->CreateChild("Unsized");
    o.transform().anchorMin = o.transform().anchorMax = {0, 0};
    o.transform().sizeDelta = c.size;
    o.transform().localScale = {c.scale, c.scale, 1};
    o.transform().SetAnchoredPosition(at);
    o.AddComponent<pf::Image>();
    int clicks = 0;
    o.AddComponent<pf::Button>().onClick.AddListener([&] { ++clicks; });
    w.Tap(at + c.offset);
    EXPECT_EQ(clicks, c.hit ? 1 : 0);
    o.Destroy();
    w.Frames(1);
  }
}

// A press that wanders past the drag threshold is a drag: the handler above the button gets
// the drag, with the moves as deltas, and the button is not clicked when it lifts.
TEST_F(UiFixture, APressThatTravelsIsADragNotAClick) {
  auto& list = canvas->CreateChild("List");
  list.transform().StretchToParent();
  list.AddComponent<pf::Image>();
  auto& drags = list.AddComponent<pf::PointerEvents>();
  std::vector<std::string> seen;
  pf::Vec2 travelled;
  drags.onBeginDrag.AddListener([&](const pf::PointerEventData&) { seen.push_back("begin"); });
  drags.onDrag.AddListener([&](const pf::PointerEventData& d) { travelled = travelled + d.delta; });
  drags.onEndDrag.AddListener([&](const pf::PointerEventData&) { seen.push_back("end"); });
  int clicks = 0;
  MakeButton(list, "Row", {100, 100, 400, 200}).onClick.AddListener([&] { ++clicks; });

  const pf::Vec2 from{200, 200};
  struct Case {
    const char* what;
    std::vector<pf::Vec2> path;
    int clicks;
    std::vector<std::string> seen;
  } const cases[] = {
      {"a wobble inside the threshold still clicks", {{203, 198}, {205, 203}}, 1, {}},
      {"a long move drags and does not click", {{205, 200}, {230, 230}, {300, 300}}, 0, {"begin", "end"}},
      {"out past the threshold and back still does not click", {{260, 200}, {200, 200}}, 0, {"begin", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    seen.clear();
    travelled = {};
    w.Drag(from, c.path);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(seen, c.seen);
    // Deltas count from the press point, so the moves before the threshold are not lost.
    if (!c.seen.empty()) {
      EXPECT_EQ(from + travelled, c.path.back());
    }
  }
}

// Rows scrolled out of a scroll view's viewport are not drawn, so they take no taps; the
// widget that shows through at that point takes it instead.
TEST_F(UiFixture, RowsScrolledOutOfTheViewTakeNoTaps) {
  int behind = 0, inside = 0, outside = 0;
  MakeButton(*canvas, "Behind", {0, 0, 1080, 1920}).onClick.AddListener([&] { ++behind; });
  auto& view = canvas->CreateChild("View");
  view.transform().anchorMin = view.transform().anchorMax = {0, 0};
  view.transform().pivot = {0, 0};
  view.transform().sizeDelta = {600, 400};
  view.transform().SetAnchoredPosition({100, 100});
  view.AddComponent<pf::ScrollRect>();
  auto& content = view.CreateChild("Content");
  MakeButton(content, "Inside", {0, 0, 600, 300}).onClick.AddListener([&] { ++inside; });
  MakeButton(content, "Outside", {0, 500, 600, 300}).onClick.AddListener([&] { ++outside; });
  w.Tap({300, 250});
  w.Tap({300, 700});
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(behind, 1);
}

// Layouts place a row or cell by its rect and leave its pivot alone: what was built around the
// middle of a cell stays in the middle of its slot.
TEST_F(UiFixture, LayoutsPutEachCellInItsSlotWithItsContentsOnIt) {
  auto centredCell = [](pf::GameObject& parent, const char* name) -> pf::GameObject& {
    auto& cell = parent.CreateChild(name);
    cell.transform().sizeDelta = {200, 100};  // centred anchors and pivot, as the kit builds
    auto& label = cell.CreateChild("Label");
    label.transform().sizeDelta = {180, 40};
    return cell;
  };
  struct Case {
    const char* layout;
    pf::Rect second;  // where the second cell must land, in canvas units
  };
  for (const Case& c : {Case{"grid", {1080 / 2.f - 300 + 210, 1920 / 2.f + 400 - 100, 200, 100}},
                        Case{"vertical", {1080 / 2.f - 300, 1920 / 2.f + 400 - 220, 600, 100}}}) {
    SCOPED_TRACE(c.layout);
    auto& content = canvas->CreateChild(std::string("Content ") + c.layout);
    content.transform().sizeDelta = {600, 800};
    if (std::string_view(c.layout) == "grid") {
      auto& grid = content.AddComponent<pf::GridLayoutGroup>();
      grid.cellSize = {200, 100};
      grid.spacing = {10, 10};
      grid.constraintCount = 2;
    } else {
      content.AddComponent<pf::VerticalLayoutGroup>().spacing = 20;
    }
    centredCell(content, "First");
    auto& second = centredCell(content, "Second");
    if (std::string_view(c.layout) == "vertical") {
      for (auto* cell : content.CopyChildren()) cell->transform().sizeDelta = {0, 100};
    }
    w.Frames(1);
    const pf::Rect got = second.transform().WorldRect();
    EXPECT_FLOAT_EQ(got.x, c.second.x);
    EXPECT_FLOAT_EQ(got.y, c.second.y);
    EXPECT_FLOAT_EQ(got.w, c.second.w);
    const pf::Rect label = second.Find("Label")->transform().WorldRect();
    EXPECT_FLOAT_EQ(label.x + label.w / 2, got.x + got.w / 2);
    EXPECT_FLOAT_EQ(label.y + label.h / 2, got.y + got.h / 2);
  }
}

// A grid lays its cells out again when something it is laid out from has changed: its cells,
// their activity, its rect or its settings. In between it leaves them alone, so a cell moved by
// hand stays where it was put (as the engine's layout groups do).
TEST_F(UiFixture, AGridLaysItsCellsOutAgainWhenItsCellsItsRectOrItsSettingsChange) {
  struct Case {
    const char* change;
    std::function<void(pf::GridLayoutGroup&, pf::GameObject& first, pf::GameObject& second)> apply;
    pf::Vec2 secondAt;  // the second cell's anchored position after the next frame
  };
  const pf::Vec2 inPlace{210 + 100, -50};  // the second of two columns of 200 x 100, 10 apart
  const pf::Vec2 byHand{5, 5};
  const auto moveByHand = [byHand](pf::GameObject& cell) { cell.transform().SetAnchoredPosition(byHand); };
  const std::vector<Case> cases{
      {"nothing", [&](auto&, auto&, pf::GameObject& second) { moveByHand(second); }, byHand},
      {"the first cell hidden", [&](auto&, pf::GameObject& first, pf::GameObject& second) {
         moveByHand(second);
         first.SetActive(false);
       }, {100, -50}},
      {"a cell added in front", [&](pf::GridLayoutGroup& g, auto&, pf::GameObject& second) {
         moveByHand(second);
         g.gameObject().CreateChild("Zeroth").transform().SetSiblingIndex(0);
       }, {100, -160}},
      {"the spacing", [&](pf::GridLayoutGroup& g, auto&, pf::GameObject& second) {
         moveByHand(second);
         g.spacing = {40, 10};
       }, {240 + 100, -50}},
      {"the cell size", [&](pf::GridLayoutGroup& g, auto&, pf::GameObject& second) {
         moveByHand(second);
         g.cellSize = {100, 100};
       }, {110 + 50, -50}},
      {"one column", [&](pf::GridLayoutGroup& g, auto&, pf::GameObject& second) {
         moveByHand(second);
         g.constraintCount = 1;
       }, {100, -160}},
      {"the group's rect", [&](pf::GridLayoutGroup& g, auto&, pf::GameObject& second) {
         moveByHand(second);
         g.transform().sizeDelta = {800, 800};
       }, inPlace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto& content = canvas->CreateChild("Content");
    content.transform().sizeDelta = {600, 800};
    auto& grid = content.AddComponent<pf::GridLayoutGroup>();
    grid.cellSize = {200, 100};
    grid.spacing = {10, 10};
    grid.constraintCount = 2;
    auto& first = content.CreateChild("First");
    auto& second = content.CreateChild("Second");
    w.Frames(2);
    ASSERT_EQ(second.transform().anchoredPosition(), inPlace);
    c.apply(grid, first, second);
    w.Frames(1);
    EXPECT_EQ(second.transform().anchoredPosition(), c.secondAt);
    content.Destroy();
    w.Frames(1);
  }
}

TEST_F(UiFixture, AClickHandlerMayDestroyItsDialogAndLockOtherButtons) {
  auto& dialog = canvas->CreateChild("Dialog");
  auto& ok = MakeButton(dialog, "OK", {0, 0, 100, 100});
  auto& other = MakeButton(*canvas, "Other", {200, 0, 100, 100});
  ok.onClick.AddListener([&] {
    other.SetInteractable(false);
    dialog.Destroy();
  });
  EXPECT_TRUE(w.Click("Canvas/Dialog/OK"));
  EXPECT_EQ(w.Find("Canvas/Dialog"), nullptr);
  EXPECT_FALSE(w.Click("Canvas/Other"));
}

// The driver slides and types through the pointer, so it reaches only what a player can.
TEST_F(UiFixture, SlidersAndInputFieldsKeepTheirRules) {
  auto& volume = canvas->CreateChild("Volume");
  volume.AddComponent<pf::Image>();
  auto& slider = volume.AddComponent<pf::Slider>();
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  EXPECT_TRUE(w.Slide("Canvas/Volume", 0.25f));
  EXPECT_TRUE(w.Slide("Canvas/Volume", 3.f));
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.f}));
  auto& name = canvas->CreateChild("Name");
  name.transform().SetAnchoredPosition({0, -300});
  name.AddComponent<pf::Image>();
  auto& field = name.AddComponent<pf::InputField>();
  field.characterLimit = 3;
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  EXPECT_TRUE(w.Type("Canvas/Name", "가나다라"));
  EXPECT_TRUE(w.Type("Canvas/Name", "마바"));
  EXPECT_EQ(field.text(), "마바") << "typing replaces what the field held";
  EXPECT_EQ(ended, (std::vector<std::string>{"가나다", "마바"}));

  // Covered by a later full-screen image, neither takes the pointer.
  auto& cover = canvas->CreateChild("Cover");
  cover.transform().StretchToParent();
  cover.AddComponent<pf::Image>();
  EXPECT_FALSE(w.Slide("Canvas/Volume", 0.5f));
  EXPECT_FALSE(w.Type("Canvas/Name", "x"));
  EXPECT_EQ(slider.value(), 1.f);
  EXPECT_EQ(field.text(), "마바");
}

TEST(TextHelpers, Utf16CountsAndPrefixes) {
  EXPECT_EQ(pf::ui::Utf16Length("a가😀"), 4u);
  EXPECT_EQ(pf::ui::Utf16Prefix("a😀b", 2), "a");
  EXPECT_EQ(pf::ui::Utf16Prefix("a😀b", 3), "a😀");
  EXPECT_EQ(pf::Text::StripTags("<color=#FF0000> x </color><b>y</b>"), " x y");
  EXPECT_EQ(pf::Text::StripTags("a < b"), "a < b");
}

struct Money : pf::Component {
  int gold = 0;
  std::string text;
  int runs = 0;
  void Start() override {
    pf::ObserveEveryValueChanged<int>(
        *this, [this] { return gold; },
        [this](const int& g) {
          ++runs;
          text = std::to_string(g);
        });
  }
};

TEST(Observers, FirstCheckAtOnceThenOncePerFrameUntilTheOwnerGoes) {
  HeadlessWorld w;
  w.NewScene("Test");
  auto& o = w.scenes().GetActiveScene().Create("Money");
  auto& money = o.AddComponent<Money>();
  money.gold = 5;
  w.Frames(1);
  EXPECT_EQ(money.text, "5");
  EXPECT_EQ(money.runs, 1);
  money.gold = 6;
  EXPECT_EQ(money.text, "5") << "the text follows at the next frame's check";
  w.Frames(1);
  EXPECT_EQ(money.text, "6");
  w.Frames(3);
  EXPECT_EQ(money.runs, 2);
  o.Destroy();
  w.Frames(2);
  EXPECT_EQ(w.engine().observers().Count(), 0u);
}

}  // namespace
