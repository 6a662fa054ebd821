// The real window on a private X server: what a player sees of the common dialog and where a
// click lands.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/CommonPopupScript.h"
#include "core/CorePopups.h"
#include "core/PopupManagerScript.h"
#include "platform_sdl/support/SdlWorld.h"
#include "platform_sdl/support/VirtualDisplay.h"

namespace {

using pf::Vec2;
using pf::sdl::SdlBackend;

struct Rgb {
  int r, g, b;
};
Rgb Split(std::uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)}; }
bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
Rgb Expected(pf::Color c, float alpha = 1) {
  return {int(c.r * alpha * 255 + 0.5f), int(c.g * alpha * 255 + 0.5f), int(c.b * alpha * 255 + 0.5f)};
}

// The room's colour, and what the window shows of it: a placeholder box (no image file) at
// 0.85 of the tint, under the dialog's dim (60% black) or not.
constexpr pf::Color kRoom{0.55f, 0.75f, 0.95f, 1};
Rgb RoomPixel(bool dimmed) {
  return Expected({kRoom.r * 0.85f, kRoom.g * 0.85f, kRoom.b * 0.85f, 1}, dimmed ? 0.4f : 1.f);
}

// Long enough for the dialog's opening punch to settle.
constexpr int kOpeningFrames = 45;

struct WindowFixture : ::testing::Test {
  std::unique_ptr<pf::testing::VirtualDisplay> display;
  std::unique_ptr<pf::testing::SdlWorld> world;
  int okClicks = 0;

  void SetUp() override {
    display = std::make_unique<pf::testing::VirtualDisplay>();
    if (!display->ok()) GTEST_SKIP() << "no X server for the window tests: " << display->failure();
    setenv("DISPLAY", display->name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    pf::sdl::SdlSettings settings;
    settings.resourceFolder = std::filesystem::path(TAVIX_BINARY_DIR) / "no-resources";
    world = std::make_unique<pf::testing::SdlWorld>(settings);
    auto& canvas = world->CreateCanvas();
    auto& room = canvas.CreateChild("Room");
    room.transform().StretchToParent();
    auto& bg = room.AddComponent<pf::Image>();
    bg.sprite = std::make_shared<const pf::Sprite>(pf::Sprite{"bg_room", 1080, 1920});
    bg.color = kRoom;
    RegisterCorePopups(world->engine().resources());
    world->Frames(1);
  }
  void TearDown() override {
    world.reset();
    display.reset();
  }

  SdlBackend& backend() { return world->backend(); }

  // The common dialog as the game opens it: an OK that counts, no cancel.
  CommonPopupScript& ShowDialog() {
    pf::GameObject* popup = PopupManagerScript::ShowPopup(CorePopupPaths::AndroidCommonPopup, true, false);
    if (!popup) throw std::runtime_error("the common dialog did not open");
    auto* dialog = popup->GetComponent<CommonPopupScript>();
    dialog->SetPopup(
        "알림 Notice", "<color=#C03030>100 골드</color>를 받았습니다.\nYou received 100 gold.", "확인",
        [this] { ++okClicks; }, std::nullopt, nullptr, true, false);
    world->Frames(kOpeningFrames);
    return *dialog;
  }

  void Click(Vec2 canvasPoint) {
    Vec2 at = backend().WindowPointOf(canvasPoint);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(backend().window());
      e.button.which = 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
      SDL_PushEvent(&e);
    }
    world->Frames(2);
  }

