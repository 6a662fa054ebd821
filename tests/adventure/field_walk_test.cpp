// The sister's walk on the field: the facing table, standing still, walls, zones, speed, the
// top panel and the emergency escape.
#include <gtest/gtest.h>

#include "adventure/PlayerControllerScript.h"
#include "core/CommonPopupScript.h"
#include "core/DataManager.h"
#include "platform/Engine.h"
#include "platform/InputDevice.h"
#include "platform/Physics2D.h"
#include "platform/Skeleton.h"
#include "adventure/support/FieldWorld.h"

namespace {

using tavix::test::FieldWorld;

// Calls FacingOf directly, with no field. A facing needs the other axis to stay within 0.7, so
// (0.8, 0.6) is RIGHT, while (0.7071, 0.7071) is over on both axes and gives the empty string. The
// rows near 0.7 pin which side of the limit belongs to a facing; changing a comparison between
// strict and inclusive breaks one of them.
TEST(FieldFacing, TheTableAndItsBoundaries) {
  struct Case {
    pf::Vec3 v;
    std::string_view facing;
  };
  const Case cases[] = {
      {{0, 1, 0}, "TOP"},          {{0, -1, 0}, "BOTTOM"},      {{-1, 0, 0}, "LEFT"},
      {{1, 0, 0}, "RIGHT"},        {{0.6f, 0.8f, 0}, "TOP"},    {{0.8f, 0.6f, 0}, "RIGHT"},
      {{0.7071f, 0.7071f, 0}, ""}, {{-0.7071f, -0.7071f, 0}, ""},
      // Up takes |x| = 0.7 itself, down and the sides do not.
      {{0.7f, 0.7f, 0}, "TOP"},    {{-0.7f, 0.71f, 0}, "TOP"},  {{0.7f, -0.71f, 0}, ""},
      {{-0.69f, -0.72f, 0}, "BOTTOM"}, {{0.71f, 0.699f, 0}, "RIGHT"}, {{-0.72f, -0.7f, 0}, ""},
      {{0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y);
    EXPECT_EQ(PlayerControllerScript::FacingOf(c.v), c.facing);
  }
}

TEST(FieldWalk, EachDirectionPlaysItsWalkAndReleasingStands) {
  FieldWorld w;
  PlayerControllerScript& sister = *w.field().player;
  struct Case {
    pf::Vec2 stick;
    const char* facing;
    const char* walk;
    float scaleX;
    const char* idle;
  };
  // Both sides share walk_side and idle_side; the sign of the x scale turns the picture, so RIGHT
  // expects -1 where LEFT expects 1.
  const Case cases[] = {
      {{0, 1}, "TOP", "walk_back", 1, "idle_back"},
      {{0, -1}, "BOTTOM", "walk_front", 1, "idle_front"},
      {{-1, 0}, "LEFT", "walk_side", 1, "idle_side"},
      {{1, 0}, "RIGHT", "walk_side", -1, "idle_side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    // The stick keeps its value until it is written again, so the 0.1 s that follow are one steady
    // push.
    w.stick.value = c.stick;
    w.Advance(0.1);
    EXPECT_EQ(sister.LastAnimationRotation, c.facing);
    EXPECT_EQ(sister.playerAnimation->CurrentAnimationName(0), c.walk);
    EXPECT_FLOAT_EQ(sister.transform().localScale.x, c.scaleX);
    EXPECT_TRUE(w.field()._isWork);
    // Walking must leave the position free and lock just the rotation; standing locks everything,
    // so the body cannot be moved while she is idle.
    EXPECT_EQ(sister._playerRb->constraints, pf::Rigidbody2D::FreezeRotation);
    w.stick.value = {};
    w.Advance(0.1);
    EXPECT_EQ(sister.playerAnimation->CurrentAnimationName(0), c.idle);
    EXPECT_FALSE(w.field()._isWork);
    EXPECT_EQ(sister._playerRb->constraints, pf::Rigidbody2D::FreezeAll);
  }
  // A diagonal keeps the facing before it.
  w.stick.value = {-1, 0};
  w.Advance(0.1);
  // Normalised, (1, 1) is about (0.7071, 0.7071), which has no facing in the table. She still
  // walks, so the LEFT from the push before has to survive along with its animation.
  w.stick.value = {1, 1};
  w.Advance(0.1);
  EXPECT_EQ(sister.LastAnimationRotation, "LEFT");
  EXPECT_EQ(sister.playerAnimation->CurrentAnimationName(0), "walk_side");
}

// Without an injected device: a drag that starts on the field's stick walks her its way, and
// letting go stands her still.
TEST(FieldWalk, ADragOnTheFieldsStickWalksHer) {
  FieldWorld w;
  // Taking the injected device away lets the drag below reach the field's own stick; otherwise the
  // fake stick would answer for it.
  pf::Engine::Current().moveInput().Inject(nullptr);
  PlayerControllerScript& sister = *w.field().player;
  const pf::Rect area = w.field().TouchManager->transform().WorldRect();
  const pf::Vec2 middle{area.x + area.w / 2, area.y + area.h / 2};
  const float x0 = sister.transform().localPosition.x;
  // The same point 30 times, 100 to the right of the middle, holds the stick over instead of
  // flicking it.
  w.Drag(middle, std::vector<pf::Vec2>(30, pf::Vec2{middle.x + 100, middle.y}));
  EXPECT_GT(sister.transform().localPosition.x, x0 + 0.3f);
  EXPECT_EQ(sister.LastAnimationRotation, "RIGHT");
  // The drag has ended by now, and the facing checked above outlives it; what must go is the
  // walking flag.
  w.Advance(0.1);
  EXPECT_FALSE(w.field()._isWork);
}

TEST(FieldWalk, ATinyPushIsNoPushButASmallOneIsAFullStep) {
  FieldWorld w;
  PlayerControllerScript& sister = *w.field().player;
  // A copy taken before any input. The first check compares against it exactly, so even a tiny
  // drift would fail.
  const pf::Vec3 start = sister.transform().localPosition;
  w.stick.value = {0.000005f, 0};  // below the normalising threshold
  w.Advance(0.5);
  EXPECT_EQ(sister.transform().localPosition, start);
  EXPECT_FALSE(w.field()._isWork);
  EXPECT_EQ(sister.playerAnimation->CurrentAnimationName(0), "idle_front") << "no facing yet: the front";
  // Four times the push above and still minute, but over the threshold, so it counts as a
  // direction of length 1. Half a second then covers about 1.0, which is the default speed of 2
  // units a second.
  w.stick.value = {0.00002f, 0};
  w.Advance(0.5);
  EXPECT_NEAR(sister.transform().localPosition.x - start.x, 1.0, 0.1) << "normalised: full speed";
}

TEST(FieldWalk, TheFigureCoversItsSpeedPerSecond) {
  FieldWorld w;
  PlayerControllerScript& sister = *w.field().player;
  // Two speeds, so that a fixed step cannot pass: one second must cover about 2 units and then
  // about 4.
  for (float speed : {2.f, 4.f}) {
    SCOPED_TRACE(speed);
    sister.MoveSpeed = speed;
    const float y = sister.transform().localPosition.y;
    w.Walk({0, 1}, 1.0);
    EXPECT_NEAR(sister.transform().localPosition.y - y, speed, 0.15);
    // Walks back down so that the faster pass starts from about the same height and has the same
    // room above it.
    w.Walk({0, -1}, 1.0);
  }
}

TEST(FieldWalk, WallsStopTheSister) {
  FieldWorld w;
  PlayerControllerScript& sister = *w.field().player;
  // Ten seconds at 2 units a second is up to 20 units, so the wall ends the walk and not the
  // clock. The two bounds belong together: above -8 she has not gone through, below -7 she has
  // really arrived.
  w.Walk({0, -1}, 10);  // into the bottom wall of map13 (its inner edge at y = -8)
  EXPECT_GT(sister.transform().localPosition.y, -8.f);
  EXPECT_LT(sister.transform().localPosition.y, -7.f) << "she walked up to it";
  // She is still against the bottom wall here, so this also needs contact with one wall to leave
  // her free to slide along it.
  w.Walk({1, 0}, 10);  // and to the right-hand wall (inner edge x = 4)
  EXPECT_LT(sister.transform().localPosition.x, 4.f);
  EXPECT_GT(sister.transform().localPosition.x, 3.f);
}

TEST(FieldWalk, EnteringAndLeavingAZoneSignalsOnce) {
  FieldWorld w;
  // The zones are looked up after the map is shown, because the search covers the objects of the
  // field as it stands.
  ASSERT_TRUE(w.field().ShowMap("1"));  // map1 has an event zone at its lower left
  FieldObject* zone = nullptr;
  for (FieldObject* o : pf::FindAll<FieldObject>())
    if (o->data.kind == FieldMap::kCampZone) zone = o;
  ASSERT_TRUE(zone);
  int enters = 0, exits = 0;
  // The listener receives the other collider, and the filter counts the sister alone, so another
  // body touching the zone cannot change the numbers.
  zone->collider->onTriggerEnter.AddListener([&](pf::BoxCollider2D& other) {
    if (other.GetComponent<PlayerControllerScript>()) ++enters;
  });
  zone->collider->onTriggerExit.AddListener([&](pf::BoxCollider2D& other) {
    if (other.GetComponent<PlayerControllerScript>()) ++exits;
  });
  PlayerControllerScript& sister = *w.field().player;
  // From the right of the zone, walking left through it and out again to the right.
  const pf::Vec2 c = zone->data.center;
  // Starts 2.5 to the right of the centre. At about 2 units a second, 1.5 s to the left ends near
  // 0.5 left of the centre, still inside, hence one enter and no exit. Two seconds back to the
  // right end near 3.5, outside again.
  sister.transform().localPosition = {c.x + 2.5f, c.y + 0.25f, 0};
  w.Frames(2);
  w.Walk({-1, 0}, 1.5);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  w.Walk({1, 0}, 2);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

TEST(FieldWalk, TheTopPanelSlidesAwayOnceAboveTheLineAndBackOnceBelowIt) {
  FieldWorld w;
  PlayerControllerScript& sister = *w.field().player;
  pf::Transform& panel = w.field().BattleMapTopPanel->transform();
  sister.transform().localPosition = {-1.5f, -3, 0};
  w.Frames(2);
  EXPECT_FALSE(w.field()._isHideTopPanel);
  w.Walk({0, 1}, 0.5);  // -3 to -2
  EXPECT_TRUE(w.field()._isHideTopPanel);
  // The flag turns as soon as she crosses, but the panel takes time to slide, so its position is
  // read after 1.1 s.
  w.Advance(1.1);
  EXPECT_NEAR(panel.localPosition.y, 380, 0.5);
  w.Walk({0, -1}, 0.5);
  EXPECT_FALSE(w.field()._isHideTopPanel);
  w.Advance(1.1);
  EXPECT_NEAR(panel.localPosition.y, 0, 0.5);
  bool fighting = true;
  // The field asks this callback whether a battle is on. She then crosses the same line that hid
  // the panel before, so the answer is the one thing that keeps it in place.
  w.field().battleBusy = [&] { return fighting; };
  w.Walk({0, 1}, 0.5);
  EXPECT_FALSE(w.field()._isHideTopPanel) << "never during a fight";
}

TEST(FieldWalk, EmergencyEscapePutsHerAtTheZonesEscapePoint) {
  FieldWorld w;
  ASSERT_TRUE(w.field().ShowMap("9"));
  PlayerControllerScript& sister = *w.field().player;
  // Puts her at a chosen place first, so that standing on the escape point afterwards shows a
  // move.
  sister.transform().localPosition = {-3, 5, 0};
  const int day = w.dm->Day;
  // The menu is opened beforehand so that the check on it below proves the escape closes it.
  w.field().OpenMenu();
  w.field().EmergencyEscape();
  w.Frames(1);
  // The first popup found may be an inactive one. The loop prefers a popup that is showing and
  // leaves this one as the fallback.
  CommonPopupScript* ask = pf::FindFirst<CommonPopupScript>();
  for (CommonPopupScript* d : pf::FindAll<CommonPopupScript>())
    if (d->gameObject().activeSelf()) ask = d;
  ASSERT_TRUE(ask);
  ASSERT_TRUE(w.Click(ask->okGameObject->Path()));
  w.Frames(1);
  // FindMap takes the name with its prefix, "map9", while ShowMap and _nowMapType use the bare
  // "9".
  const pf::Vec2 escape = w.field().FindMap("map9")->emergencyEscapePosition;
  EXPECT_NEAR(sister.transform().localPosition.x, escape.x, 0.01);
  EXPECT_NEAR(sister.transform().localPosition.y, escape.y, 0.01);
  EXPECT_EQ(w.field()._nowMapType, "9");
  EXPECT_FALSE(w.field().menuObject->activeSelf());
  // The escape must not cost a day, which is why the day was noted before the menu opened.
  EXPECT_EQ(w.dm->Day, day);
}

}  // namespace
