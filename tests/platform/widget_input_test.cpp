// Sliders, scroll views and input fields driven by the engine's pointer, wheel and keys, as a
// window back end feeds them.
#include <gtest/gtest.h>

#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::PointerEvent;
using pf::Vec2;
using pf::testing::HeadlessWorld;

struct WidgetInput : ::testing::Test {
  HeadlessWorld w;
  pf::GameObject* canvas = nullptr;
  void SetUp() override {
    w.NewScene("Test");
    canvas = &w.CreateCanvas();
  }
  pf::Input& input() { return w.engine().input(); }
  // One pointer event, then the frame that takes it.
  void Send(PointerEvent::Kind kind, Vec2 p) {
    input().QueuePointer({kind, p});
    w.Frames(1);
  }
  void Down(Vec2 p) { Send(PointerEvent::Kind::Down, p); }
  void Move(Vec2 p) { Send(PointerEvent::Kind::Move, p); }
  void Up(Vec2 p) { Send(PointerEvent::Kind::Up, p); }
  void Keys(const std::string& utf8) {
    input().QueueText(utf8);
    w.Frames(1);
  }
  // A widget with a graphic, so the hit test finds it; lower-left corner at (r.x, r.y).
  pf::GameObject& Widget(pf::GameObject& parent, const char* name, pf::Rect r) {
    auto& o = parent.CreateChild(name);
    auto& t = o.transform();
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.sizeDelta = {r.w, r.h};
    t.SetAnchoredPosition({r.x, r.y});
    o.AddComponent<pf::Image>();
    return o;
  }
};

TEST_F(WidgetInput, ASliderFollowsTheDragAcrossItsWidthAndStopsAtItsEnds) {
  auto& slider = Widget(*canvas, "Volume", {100, 100, 400, 50}).AddComponent<pf::Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Down({200, 125});  // a quarter of the way
  Move({400, 125});
  Move({900, 125});  // past the right end
  Up({900, 125});
  Move({100, 125});  // no longer held
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.f}));

  slider.wholeNumbers = true;
  Down({100 + 400 * 0.33f, 125});
  EXPECT_EQ(slider.value(), 3.f);
  Up({100 + 400 * 0.33f, 125});

  slider.interactable = false;
  Down({100, 125});
  EXPECT_EQ(slider.value(), 3.f) << "a locked slider ignores the pointer";
}

