// Sliders, scroll views and input fields driven by pointer and keys, with no window.
#include <gtest/gtest.h>

#include "platform/sdl/WidgetDriver.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::Vec2;
using pf::testing::HeadlessWorld;

struct DriverFixture : ::testing::Test {
  HeadlessWorld w;
  pf::GameObject* canvas = nullptr;
  pf::sdl::WidgetDriver driver;
  void SetUp() override {
    w.NewScene("Test");
    canvas = &w.CreateCanvas();
  }
  // A widget with a graphic, so the hit test finds it; lower-left corner at `at`.
  pf::GameObject& Widget(pf::GameObject& parent, const char* name, pf::Rect r) {
    auto& o = parent.CreateChild(name);
    auto& t = o.transform();
    // With both anchors and the pivot on the parent's lower-left corner, sizeDelta is the plain
    // size and the position a plain offset, so the tests can work out pointer coordinates from
    // `r`.
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.sizeDelta = {r.w, r.h};
    t.SetAnchoredPosition({r.x, r.y});
    o.AddComponent<pf::Image>();
    return o;
  }
};

TEST_F(DriverFixture, ASliderFollowsTheDragAcrossItsWidthAndStopsAtItsEnds) {
  auto& slider = Widget(*canvas, "Volume", {100, 100, 400, 50}).AddComponent<pf::Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  driver.PointerDown({200, 125});  // a quarter of the way
  driver.PointerMove({400, 125});
  driver.PointerMove({900, 125});  // past the right end
  driver.PointerUp({900, 125});
  driver.PointerMove({100, 125});  // no longer held
  // The press itself sets a value: (200 - 100) / 400 of the range 0 to 10 is 2.5. x = 400 gives
  // 7.5 and x = 900 is held at 10. Exactly three entries also show that neither the release nor
  // the later move reports anything.
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.f}));

  slider.wholeNumbers = true;
  // 0.33 of the width would be 3.3; with whole numbers the slider lands on 3.
  driver.PointerDown({100 + 400 * 0.33f, 125});
  EXPECT_EQ(slider.value(), 3.f);
  driver.PointerUp({100 + 400 * 0.33f, 125});

  slider.interactable = false;
  // The left end would give 0 if the press counted, so an unchanged 3 proves it was ignored.
  driver.PointerDown({100, 125});
  EXPECT_EQ(slider.value(), 3.f) << "a locked slider ignores the pointer";
}

TEST_F(DriverFixture, AScrollViewMovesWithTheWheelAndTheDragButStaysInRange) {
  auto& view = Widget(*canvas, "List", {0, 0, 600, 400});
  auto& content = view.CreateChild("Content");
  // Hung from the view's top-left corner, the content shows its top at y = 0, and a growing y
  // moves it up. With 1400 of content in a view 400 high, y can run from 0 to 1000.
  content.transform().anchorMin = content.transform().anchorMax = content.transform().pivot = {0, 1};
  content.transform().sizeDelta = {600, 1400};
  content.transform().SetAnchoredPosition({0, 0});
  auto& item = Widget(content, "Item", {0, 1200, 600, 100});  // inside the view
  auto& scroll = view.AddComponent<pf::ScrollRect>();
  scroll.content = &content;

  driver.Wheel({300, 200}, -1);  // roll down: the content moves up by one step
  EXPECT_FLOAT_EQ(content.transform().anchoredPosition().y, pf::sdl::WidgetDriver::kWheelStep);
  driver.Wheel({300, 200}, 1);
  EXPECT_FLOAT_EQ(content.transform().anchoredPosition().y, 0);
  driver.Wheel({300, 200}, 3);
  EXPECT_FLOAT_EQ(content.transform().anchoredPosition().y, 0) << "never above the top";

  // A drag that starts on an item inside still scrolls the list.
  Vec2 onItem{300, item.transform().WorldRect().y + 50};
  driver.PointerDown(onItem);
  // The pointer leaves the view here: the item lies at 200 to 300, so the drag runs from 250 to
  // 500, past the top edge at 400, and still scrolls by the full 250.
  driver.PointerMove(onItem + Vec2{0, 250});
  driver.PointerUp(onItem + Vec2{0, 250});
  EXPECT_FLOAT_EQ(content.transform().anchoredPosition().y, 250);
  driver.Wheel({300, 200}, -100);
  EXPECT_FLOAT_EQ(content.transform().anchoredPosition().y, 1000) << "never below the bottom";
  // Rolling up from the bottom would move the content if the view took it, so staying at 1000
  // really tests the hit area.
  driver.Wheel({900, 900}, 1);
  EXPECT_FLOAT_EQ(content.transform().anchoredPosition().y, 1000) << "the wheel outside the view does nothing";
}

struct FieldFixture : DriverFixture {
  pf::InputField* field = nullptr;
  std::vector<std::string> ended;
  void SetUp() override {
    DriverFixture::SetUp();
    auto& o = Widget(*canvas, "Name", {100, 100, 500, 80});
    field = &o.AddComponent<pf::InputField>();
    auto& label = o.CreateChild("Text").AddComponent<pf::Text>();
    field->textComponent = &label;
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    // A second widget away from the field, so that a click can land on something else and take the
    // focus away.
    Widget(*canvas, "Elsewhere", {100, 600, 100, 100});
  }
};

TEST_F(FieldFixture, TypingGoesToTheClickedFieldAndBackspaceTakesWholeCharacters) {
  driver.Type("x");
  EXPECT_EQ(field->text(), "") << "no field has focus yet";
  driver.PointerDown({200, 140});
  driver.PointerUp({200, 140});
  driver.Type("하늘");
  driver.Type("a");
  driver.Backspace();
  driver.Backspace();
  // Two steps back remove "a" and then the whole "늘", which is three bytes in UTF-8.
  EXPECT_EQ(field->text(), "하");
  EXPECT_EQ(field->textComponent->text(), "하");
  field->characterLimit = 3;
  driver.Type("😀bc");
  // "하" is one unit and the emoji two, which fills the limit of 3, so "bc" is dropped.
  EXPECT_EQ(field->text(), "하😀") << "the limit counts UTF-16 units and never splits a pair";
  driver.Backspace();
  EXPECT_EQ(field->text(), "하");
  // The field has kept its focus throughout, so no edit has ended.
  EXPECT_TRUE(ended.empty());
}

TEST_F(FieldFixture, TheEditEndsOnEnterOrOnAClickElsewhereAndLockedFieldsTakeNoFocus) {
  driver.PointerDown({200, 140});
  driver.Type("ab");
  driver.Submit();
  driver.Type("c");
  // Submit also drops the focus, so the "c" typed after it reaches no field.
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));

  driver.PointerDown({200, 140});
  driver.PointerDown({150, 650});
  // The second edit typed nothing, yet losing the focus still reports the text once more. The
  // press alone moves the focus; no release is sent.
  EXPECT_EQ(ended, (std::vector<std::string>{"ab", "ab"}));
  EXPECT_EQ(driver.focused(), nullptr);

  field->interactable = false;
  driver.PointerDown({200, 140});
  driver.Type("z");
  EXPECT_EQ(field->text(), "ab");
}

}  // namespace
