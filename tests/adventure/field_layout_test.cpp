// The field's button layout: the presets, saving them for the field's buttons and the next
// adventure, closing without saving, and stored layouts that cannot be used.
#include <gtest/gtest.h>

#include "adventure/AdventureCustomizing.h"
#include "core/Crypto.h"
#include "adventure/support/FieldWorld.h"

namespace {

using tavix::test::FieldWorld;

// Position and scale are kept together because a preset sets both, and a stored layout has to
// bring both back.
struct Placed {
  pf::Vec2 at;
  pf::Vec3 scale;
};
// Copies the values, so a Placed taken before a change still tells where the button was.
Placed Of(const pf::Ref<pf::GameObject>& o) { return {o->transform().anchoredPosition(), o->transform().localScale}; }

// Reaches the editor through its window object, which need not be open. Tests can therefore call
// presets and SaveData without going through the menu.
AdventureCustomizing& Editor(FieldWorld& w) {
  return *w.field().menuKeySettingObject->GetComponent<AdventureCustomizing>();
}

TEST(FieldLayout, ALeftPresetSavedMovesTheFieldsButtonsNowAndNextTime) {
  FieldWorld w;
  CustomizingBtn& buttons = *w.field().customizingBtn;
  w.field().OpenCustomizingKeySetting();
  w.Frames(1);
  EXPECT_FALSE(w.field().TouchManager->activeSelf()) << "the stick steps aside for the editor";
  ASSERT_TRUE(w.Click(w.field().menuKeySettingObject->Path() + "/Panel/Left"));
  ASSERT_TRUE(w.Click(w.field().menuKeySettingObject->Path() + "/Panel/OK"));
  w.Frames(1);
  EXPECT_FALSE(w.field().menuKeySettingObject->activeSelf());
  EXPECT_TRUE(w.field().TouchManager->activeSelf());
  // The first pass checks the running field; EnterField at its end begins the next adventure, so
  // the second pass sees what was stored. The buttons are fetched anew there, since the earlier
  // reference belongs to the previous field.
  for (int adventure = 0; adventure < 2; ++adventure) {
    SCOPED_TRACE(adventure == 0 ? "this adventure" : "the next one");
    CustomizingBtn& b = adventure == 0 ? buttons : *w.field().customizingBtn;
    EXPECT_EQ(Of(b.CampGameObject).at, (pf::Vec2{-10, 280}));
    EXPECT_EQ(Of(b.CampGameObject).scale, (pf::Vec3{0.6f, 0.6f, 0}));
    EXPECT_EQ(Of(b.ItemBtnGameObject).at, (pf::Vec2{-170, 375}));
    w.EnterField(10);
  }
}

TEST(FieldLayout, ThePresetsMoveOnlyTheEditorsCopies) {
  FieldWorld w;
  const Placed fieldCamp = Of(w.field().customizingBtn->CampGameObject);
  AdventureCustomizing& editor = Editor(w);
  struct Case {
    void (AdventureCustomizing::*preset)();
    Placed item, camp;
  };
  // Left and right mirror each other: x is -170 and 170 for the item button, -10 and 10 for the
  // camp button, at equal heights. The small presets write a z scale of 0, the middle one full
  // size.
  const Case cases[] = {
      {&AdventureCustomizing::SetLeftMode, {{-170, 375}, {0.6f, 0.6f, 0}}, {{-10, 280}, {0.6f, 0.6f, 0}}},
      {&AdventureCustomizing::SetMiddleMode, {{70, 86}, {1, 1, 1}}, {{250, 86}, {1, 1, 1}}},
      {&AdventureCustomizing::SetRightMode, {{170, 375}, {0.6f, 0.6f, 0}}, {{10, 280}, {0.6f, 0.6f, 0}}},
  };
  // The presets run one after another on the same editor, so each has to set position and scale in
  // full. If the middle one left the scale alone, 0.6 would remain from the left one.
  for (const Case& c : cases) {
    (editor.*c.preset)();
    EXPECT_EQ(Of(editor.CustomizingItemObject).at, c.item.at);
    EXPECT_EQ(Of(editor.CustomizingItemObject).scale, c.item.scale);
    EXPECT_EQ(Of(editor.CustomizingCampObject).at, c.camp.at);
    EXPECT_EQ(Of(editor.CustomizingCampObject).scale, c.camp.scale);
  }
  EXPECT_EQ(Of(w.field().customizingBtn->CampGameObject).at, fieldCamp.at);
  editor.Close();
  EXPECT_EQ(Of(w.field().customizingBtn->CampGameObject).at, fieldCamp.at) << "nothing saved: the scene's place";
  EXPECT_FALSE(w.field().menuKeySettingObject->activeSelf());
  // The fallback comes back, so closing wrote no entry at all, not even one holding the default
  // place.
  EXPECT_EQ(Crypto::GetString("CUSTOMIZING_CAMP_DATA", "none"), "none");
}

TEST(FieldLayout, TheStoredTextIsTheButtonsPlaceAndScale) {
  FieldWorld w;
  AdventureCustomizing& editor = Editor(w);
  editor.SetRightMode();
  editor.SaveData();
  auto camp = ObjectTransformClass::FromJson(Crypto::GetString("CUSTOMIZING_CAMP_DATA", ""));
  ASSERT_TRUE(camp);
  EXPECT_EQ(camp->RectTransform, (pf::Vec2{10, 280}));
  EXPECT_EQ(camp->Scale, (pf::Vec3{0.6f, 0.6f, 0}));
  // Members a writer adds beside them are ignored.
  auto extra = ObjectTransformClass::FromJson(
      R"({"RectTransform":{"x":5,"y":6,"magnitude":7.8},"Scale":{"x":1,"y":1,"z":1,"normalized":{}}})");
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->RectTransform, (pf::Vec2{5, 6}));
}

TEST(FieldLayout, AStoredLayoutThatCannotBeUsedReadsAsTheDefault) {
  // The texts fail in turn by syntax, shape, a missing member, a number given as text, and range.
  // An x scale of 0 or below is refused, although the presets themselves store 0 for z, so a
  // stricter test on z would reject good layouts.
  const char* broken[] = {
      "not json",
      "[]",
      "{}",
      R"({"RectTransform":{"x":1,"y":2}})",
      R"({"RectTransform":{"x":"1","y":2},"Scale":{"x":1,"y":1,"z":1}})",
      R"({"RectTransform":{"x":1e30,"y":2},"Scale":{"x":1,"y":1,"z":1}})",
      R"({"RectTransform":{"x":1,"y":2},"Scale":{"x":0,"y":1,"z":1}})",
      R"({"RectTransform":{"x":1,"y":2},"Scale":{"x":-1,"y":1,"z":1}})",
      R"({"RectTransform":{"x":1,"y":2},"Scale":{"x":1,"y":1e9,"z":1}})",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    FieldWorld w;
    const Placed scene = Of(w.field().customizingBtn->CampGameObject);
    // The text has to be stored before the field is entered again, because the buttons take their
    // places on entry. The scene's own place was noted above for comparison.
    Crypto::SetString("CUSTOMIZING_CAMP_DATA", text);
    w.EnterField(10);
    const Placed now = Of(w.field().customizingBtn->CampGameObject);
    EXPECT_EQ(now.at, scene.at);
    EXPECT_EQ(now.scale, scene.scale);
    w.field().OpenCustomizingKeySetting();
    w.Frames(1);
    EXPECT_EQ(Of(Editor(w).CustomizingCampObject).at, scene.at) << "the editor's copy too";
  }
}

}  // namespace
