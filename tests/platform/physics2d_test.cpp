// The 2D world: walls stop a moving body, triggers report entering and leaving once, frozen
// axes stay put, FixedUpdate runs at the fixed rate; and the walking input devices.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/testing/HeadlessWorld.h"

namespace {

using pf::BoxCollider2D;
using pf::Rigidbody2D;

// Drives a body from the fixed step, so its speed is perStep times the step rate: at 50 steps a
// second, {4, 0} asks for 200 units a second. Without a Rigidbody2D on the same object it only
// counts steps.
struct Mover : pf::Component {
  pf::Vec2 perStep;
  int steps = 0;
  void FixedUpdate() override {
    ++steps;
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->MoveBy(perStep);
  }
};

// GoogleTest builds a new fixture for each test, so no body, listener or step count carries over.
// The constructor has to make a scene first, because Box and Body both create their objects in the
// active one.
class Physics2D : public ::testing::Test {
 protected:
  Physics2D() { world.NewScene("S"); }

  // Makes a collider without a Rigidbody2D. The size is the full extent about the position: a wall
  // 40 wide at x 200 covers 180 to 220.
  BoxCollider2D& Box(const char* name, pf::Vec2 at, pf::Vec2 size, bool trigger) {
    pf::GameObject& o = world.scenes().GetActiveScene().Create(name);
    o.transform().localPosition = {at.x, at.y, 0};
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }
  // A 20 x 20 body at `at` moving `perStep` each step.
  Mover& Body(pf::Vec2 at, pf::Vec2 perStep) {
    pf::GameObject& o = world.scenes().GetActiveScene().Create("Body");
    o.transform().localPosition = {at.x, at.y, 0};
    o.AddComponent<Rigidbody2D>();
    // The half extent of 10 enters the contact positions below: a body touches something once its
    // centre is within 10 of that side.
    o.AddComponent<BoxCollider2D>().size = {20, 20};
    auto& m = o.AddComponent<Mover>();
    m.perStep = perStep;
    return m;
  }

