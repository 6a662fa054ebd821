// The room behind the home menu: its tilt, the furniture pictures by kind, and the customizing
// window's stored layout (the player's, else the default the scene gives, else left alone).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Crypto.h"
#include "core/SpriteManager.h"
#include "home/BackgroundSensorScript.h"
#include "home/BtnManager.h"
#include "home/MainCustomizing.h"
#include "home/Option_.h"
#include "home/support/HomeSceneWorld.h"
#include "platform/Resources.h"
#include "server/ServerManager.h"

namespace {

using tavix::test::HomeSceneWorld;

struct Room : ::testing::Test {
  HomeSceneWorld home;

  MainCustomizing& Enter() {
    ServerManager::Instance()->_isCompleteFirstTalk = true;  // no first talk over the home screen
    home.Enter();
    return *MainCustomizing::instance();
  }
  static pf::Vec2 Where(const pf::Ref<pf::GameObject>& object) { return object->transform().anchoredPosition(); }
};

TEST_F(Room, TheFirstRunShowsTheScenesOwnLayoutAndStoresItAsTheDefault) {
  MainCustomizing& room = Enter();
  const pf::Vec2 scenePlace = Where(room.Bed);
  EXPECT_FALSE(room.gameObject().activeSelf());
  EXPECT_FALSE(room.editing());
  EXPECT_EQ(room.rectCanvas->sortingOrder, -1);
  auto stored = MainCustomizing::ObjectTransformClass::Parse(Crypto::GetString("DEFAULT_CUSTOMIZING_BED_DATA", ""));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->RectTransform, scenePlace);
  EXPECT_EQ(Crypto::GetString("CUSTOMIZING_BED_DATA", ""), "");
}

TEST_F(Room, ASavedMoveIsWhereItWasAfterTheSceneLoadsAgain) {
  MainCustomizing& room = Enter();
  room.MakeMode(true);
  EXPECT_EQ(room.rectCanvas->sortingOrder, 1);
  room.Bed->transform().SetAnchoredPosition({111, 222});
  room.Bed->transform().localScale = {1.5f, 1.5f, 1};
  ASSERT_TRUE(home.world.Click("Canvas/Customizing_Popup/Save"));
  EXPECT_FALSE(room.gameObject().activeSelf());

  pf::Ref<MainCustomizing> old(&room);
  MainCustomizing& again = Enter();
  ASSERT_FALSE(old);  // a new window of the new scene
  EXPECT_EQ(Where(again.Bed), (pf::Vec2{111, 222}));
  EXPECT_EQ(again.Bed->transform().localScale, (pf::Vec3{1.5f, 1.5f, 1}));
}

TEST_F(Room, LeavingWithoutSavingUndoesTheMove) {
  MainCustomizing& room = Enter();
  const pf::Vec2 before = Where(room.Table);
  room.MakeMode(true);
  room.Table->transform().SetAnchoredPosition({-5, -5});
  ASSERT_TRUE(home.world.Click("Canvas/Customizing_Popup/Close"));
  EXPECT_EQ(Where(room.Table), before);
  EXPECT_EQ(room.rectCanvas->sortingOrder, -1);
}

TEST_F(Room, ResetShowsTheDefaultWhichASaveThenKeepsAndALeaveDrops) {
  MainCustomizing& room = Enter();
  const pf::Vec2 scenePlace = Where(room.Door);
  room.MakeMode(true);
  room.Door->transform().SetAnchoredPosition({300, 300});
  room.SaveData(false);

  // Reset, then leave: the player's former layout comes back.
  room.MakeMode(true);
  ASSERT_TRUE(home.world.Click("Canvas/Customizing_Popup/Reset"));
  EXPECT_EQ(Where(room.Door), scenePlace);
  room.MakeMode(false);
  EXPECT_EQ(Where(room.Door), (pf::Vec2{300, 300}));

  // Reset, then save: the default becomes the player's layout.
  room.MakeMode(true);
  room.ResetData();
  room.SaveData(false);
  EXPECT_EQ(Where(room.Door), scenePlace);
  EXPECT_EQ(Crypto::GetString("CUSTOMIZING_DOOR_DATA", ""), Crypto::GetString("DEFAULT_CUSTOMIZING_DOOR_DATA", ""));
}

TEST_F(Room, AStoredLayoutThatDoesNotReadCountsAsNone) {
  const char* const broken[] = {
      "not a layout",
      "{\"RectTransform\":{\"x\":10,\"y\":",  // cut short
      "{}",
      "[1,2]",
      "{\"RectTransform\":{\"x\":\"ten\",\"y\":0},\"Scale\":{\"x\":1,\"y\":1,\"z\":1}}",
      "{\"RectTransform\":{\"x\":10,\"y\":0}}",
      "   ",
  };
  for (const char* text : broken) {
    // The player's layout is unreadable: the default (the scene's layout) applies.
    Crypto::SetString("CUSTOMIZING_CABINET_DATA", text);
    MainCustomizing& room = Enter();
    auto fallback =
        MainCustomizing::ObjectTransformClass::Parse(Crypto::GetString("DEFAULT_CUSTOMIZING_CABINET_DATA", ""));
    ASSERT_TRUE(fallback) << text;
    EXPECT_EQ(Where(room.Cabinet), fallback->RectTransform) << text;
    EXPECT_FALSE(MainCustomizing::ObjectTransformClass::Parse(text)) << text;
    // Moved in the edit mode and left: the default comes back, not the place it was moved to.
    room.MakeMode(true);
    room.Cabinet->transform().SetAnchoredPosition({-5, -5});
    room.MakeMode(false);
    EXPECT_EQ(Where(room.Cabinet), fallback->RectTransform) << text;
  }
}

