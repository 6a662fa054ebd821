#pragma once
// Application services of a desktop run.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace pf {

// The window's part of the never-sleep and run-in-background settings; a run without a window
// has none and only remembers them.
class DesktopWindow {
 public:
  virtual ~DesktopWindow() = default;
  virtual void KeepScreenAwake(bool on) = 0;
  virtual void KeepRunningUnfocused(bool on) = 0;
};

// One entry of the machine's interface list: an interface with one of its addresses.
struct InterfaceAddress {
  std::string name;
  bool running = false;  // up, with a carrier
  bool loopback = false;
  std::string address;  // numeric IPv4 or IPv6; empty for the link-level entry
};

// What a phone would report for these interfaces: the local network when any interface other
// than loopback is connected with a routable address, the mobile data network when only modems
// are, nothing otherwise.
NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& interfaces);
// The machine's interfaces now (getifaddrs); empty when they cannot be read.
std::vector<InterfaceAddress> ListInterfaceAddresses();

class DesktopAppServices : public AppServices {
 public:
  // `dataPath` is the persistent data folder (created when missing).
  explicit DesktopAppServices(std::filesystem::path dataPath, std::string version = "1.0.0");

  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }
  // Only web and mail addresses are opened, through the desktop's opener, never a shell.
  void OpenURL(std::string_view url) override;
  std::string Version() const override { return version_; }
  std::string SystemLanguage() const override;
  std::filesystem::path PersistentDataPath() const override { return dataPath_; }
  NetworkReachability InternetReachability() const override;
  std::string DeviceUniqueIdentifier() const override { return deviceId_; }
  std::string DeviceModel() const override { return "desktop"; }
  std::string OperatingSystem() const override;
  RuntimePlatform Platform() const override { return RuntimePlatform::Desktop; }
  bool HasFocus() const override { return true; }
  void SetClipboard(std::string_view text) override { clipboard_ = text; }
  bool HasPermission(std::string_view) const override { return true; }
  void RequestPermission(std::string_view) override {}
  void SetTargetFrameRate(int) override {}
  void SetVSyncCount(int) override {}
  void SetNeverSleep(bool on) override;
  void SetRunInBackground(bool on) override;

  // The window the settings act on (null: none); the settings made so far are applied to it.
  void SetWindow(DesktopWindow* window);
  // Reports no connection whatever the machine has, to try the game's offline dialogs.
  void SetOffline(bool on) { offline_ = on; }

 private:
  std::filesystem::path dataPath_;
  std::string version_;
  std::string deviceId_;
  std::string clipboard_;
  bool quitRequested_ = false;
  bool offline_ = false;
  bool neverSleep_ = false;
  bool runInBackground_ = false;
  DesktopWindow* window_ = nullptr;
};

}  // namespace pf
