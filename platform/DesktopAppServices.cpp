#include "platform/DesktopAppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/Log.h"

extern char** environ;

namespace pf {

namespace {
// A random id made once and kept in the data folder, like a device's own identifier.
std::string LoadOrMakeDeviceId(const std::filesystem::path& folder) {
  const auto file = folder / "device-id";
  std::string id;
  if (std::ifstream in(file); in && std::getline(in, id) && id.size() == 32) return id;
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
  std::ofstream(file) << id << "\n";
  return id;
}
}  // namespace

DesktopAppServices::DesktopAppServices(std::filesystem::path dataPath, std::string version)
    : dataPath_(std::move(dataPath)), version_(std::move(version)) {
  std::error_code ec;
  std::filesystem::create_directories(dataPath_, ec);
  deviceId_ = LoadOrMakeDeviceId(dataPath_);
}

void DesktopAppServices::OpenURL(std::string_view url) {
  const bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
  if (!allowed) {
    debuglog::Write(LogLevel::Warning, "refused to open an address that is not a web or mail address");
    return;
  }
  std::string arg(url);
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    debuglog::Write(LogLevel::Warning, "no desktop opener (xdg-open) to open the address");
    return;
  }
  int status = 0;
  waitpid(pid, &status, WNOHANG);
}

std::string DesktopAppServices::SystemLanguage() const {
  const char* lang = std::getenv("LANG");
  std::string l = lang ? lang : "";
  if (l.starts_with("ko")) return "Korean";
  if (l.starts_with("ja")) return "Japanese";
  if (l.starts_with("zh")) return "Chinese";
  if (l.starts_with("en")) return "English";
  return "Unknown";
}

}  // namespace pf
