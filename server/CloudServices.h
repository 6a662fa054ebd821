#pragma once
// The phone platform's cloud and game services as the server client reaches them: remote
// configuration, cloud storage, push messages, invitation links and the game services. The
// program (or a test) fills them in before the title scene starts; one left empty behaves as a
// service that never answers well (no configuration, no archive, no sign-in).
#include <optional>
#include <string>

namespace pf {
class RemoteConfig;
class CloudStorage;
class PushMessaging;
class DynamicLinks;
class GameServices;
}  // namespace pf

struct CloudServices {
  pf::RemoteConfig* remoteConfig = nullptr;
  pf::CloudStorage* storage = nullptr;
  pf::PushMessaging* push = nullptr;
  pf::DynamicLinks* links = nullptr;
  pf::GameServices* gameServices = nullptr;
  // The editor's fixed device id (the build setting "EditorDeviceId"); none: the device's own.
  std::optional<std::string> editorDeviceId;
};
