/*
 * Builds the title scene's objects in code and wires them into the server client. That component
 * is created first, because the login buttons capture it in their click handlers and the logos,
 * animation, buttons, progress bar and labels are stored in its fields as pointers. Logos start
 * transparent and login buttons inactive, so at first little shows beyond the background and the
 * empty progress track. The platform sign-in comes last and takes its game services from the same
 * cloud settings.
 */
#include "server/TitleScreen.h"

#include <memory>

#include "core/ScreenKit.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Skeleton.h"
#include "platform/UiBuild.h"
#include "server/GoogleServiceManager.h"
#include "server/RemoteConfigController.h"
#include "server/ServerManager.h"

namespace {

const pf::Color kBackground{0.16f, 0.13f, 0.22f, 1};
const pf::Color kTrack{0.3f, 0.27f, 0.36f, 1};
const pf::Color kFill{0.95f, 0.62f, 0.45f, 1};
const ui::TextStyle kLineStyle{36};
const ui::TextStyle kVersionStyle{26};
const ui::TextStyle kButtonStyle{40, {0.1f, 0.08f, 0.12f, 1}, true};

// A logo starts transparent; the server client fades in the one of its language.
pf::Image& Logo(pf::GameObject& parent, std::string name, std::string sprite) {
  ui::ImageLook look;
  look.color = {1, 1, 1, 0};
  look.sprite = std::make_shared<pf::Sprite>(pf::Sprite{std::move(sprite), 900, 420});
  // Even a fully transparent image can catch taps, so the logo is taken out of hit testing.
  look.raycastTarget = false;
  return ui::Image(parent, std::move(name), ui::At({0, 460}, {900, 420}), look);
}

// Hidden until the sign-in offers it.
pf::Button& LoginButton(pf::GameObject& parent, std::string name, pf::Vec2 at, pf::Color color, std::string label,
                        ServerManager& server, std::string_view loginType) {
  ui::ButtonNode button =
      ui::Button(parent, std::move(name), ui::At(at, {640, 130}), color, kButtonStyle, std::move(label));
  // The handler keeps a string_view, not a copy, so loginType must outlive the button; the callers
  // below pass string literals, which do.
  ui::OnClick(button.button, &server, [loginType](ServerManager* s) { s->Login(loginType); });
  button.gameObject().SetActive(false);
  return button.button;
}

}  // namespace

ServerManager& TitleScreen::Build(pf::Scene& scene, pf::GameObject& canvas, const CloudServices& cloud) {
  // The managers wake only once their references are wired.
  pf::ConstructionScope scope;
  scene.Create("RemoteConfigController").AddComponent<RemoteConfigController>();
  auto& server = scene.Create("ServerManager").AddComponent<ServerManager>();
  // Set while the scope still holds back waking, so the server client finds its cloud services
  // when it wakes.
  server.cloud = cloud;

  pf::GameObject& root = ui::Node(canvas, "Title", ui::Fill());
  ui::AddImage(root, kBackground);
  server._gameLogoKr = &Logo(root, "LogoKr", "title_logo_kr");
  server._gameLogoUs = &Logo(root, "LogoUs", "title_logo_us");
  server._gameLogoJp = &Logo(root, "LogoJp", "title_logo_jp");
  server._gameLogoCh = &Logo(root, "LogoCh", "title_logo_ch");
  pf::GameObject& animation = ui::Node(root, "TitleAnimation", ui::At({0, -60}, {800, 700}));
  server._titleAnim = &animation.AddComponent<pf::SkeletonAnimation>();

  server.googleLoginBtn =
      &LoginButton(root, "GoogleLoginBtn", {0, -420}, {0.85f, 0.9f, 1, 1}, "Google Play", server, "GOOGLE");
  server.gameCenterLoginBtn = &LoginButton(root, "GameCenterLoginBtn", {0, -570}, {0.85f, 0.85f, 0.85f, 1},
                                           "Game Center", server, "GAMECENTER");
  // Occupies the same rectangle as the Game Center button, so showing both at once would stack
  // them.
  server.deviceLoginBtn = &LoginButton(root, "DeviceLoginBtn", {0, -570}, kFill, "Guest", server, "DEVICE");

  ui::Image(root, "ProgressTrack", ui::At({0, -740}, {800, 24}), kTrack).raycastTarget = false;
  // Lies exactly over the track; fillAmount runs from 0 to 1, so 0.25 shows a quarter of the bar.
  auto& fill = ui::Image(root, "ProgressBar", ui::At({0, -740}, {800, 24}), kFill);
  fill.type = pf::Image::Type::Filled;
  fill.fillAmount = 0;
  fill.raycastTarget = false;
  server.downloadProgressbar = &fill;
  server.downloadPercentText = &ui::Label(root, "ProgressText", ui::At({0, -800}, {1000, 60}), kLineStyle);
  server.GameVersionText = &ui::Label(root, "VersionText", ui::At({0, -900}, {1040, 50}), kVersionStyle);

  auto& google = scene.Create("GoogleServiceManager").AddComponent<GoogleServiceManager>();
  google.gameServices = cloud.gameServices;
  return server;
}