  pf::testing::HeadlessWorld world;
};

TEST_F(Physics2D, FixedStepsFollowTheClockNotTheFrames) {
  Mover& m = Body({0, 0}, {0, 0});
  world.Frames(1);  // Start
  // Steps made during the starting frame are subtracted, so only those inside the measured second
  // count.
  const int before = m.steps;
  // A frame of about 16.7 ms is shorter than a 20 ms step, so some frames run no step at all.
  // Counting one step per frame would give about 60, well outside the tolerance of 1.
  world.Advance(1.0);
  EXPECT_NEAR(m.steps - before, 50, 1) << "50 steps of 20 ms in a second of 60 frames";
}

TEST_F(Physics2D, AWallStopsTheBodyAndFreeSpaceDoesNot) {
  Box("Wall", {200, 0}, {40, 400}, false);
  Mover& m = Body({0, 0}, {4, 0});  // 200 units a second toward the wall
  // Unhindered, the body would cover 600 units in this time and end far behind the wall.
  world.Advance(3);
  const float x = m.transform().position().x;
  // The wall's left side is at 180 and the body reaches 10 to its right, so it should rest near
  // 170. The bound of 171 leaves one unit of slack.
  EXPECT_LT(x, 200 - 20 - 10 + 1.f) << "the body's right side rests at the wall's left side";
  EXPECT_GT(x, 150.f) << "it got there";
  m.perStep = {0, 4};
  // With the push toward the wall gone, 25 steps of 4 make about 100 units. The wall reaches up to
  // y 200, so the body is still beside it and any sticking would show.
  world.Advance(0.5);
  EXPECT_GT(m.transform().position().y, 80.f) << "along the wall it moves freely";
}

TEST_F(Physics2D, ATriggerReportsEnteringAndLeavingOncePerPass) {
  // The zone covers x 70 to 130. With its half extent of 10 the body first touches it near x 60
  // and is clear of it near x 140.
  BoxCollider2D& zone = Box("Zone", {100, 0}, {60, 60}, true);
  int enters = 0, exits = 0;
  zone.onTriggerEnter.AddListener([&](BoxCollider2D&) { ++enters; });
  zone.onTriggerExit.AddListener([&](BoxCollider2D&) { ++exits; });
  Mover& m = Body({0, 0}, {2, 0});
  world.Advance(1.0);  // 100 units: inside
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_NEAR(m.transform().position().x, 100, 4) << "a trigger does not stop the body";
  // At 100 units a second the body is now near x 250, well past the far side. The unchanged enter
  // count shows that staying inside did not report entering again.
  world.Advance(1.5);  // out the other side
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(Physics2D, HidingATriggerWhileInsideReportsTheExit) {
  BoxCollider2D& zone = Box("Zone", {0, 0}, {100, 100}, true);
  int exits = 0;
  zone.onTriggerExit.AddListener([&](BoxCollider2D&) { ++exits; });
  Body({0, 0}, {0, 0});
  world.Advance(0.1);
  // The exit is expected from within this call: the count is checked before the world advances
  // again.
  zone.gameObject().SetActive(false);
  EXPECT_EQ(exits, 1);
  // Further steps must not report the same exit a second time.
  world.Advance(0.1);
  EXPECT_EQ(exits, 1);
}

TEST_F(Physics2D, FrozenAxesStayWhereTheyAre) {
  Mover& m = Body({0, 0}, {3, 3});
  // The flags combine as bits. Only y stays free, and 50 steps of 3 carry the body about 150 units
  // along it.
  m.GetComponent<Rigidbody2D>()->constraints = Rigidbody2D::FreezePositionX | Rigidbody2D::FreezeRotation;
  world.Advance(1);
  EXPECT_FLOAT_EQ(m.transform().position().x, 0);
  EXPECT_GT(m.transform().position().y, 100.f);
  // The constraint is changed on a body already in motion and has to hold from then on, although
  // its Mover goes on asking for {3, 3} each step.
  m.GetComponent<Rigidbody2D>()->constraints = Rigidbody2D::FreezeAll;
  // Taken by value, so it keeps the position from before the pusher arrives.
  const pf::Vec3 held = m.transform().position();
  // Another body pushing into it does not move it either.
  Mover& pusher = Body({held.x - 40, held.y}, {5, 0});
  // The pusher could travel 250 units in this second and starts only 40 away. Two bodies of half
  // extent 10 touch with their centres 20 apart, so it should stop near held.x - 20.
  world.Advance(1);
  EXPECT_NEAR(m.transform().position().x, held.x, 0.01);
  EXPECT_NEAR(m.transform().position().y, held.y, 0.01);
  EXPECT_LT(pusher.transform().position().x, held.x - 10) << "the pusher does not pass through";
}

TEST_F(Physics2D, AMovedTransformTakesItsBodyAlong) {
  BoxCollider2D& wall = Box("Wall", {0, 0}, {40, 40}, false);
  // This frame lets the world run with the wall at the origin. Without it the wall would be moved
  // before any frame had seen it, and the test would not cover a later move.
  world.Frames(1);
  wall.transform().localPosition = {500, 0, 0};
  // A wall still at the origin would stop this body near x -30, since its left side was at -20. At
  // its new place the wall begins at 480, out of reach in one second.
  Mover& m = Body({-100, 0}, {4, 0});
  world.Advance(1);
  EXPECT_GT(m.transform().position().x, 100.f) << "the wall is no longer in the way";
}

// A world at rest is not stepped; each change wakes it long enough to report what it made.
TEST_F(Physics2D, AWorldAtRestIsNotSteppedYetMissesNoChange) {
  Mover& m = Body({0, 0}, {0, 0});
  // Gives the new body time to come to rest before the step count is taken as the baseline.
  world.Advance(0.5);
  const pf::PhysicsWorld2D& physics = world.engine().physics2d();
  const std::uint64_t resting = physics.stepsTaken();
  world.Advance(1);
  EXPECT_EQ(physics.stepsTaken(), resting) << "nothing moved";

  // One way to bring a trigger and the resting body together without moving the body. The make
  // function runs only after the world has had time to rest again.
  struct Case {
    const char* change;
    pf::Vec2 madeAt;  // where the trigger is made, a while before the change
    std::function<void(BoxCollider2D& zone)> make;
  };
  // Declared outside the loop because each zone's listener holds a reference to it.
  int enters = 0;
  // The body covers -10 to 10 about the origin. A zone made at x 150 with width 40 covers 130 to
  // 170 and misses it; grown to 400 wide, it covers -50 to 350 and takes it in.
  const Case cases[] = {
      {"a trigger enabled again where the body rests", {0, 0},
       [&](BoxCollider2D& zone) {
         zone.gameObject().SetActive(false);
         // The pause lets the world come to rest with the trigger off, so enabling it has to wake
         // the world.
         world.Advance(0.5);
         zone.gameObject().SetActive(true);
       }},
      {"a trigger moved under the body", {150, 0},
       [](BoxCollider2D& zone) { zone.transform().localPosition = {0, 0, 0}; }},
      {"a trigger grown over the body", {150, 0}, [](BoxCollider2D& zone) { zone.size = {400, 40}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    BoxCollider2D& zone = Box("Zone", c.madeAt, {40, 40}, true);
    zone.onTriggerEnter.AddListener([&](BoxCollider2D&) { ++enters; });
    world.Advance(0.5);
    // The first case's zone already overlaps the body when it is made and may have reported that.
    // Resetting here leaves only the enter caused by the change.
    enters = 0;
    c.make(zone);
    world.Advance(0.5);
    EXPECT_EQ(enters, 1);
    zone.gameObject().Destroy();
    // Lets the world settle without the old zone, so that each case starts from rest.
    world.Advance(0.5);
  }

  // A body left inside a wall is pushed out however long that takes, at rest or not.
  Box("Wall", {0, 0}, {200, 40}, false);
  // The body starts at the centre of the wall, so it may leave on either side, hence the absolute
  // value. Half extents of 20 and 10 touch at a distance of 30; the bound asks for a gap of more
  // than 1.4 beyond that.
  world.Advance(3);
  EXPECT_GT(std::abs(m.transform().position().y), 31.4f) << "out of the wall, to where it rests against it";
}

// The phases share one world, so the keys are released before the stick is tried: each check
// expects one particular device to be active.
TEST(MoveInput, KeysDragsAndInjectedDevices) {
  pf::testing::HeadlessWorld world;
  world.NewScene("S");
  pf::MoveInput& move = world.engine().moveInput();
  pf::Input& input = world.engine().input();
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::None);

  // Up gives +1 on y and Left gives -1 on x, and the two axes are not normalised to unit length.
  input.SetKeyHeld(pf::KeyCode::Up, true);
  input.SetKeyHeld(pf::KeyCode::Left, true);
  world.Frames(1);
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::Keyboard);
  EXPECT_EQ(move.active().direction(), (pf::Vec2{-1, 1}));
  input.SetKeyHeld(pf::KeyCode::Up, false);
  input.SetKeyHeld(pf::KeyCode::Left, false);
  world.Frames(1);
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::None);

  move.SetStickArea({0, 0, 400, 400}, 100);
  input.QueuePointer({pf::PointerEvent::Kind::Down, {200, 200}});
  // The drag goes 50 units from the press point with a radius of 100, which gives -0.5. A smaller
  // pointer y means a negative direction.
  input.QueuePointer({pf::PointerEvent::Kind::Move, {200, 150}});
  world.Frames(1);
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::OnScreenStick);
  EXPECT_NEAR(move.active().direction().y, -0.5f, 1e-5);
  // 400 units to the right is four times the radius, yet the direction is held at 1.
  input.QueuePointer({pf::PointerEvent::Kind::Move, {600, 200}});
  world.Frames(1);
  EXPECT_NEAR(move.active().direction().x, 1, 1e-5) << "a push beyond the radius is a full push";
  // Turning the controls off drops a drag in progress at once, without waiting for a frame.
  move.SetOnScreenControlsEnabled(false);
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::None);
  // Ends the drag still open from above before a new press begins.
  input.QueuePointer({pf::PointerEvent::Kind::Up, {600, 200}});
  input.QueuePointer({pf::PointerEvent::Kind::Down, {900, 900}});
  world.Frames(1);
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::None) << "a press outside the stick is no drag";

  pf::FixedInputDevice pad;
  pad.value = {0.3f, 0.4f};
  move.Inject(&pad);
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::Controller);
  EXPECT_EQ(move.active().direction(), (pf::Vec2{0.3f, 0.4f}));
  // The pad is declared after the world and is destroyed before it. Clearing the injection keeps
  // the input from pointing at a dead device during teardown.
  move.Inject(nullptr);
}

}  // namespace
