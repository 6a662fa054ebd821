// SDL events as the engine sees them: back key, touches, typed text and closing the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/InputDevice.h"
#include "platform_sdl/support/SdlWorld.h"

namespace {

// Each test gets a fresh engine behind a hidden offscreen window. Input travels through SDL's own
// queue: Key and the direct SDL_PushEvent calls only queue an event, and the engine sees it on the
// next world->Frames, so expectations have to follow a frame.
struct InputFixture : ::testing::Test {
  std::unique_ptr<pf::testing::SdlWorld> world;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    pf::sdl::SdlSettings settings;
    settings.renderDriver = "software";
    settings.hidden = true;
    // Creating the world throws where SDL cannot open the offscreen driver. The skip leaves SetUp
    // at once and gtest then does not run the test body, so no test touches the null world.
    try {
      world = std::make_unique<pf::testing::SdlWorld>(settings);
    } catch (const std::exception& e) {
      GTEST_SKIP() << "SDL has no offscreen video driver here: " << e.what();
    }
    world->CreateCanvas();
  }
  pf::Input& input() { return world->engine().input(); }
  // Steps no frame, unlike Mouse, so a test can queue several key changes that land in the same
  // frame.
  void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // The left button pressed, dragged with or let go at a window point; then a frame.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: a motion event carries the held buttons as a mask in motion.state,
    // while a press or release names its one button in button.button.
    if (type == SDL_MOUSEMOTION) {
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
    world->Frames(1);
  }
};

TEST_F(InputFixture, ABackKeyTappedBetweenTwoFramesIsStillSeenForOneFrame) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    // Both events wait in the queue before the frame runs. Reading only the final key state would
    // miss the tap, so the press must show for that one frame and be gone in the next.
    Key(SDL_KEYDOWN, key);
    Key(SDL_KEYUP, key);
    world->Frames(1);
    EXPECT_TRUE(input().GetKeyDown(pf::KeyCode::Escape)) << key;
    world->Frames(1);
    EXPECT_FALSE(input().GetKey(pf::KeyCode::Escape)) << key;
  }
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  // Only one key-down was queued, so the key has to stay held over three frames without repeat
  // events.
  world->Frames(3);
  EXPECT_TRUE(input().GetKey(pf::KeyCode::Escape)) << "held while held";
  Key(SDL_KEYUP, SDLK_ESCAPE);
  world->Frames(1);
  EXPECT_FALSE(input().GetKey(pf::KeyCode::Escape));
}

TEST_F(InputFixture, ATouchIsOnePointerInCanvasUnitsAndItsMouseCopyIsIgnored) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 7;
  // Finger positions are fractions of the window. On the 1080 x 1920 canvas x is 0.25 * 1080 =
  // 270, and y, measured from the top, becomes (1 - 0.25) * 1920 = 1440.
  down.tfinger.x = 0.25f;
  down.tfinger.y = 0.25f;  // a quarter from the top: y up on the canvas
  SDL_PushEvent(&down);
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes from touches with this id; without it the copy would count
  // as a second press.
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&copy);
  SDL_Event second = down;
  second.tfinger.fingerId = 8;  // a second finger is not a second pointer
  SDL_PushEvent(&second);
  world->Frames(1);
  // Three events went in, and only the first finger's press may come out.
  ASSERT_EQ(input().pointerEvents().size(), 1u);
  EXPECT_EQ(input().pointerEvents()[0].kind, pf::PointerEvent::Kind::Down);
  EXPECT_NEAR(input().mousePosition().x, 270, 1);
  EXPECT_NEAR(input().mousePosition().y, 1440, 1);
  EXPECT_TRUE(input().GetMouseButtonDown());
}

// The field's walking devices as the window feeds them: the arrows (or WASD) while held, then a
// mouse drag that starts on the stick.
TEST_F(InputFixture, TheArrowsOrWasdAndAMouseDragOnTheStickWalk) {
  const pf::MoveInput& move = world->engine().moveInput();
  for (SDL_Keycode key : {SDLK_LEFT, SDLK_a}) {
    Key(SDL_KEYDOWN, key);
    world->Frames(1);
    EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::Keyboard) << key;
    EXPECT_EQ(move.active().direction(), (pf::Vec2{-1, 0})) << key;
    Key(SDL_KEYUP, key);
    world->Frames(1);
    EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::None) << key;
  }
  Key(SDL_KEYDOWN, SDLK_UP);
  Key(SDL_KEYDOWN, SDLK_d);
  world->Frames(1);
  // Two held keys add up per axis without being scaled to length 1: up and right give (1, 1).
  EXPECT_EQ(move.active().direction(), (pf::Vec2{1, 1}));
  // These releases are still queued when Mouse steps its frame, so the keyboard lets go before the
  // stick is checked.
  Key(SDL_KEYUP, SDLK_UP);
  Key(SDL_KEYUP, SDLK_d);

  world->engine().moveInput().SetStickArea({0, 0, 1080, 1920}, 100);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
  // The drag goes 60 points right at an unchanged height, so only x may grow.
  Mouse(SDL_MOUSEMOTION, 160, 300);
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::OnScreenStick);
  EXPECT_GT(move.active().direction().x, 0.2f);
  EXPECT_NEAR(move.active().direction().y, 0, 1e-3);
  Mouse(SDL_MOUSEBUTTONUP, 160, 300);
  EXPECT_EQ(move.active().kind(), pf::InputDeviceKind::None);
}

// The window only queues the wheel and the editing keys; the engine's UI phase applies them.
TEST_F(InputFixture, TheWheelAndTheEditingKeysAreQueuedInTheirOrder) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only the precise field is filled and the whole-notch y stays 0, so the expected -2 must come
  // from preciseY.
  wheel.wheel.preciseY = -2;
  SDL_PushEvent(&wheel);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "가");
  SDL_PushEvent(&text);
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  Key(SDL_KEYDOWN, SDLK_RETURN);
  // One frame takes all four events: the wheel lands among the pointer events, the other three in
  // textEdits in the order they were pushed.
  world->Frames(1);
  ASSERT_EQ(input().pointerEvents().size(), 1u);
  EXPECT_EQ(input().pointerEvents()[0].kind, pf::PointerEvent::Kind::Wheel);
  EXPECT_EQ(input().pointerEvents()[0].notches, -2);
  const auto& edits = input().textEdits();
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].kind, pf::TextEdit::Kind::Text);
  EXPECT_EQ(edits[0].utf8, "가");
  EXPECT_EQ(edits[1].kind, pf::TextEdit::Kind::Backspace);
  EXPECT_EQ(edits[2].kind, pf::TextEdit::Kind::Submit);
}

TEST_F(InputFixture, TypedTextReachesTheEngineAndClosingTheWindowEndsTheRun) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "가");
  SDL_PushEvent(&text);
  world->Frames(1);
  EXPECT_EQ(input().textInput(), "가");
  EXPECT_FALSE(world->engine().quitting());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The close request takes effect only when a frame reads the queue.
  world->Frames(1);
  EXPECT_TRUE(world->engine().quitting());
}

}  // namespace