TEST_F(Room, TheRecordReadsTheMembersItKnowsAndIgnoresOthers) {
  auto read = MainCustomizing::ObjectTransformClass::Parse(
      R"({"RectTransform":{"x":1.5,"y":-2,"magnitude":3},"Scale":{"x":2,"y":3,"z":1,"normalized":{}},"extra":0})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->RectTransform, (pf::Vec2{1.5f, -2}));
  EXPECT_EQ(read->Scale, (pf::Vec3{2, 3, 1}));
  auto back = MainCustomizing::ObjectTransformClass::Parse(read->ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->RectTransform, read->RectTransform);
  EXPECT_EQ(back->Scale, read->Scale);
}

TEST_F(Room, TheSettingsOpenTheEditModeAndCloseThemselves) {
  MainCustomizing& room = Enter();
  Option_* settings = home.world.resources().Instantiate<Option_>(Option_::kPath, *BtnManager::instance()->Menu);
  ASSERT_TRUE(settings);
  settings->transform().SetAsLastSibling();
  home.world.Frames(1);
  ASSERT_TRUE(home.world.Click(settings->customizingMode->gameObject().Path()));
  home.world.Frames(1);
  EXPECT_TRUE(room.editing());
  EXPECT_TRUE(room.gameObject().activeSelf());
  EXPECT_EQ(room.rectCanvas->sortingOrder, 1);
  EXPECT_EQ(BtnManager::instance()->Menu->Child("Option"), nullptr);
}

TEST_F(Room, TheTiltSlidesTheRoomAndStopsAtTheEdges) {
  Enter();
  BackgroundSensorScript& sensor = *BackgroundSensorScript::instance();
  pf::Transform& t = sensor.transform();
  // One step: a × t × −0.075 × speed.
  sensor.TiltStep(1, 0.02);
  EXPECT_FLOAT_EQ(t.localPosition.x, -0.003f);
  t.localPosition = {0, 40, 7};
  sensor.TiltStep(0, 0.02);
  EXPECT_EQ(t.localPosition, (pf::Vec3{0, 0.5f, 0}));

  // Tilted long to one side, then the other, through the frames.
  home.world.engine().input().SetAcceleration({-20000, 0, 0});
  home.world.Advance(2);
  EXPECT_EQ(t.localPosition, (pf::Vec3{360, 0, 0}));
  home.world.engine().input().SetAcceleration({20000, 0, 0});
  home.world.Advance(2);
  EXPECT_EQ(t.localPosition, (pf::Vec3{-360, 0, 0}));
  home.world.engine().input().SetAcceleration({});
}

TEST_F(Room, FurnitureShowsInTheImageItsKindSelects) {
  Enter();
  auto atlas = std::make_shared<pf::SpriteAtlas>("Furniture_Atlas");
  atlas->Add({"bed_3", 64, 64});
  atlas->Add({"paper_2", 64, 64});
  SpriteManager::instance()->Furniture_Atlas = atlas;
  BackgroundSensorScript& room = *BackgroundSensorScript::instance();
  const struct {
    const char* kind;
    pf::Ref<pf::Image> BackgroundSensorScript::*image;
  } kinds[] = {{"WALLPAPER", &BackgroundSensorScript::BG},
               {"CARPET", &BackgroundSensorScript::Carpet},
               {"BED", &BackgroundSensorScript::Bed},
               {"DOOR", &BackgroundSensorScript::Door},
               {"CABINET", &BackgroundSensorScript::Cabinet},
               {"FLOWERPOT", &BackgroundSensorScript::Flowerpot},
               {"FIREPLACE", &BackgroundSensorScript::Fireplace},
               {"CHANDELIER", &BackgroundSensorScript::Chandelier},
               {"TABLE", &BackgroundSensorScript::Table},
               {"HANGER", &BackgroundSensorScript::Hanger}};
  for (const auto& kind : kinds) {
    EXPECT_EQ(room.ImageFor(kind.kind), (room.*kind.image).Get()) << kind.kind;
    // The scene start puts furniture on through the room it finds.
    BackgroundSensorScript::instance()->FurnitureSetting(kind.kind, "bed_3");
    ASSERT_TRUE((room.*kind.image)->sprite) << kind.kind;
    EXPECT_EQ((room.*kind.image)->sprite->name, "bed_3") << kind.kind;
  }
  room.FurnitureSetting("WALLPAPER", "paper_2");
  EXPECT_EQ(room.BG->sprite->name, "paper_2");
  for (const char* other : {"BOOK", "wallpaper", "", "WEAPON"}) {
    room.FurnitureSetting(other, "paper_2");
    EXPECT_EQ(room.Book->sprite, nullptr) << other;
    EXPECT_EQ(room.Bed->sprite->name, "bed_3") << other;
  }
}

}  // namespace
