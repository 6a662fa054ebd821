#pragma once
// Application services of a desktop run.
#include <filesystem>
#include <string>

#include "platform/Services.h"

namespace pf {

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
  NetworkReachability InternetReachability() const override { return NetworkReachability::ReachableViaLocalAreaNetwork; }
  std::string DeviceUniqueIdentifier() const override { return deviceId_; }
  std::string DeviceModel() const override { return "desktop"; }
  RuntimePlatform Platform() const override { return RuntimePlatform::Desktop; }
  bool HasFocus() const override { return true; }
  void SetClipboard(std::string_view text) override { clipboard_ = text; }
  bool HasPermission(std::string_view) const override { return true; }
  void RequestPermission(std::string_view) override {}
  void SetTargetFrameRate(int) override {}
  void SetVSyncCount(int) override {}
  void SetNeverSleep(bool) override {}
  void SetRunInBackground(bool) override {}

 private:
  std::filesystem::path dataPath_;
  std::string version_;
  std::string deviceId_;
  std::string clipboard_;
  bool quitRequested_ = false;
};

}  // namespace pf
