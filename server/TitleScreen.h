#pragma once
// The title scene's screen and its managers: the server client with its scene references (the
// logos, the login buttons, the progress bar and lines, the title animation), the platform
// sign-in and the holder of the remote configuration's addresses. The scene builder adds the
// game state, the sound, the camera and what later scenes need.
#include <string_view>

#include "server/CloudServices.h"

namespace pf {
class GameObject;
class Scene;
}  // namespace pf
class ServerManager;

struct TitleScreen {
  static constexpr std::string_view kSceneName = "TitleScene";
  // Under `canvas` (the scene's canvas); every object is woken after the scene's builder.
  static ServerManager& Build(pf::Scene& scene, pf::GameObject& canvas, const CloudServices& cloud);
};
