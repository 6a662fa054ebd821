#pragma once
// Device and application services, the clock and the one random source.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { Android, IPhonePlayer, Desktop, Editor };

class AppServices {
 public:
  virtual ~AppServices() = default;
  // Takes effect after the current frame.
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual void OpenURL(std::string_view url) = 0;
  virtual std::string Version() const = 0;
  virtual std::string SystemLanguage() const = 0;  // "Korean", "English", "Japanese", "Chinese", ...
  virtual std::filesystem::path PersistentDataPath() const = 0;
  virtual NetworkReachability InternetReachability() const = 0;
  virtual std::string DeviceUniqueIdentifier() const = 0;
  virtual std::string DeviceModel() const = 0;
  // The operating system's name and version, e.g. "Linux 6.1.0".
  virtual std::string OperatingSystem() const = 0;
  virtual RuntimePlatform Platform() const = 0;
  virtual bool HasFocus() const = 0;
  virtual void SetClipboard(std::string_view text) = 0;
  virtual bool HasPermission(std::string_view permission) const = 0;
  virtual void RequestPermission(std::string_view permission) = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  virtual void SetVSyncCount(int count) = 0;
  virtual void SetNeverSleep(bool on) = 0;
  virtual void SetRunInBackground(bool on) = 0;
};

// Settable answers; records what the game asked for. Used by tests and the headless run.
class FakeAppServices : public AppServices {
 public:
  void Quit() override { quitRequested = true; }
  bool QuitRequested() const override { return quitRequested; }
  void OpenURL(std::string_view url) override { openedUrls.emplace_back(url); }
  std::string Version() const override { return version; }
  std::string SystemLanguage() const override { return systemLanguage; }
  std::filesystem::path PersistentDataPath() const override { return persistentDataPath; }
  NetworkReachability InternetReachability() const override { return reachability; }
  std::string DeviceUniqueIdentifier() const override { return deviceId; }
  std::string DeviceModel() const override { return deviceModel; }
  std::string OperatingSystem() const override { return operatingSystem; }
  RuntimePlatform Platform() const override { return platform; }
  bool HasFocus() const override { return focus; }
  void SetClipboard(std::string_view text) override { clipboard = std::string(text); }
  bool HasPermission(std::string_view p) const override;
  void RequestPermission(std::string_view p) override { requestedPermissions.emplace_back(p); }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  void SetVSyncCount(int count) override { vSyncCount = count; }
  void SetNeverSleep(bool on) override { neverSleep = on; }
  void SetRunInBackground(bool on) override { runInBackground = on; }

  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  std::string version = "1.0.0";
  std::string systemLanguage = "Korean";
  std::filesystem::path persistentDataPath = std::filesystem::temp_directory_path() / "tavix-data";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string deviceId = "test-device";
  std::string deviceModel = "headless";
  std::string operatingSystem = "Headless 1.0";
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool focus = true;
  std::string clipboard;
  std::vector<std::string> grantedPermissions;
  std::vector<std::string> requestedPermissions;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool neverSleep = false;
  bool runInBackground = false;
};

// Wall-clock time in universal time, with the device's local offset.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point UtcNow() const = 0;
  virtual std::chrono::minutes LocalOffset() const = 0;
  std::chrono::system_clock::time_point LocalNow() const { return UtcNow() + LocalOffset(); }
};

class SystemClock : public Clock {
 public:
  std::chrono::system_clock::time_point UtcNow() const override { return std::chrono::system_clock::now(); }
  std::chrono::minutes LocalOffset() const override;
};

// Stands still unless moved; the headless world advances it with game time.
class FixedClock : public Clock {
 public:
  std::chrono::system_clock::time_point UtcNow() const override { return now; }
  std::chrono::minutes LocalOffset() const override { return offset; }
  std::chrono::system_clock::time_point now =
      std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
  std::chrono::minutes offset{540};
};

struct Guid {
  std::uint64_t hi = 0, lo = 0;
  auto operator<=>(const Guid&) const = default;
  std::string ToString() const;
};

// The one seedable random source (xoshiro256**), with its own distributions so results are the
// same with every standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t Next();
  // lo..hi, both ends included.
  int RangeInclusive(int lo, int hi);
  // lo..hi-1, like the engine's integer Range; lo when hi <= lo.
  int Range(int lo, int hiExclusive);
  float Range(float lo, float hi);  // lo..hi inclusive for floats
  double Unit();                    // [0, 1)
  Guid NewGuid();
  // Orders the items by a fresh random GUID each: a uniform shuffle.
  template <class T>
  void OrderByNewGuid(std::vector<T>& items) {
    std::vector<std::pair<Guid, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(NewGuid(), i);
    std::sort(keys.begin(), keys.end());
    std::vector<T> out;
    out.reserve(items.size());
    for (auto& k : keys) out.push_back(std::move(items[k.second]));
    items = std::move(out);
  }

 private:
  std::uint64_t s_[4] = {};
};

}  // namespace pf