  static Vec2 Center(const pf::GameObject& o) {
    pf::Rect r = o.transform().WorldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  Rgb PixelAt(const SdlBackend::Pixels& shot, Vec2 canvasPoint) {
    Vec2 px = backend().letterbox().ToPixels(canvasPoint);
    return Split(shot.At(int(px.x), int(px.y)));
  }

  // Pixels that differ from the rect's own background colour: glyphs drawn on it.
  int InkIn(const SdlBackend::Pixels& shot, pf::Rect canvasRect, Rgb background) {
    pf::Rect px = backend().letterbox().ToPixels(canvasRect);
    int ink = 0;
    for (int y = int(px.y) + 1; y < int(px.y + px.h) - 1; ++y)
      for (int x = int(px.x) + 1; x < int(px.x + px.w) - 1; ++x)
        if (!Near(Split(shot.At(x, y)), background, 40)) ++ink;
    return ink;
  }
};

TEST_F(WindowFixture, TheCommonDialogIsDrawnWithItsTextsAndItsOkButtonTakesARealClick) {
  CommonPopupScript& dialog = ShowDialog();
  pf::Ref<pf::GameObject> root(&dialog.gameObject());
  const pf::GameObject& panel = *dialog.popupObject;
  const pf::GameObject& ok = *dialog.okGameObject;
  const pf::GameObject& cancel = *dialog.closeGameObject;
  const Rgb panelColor = Expected(panel.GetComponent<pf::Image>()->color);
  const Rgb okColor = Expected(ok.GetComponent<pf::Image>()->color);

  const auto png = std::filesystem::path(TAVIX_BINARY_DIR) / "platform_sdl_window_dialog.png";
  std::filesystem::remove(png);
  ASSERT_TRUE(backend().SaveScreenshot(world->engine(), png));
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(argb, nullptr);
  SdlBackend::Pixels shot{argb->w, argb->h, {}};
  for (int y = 0; y < argb->h; ++y) {
    auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    shot.argb.insert(shot.argb.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  EXPECT_EQ(shot.width, 540);
  EXPECT_EQ(shot.height, 960);

  // The panel shows in its colour beside the message; the room behind shows through the dim.
  const Vec2 besideMessage{panel.transform().WorldRect().x + 20, Center(panel).y};
  EXPECT_TRUE(Near(PixelAt(shot, besideMessage), panelColor));
  EXPECT_TRUE(Near(Split(shot.At(20, 300)), RoomPixel(true), 16));
  // The OK button in its colour; without a cancel action its place is plain panel.
  EXPECT_TRUE(Near(PixelAt(shot, Center(ok) + Vec2{-140, 0}), okColor));
  EXPECT_TRUE(Near(PixelAt(shot, Center(cancel)), panelColor));
  // All three texts left ink: glyphs, not just their boxes.
  EXPECT_GT(InkIn(shot, dialog.title->transform().WorldRect(), panelColor), 150);
  EXPECT_GT(InkIn(shot, dialog.message->transform().WorldRect(), panelColor), 300);
  EXPECT_GT(InkIn(shot, dialog.okButtonText->transform().WorldRect(), okColor), 50);

  Click(Center(panel));
  EXPECT_EQ(okClicks, 0) << "a click on the panel is not a click on OK";
  EXPECT_TRUE(root);
  Click(Center(ok));
  EXPECT_EQ(okClicks, 1);
  EXPECT_FALSE(root) << "OK closes the dialog";
  EXPECT_TRUE(Near(PixelAt(world->Capture(), besideMessage), RoomPixel(false))) << "the room shows again, undimmed";
}

// Player-sized windows of other shapes: the canvas keeps 9:16 between black bars, and a click
// still lands where the button is drawn.
TEST_F(WindowFixture, OtherWindowShapesLetterboxTheCanvasAndClicksStillLand) {
  struct Shape {
    int w, h;
  };
  for (Shape s : {Shape{1000, 600}, Shape{540, 1300}, Shape{333, 333}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    SDL_SetWindowSize(backend().window(), s.w, s.h);
    int w = 0, h = 0;
    for (int i = 0; i < 100 && (w != s.w || h != s.h); ++i) {
      world->Frames(1);
      SDL_GetRendererOutputSize(backend().renderer(), &w, &h);
      if (w != s.w || h != s.h) SDL_Delay(10);
    }
    ASSERT_EQ(w, s.w);
    ASSERT_EQ(h, s.h);
    CommonPopupScript& dialog = ShowDialog();
    pf::Ref<pf::GameObject> root(&dialog.gameObject());
    auto shot = world->Capture();
    pf::Rect view = backend().letterbox().viewport();
    EXPECT_NEAR(view.w / view.h, 9.0 / 16.0, 0.01);
    // Inside the bars there is nothing; inside the canvas the dimmed room.
    Rgb black{0, 0, 0};
    if (view.x >= 2) {
      EXPECT_TRUE(Near(Split(shot.At(1, h / 2)), black, 0));
    }
    if (view.y >= 2) {
      EXPECT_TRUE(Near(Split(shot.At(w / 2, 1)), black, 0));
    }
    EXPECT_FALSE(Near(Split(shot.At(int(view.x + 3), int(view.y + 3))), black, 10));
    // A dialog opened in this window shape closes on a click at its OK.
    int before = okClicks;
    Click(Center(*dialog.okGameObject));
    EXPECT_EQ(okClicks, before + 1);
    EXPECT_FALSE(root);
  }
}

}  // namespace