// A tap's press and lift in one frame: the lift asks the screen again when the press ran game
// code, so a button its press moved away (the tree unchanged) takes no click.
TEST_F(WidgetInput, ATapsLiftSeesWhatItsPressChanged) {
  auto& button = Widget(*canvas, "Go", {100, 100, 200, 80});
  auto& press = button.AddComponent<pf::Button>();
  int clicks = 0;
  press.onClick.AddListener([&] { ++clicks; });
  auto& events = button.AddComponent<pf::PointerEvents>();
  const struct {
    const char* what;
    bool movesAway;
    int clicks;
  } cases[] = {{"a quiet press", false, 1}, {"a press that moves the button", true, 0}};
  for (const auto& c : cases) {
    clicks = 0;
    button.transform().SetAnchoredPosition({100, 100});
    if (c.movesAway) events.onPointerDown.AddListener([&](const pf::PointerEventData&) {
      button.transform().SetAnchoredPosition({600, 600});
    });
    input().QueuePointer({PointerEvent::Kind::Down, {150, 140}});
    input().QueuePointer({PointerEvent::Kind::Up, {150, 140}});
    w.Frames(1);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(WidgetInput, AScrollViewMovesWithTheWheelAndTheDragButStaysInRange) {
  auto& view = Widget(*canvas, "List", {0, 0, 600, 400});
  auto& content = view.CreateChild("Content");
  content.transform().anchorMin = content.transform().anchorMax = content.transform().pivot = {0, 1};
  content.transform().sizeDelta = {600, 1400};
  content.transform().SetAnchoredPosition({0, 0});
  auto& item = Widget(content, "Item", {0, 1200, 600, 100});  // inside the view
  int itemClicks = 0;
  item.AddComponent<pf::Button>().onClick.AddListener([&] { ++itemClicks; });
  auto& scroll = view.AddComponent<pf::ScrollRect>();
  scroll.content = &content;
  auto contentY = [&] { return content.transform().anchoredPosition().y; };

  w.Wheel({300, 200}, -1);  // roll down: the content moves up by one step
  EXPECT_FLOAT_EQ(contentY(), pf::PointerDriver::kWheelStep);
  w.Wheel({300, 200}, 1);
  EXPECT_FLOAT_EQ(contentY(), 0);
  w.Wheel({300, 200}, 3);
  EXPECT_FLOAT_EQ(contentY(), 0) << "never above the top";

  // A tap on an item that wobbles inside the drag threshold clicks it and leaves the list.
  Vec2 onItem{300, item.transform().WorldRect().y + 50};
  w.Drag(onItem, {onItem + Vec2{0, 4}});
  EXPECT_FLOAT_EQ(contentY(), 0);
  EXPECT_EQ(itemClicks, 1);
  // A drag that starts on an item still scrolls the list, by all it travelled, and clicks nothing.
  w.Drag(onItem, {onItem + Vec2{0, 4}, onItem + Vec2{0, 250}});
  EXPECT_FLOAT_EQ(contentY(), 250);
  EXPECT_EQ(itemClicks, 1);
  w.Wheel({300, 200}, -100);
  EXPECT_FLOAT_EQ(contentY(), 1000) << "never below the bottom";
  w.Wheel({900, 900}, 1);
  EXPECT_FLOAT_EQ(contentY(), 1000) << "the wheel outside the view does nothing";
}

struct FieldInput : WidgetInput {
  pf::InputField* field = nullptr;
  std::vector<std::string> ended;
  void SetUp() override {
    WidgetInput::SetUp();
    auto& o = Widget(*canvas, "Name", {100, 100, 500, 80});
    field = &o.AddComponent<pf::InputField>();
    auto& label = o.CreateChild("Text").AddComponent<pf::Text>();
    field->textComponent = &label;
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    Widget(*canvas, "Elsewhere", {100, 600, 100, 100});
  }
};

TEST_F(FieldInput, TypingGoesToTheTappedFieldAndBackspaceTakesWholeCharacters) {
  Keys("x");
  EXPECT_EQ(field->text(), "") << "no field has focus yet";
  w.Tap({200, 140});
  // Keys of one frame apply in the order they came.
  input().QueueText("하늘");
  input().QueueText("a");
  input().QueueBackspace();
  input().QueueBackspace();
  w.Frames(1);
  EXPECT_EQ(field->text(), "하");
  EXPECT_EQ(field->textComponent->text(), "하");
  field->characterLimit = 3;
  Keys("😀bc");
  EXPECT_EQ(field->text(), "하😀") << "the limit counts UTF-16 units and never splits a pair";
  input().QueueBackspace();
  w.Frames(1);
  EXPECT_EQ(field->text(), "하");
  EXPECT_TRUE(ended.empty());
}

TEST_F(FieldInput, TheEditEndsOnEnterOrOnATapElsewhereAndLockedFieldsTakeNoFocus) {
  // A tap and keys in one frame: the tap lands first.
  input().QueuePointer({PointerEvent::Kind::Down, {200, 140}});
  input().QueuePointer({PointerEvent::Kind::Up, {200, 140}});
  input().QueueText("ab");
  input().QueueSubmit();
  input().QueueText("c");
  w.Frames(1);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));

  w.Tap({200, 140});
  EXPECT_EQ(w.engine().pointer().focused(), field);
  w.Tap({150, 650});
  EXPECT_EQ(ended, (std::vector<std::string>{"ab", "ab"}));
  EXPECT_EQ(w.engine().pointer().focused(), nullptr);

  field->interactable = false;
  w.Tap({200, 140});
  Keys("z");
  EXPECT_EQ(field->text(), "ab");
}

}  // namespace
