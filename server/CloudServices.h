#pragma once
// The phone platform's cloud and game services as the server client reaches them: remote
// configuration, cloud storage, push messages, invitation links, the game services and the
// in-app purchase store. The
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
class PurchaseStore;
}  // namespace pf

struct CloudServices {
  pf::RemoteConfig* remoteConfig = nullptr;
  pf::CloudStorage* storage = nullptr;
  pf::PushMessaging* push = nullptr;
  pf::DynamicLinks* links = nullptr;
  pf::GameServices* gameServices = nullptr;
  // The in-app purchase store; none: nothing can be bought for real money.
  pf::PurchaseStore* store = nullptr;
  // The editor's fixed device id (the build setting "EditorDeviceId"); none: the device's own.
  std::optional<std::string> editorDeviceId;
};
