/*
 * Answers the game's questions about the machine it runs on: device id, network, language and
 * system name. The constructor makes the data folder first and then reads or creates the id inside
 * it. Reachability is worked out afresh on each call, by listing the interface addresses and
 * judging that list. Window settings are remembered here and passed on when a window is present,
 * so they may be set before or after it is attached.
 */
#include "platform/DesktopAppServices.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>

#include "platform/Log.h"

extern char** environ;

namespace pf {

namespace {
// A random id made once and kept in the data folder, like a device's own identifier.
std::string LoadOrMakeDeviceId(const std::filesystem::path& folder) {
  const auto file = folder / "device-id";
  std::string id;
  // Only a first line of exactly 32 characters is accepted; a missing, empty or cut-off file leads
  // to a new id.
  if (std::ifstream in(file); in && std::getline(in, id) && id.size() == 32) return id;
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
  std::ofstream(file) << id << "\n";
  return id;
}

// Link-local addresses come up on a cable or a radio with no network behind it.
bool Routable(const std::string& address) {
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v4.s_addr);
    return !(b[0] == 169 && b[1] == 254);
  }
  in6_addr v6{};
  // The mask keeps the top two bits of the second byte, so fe80 through febf count as link-local.
  if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) return !(v6.s6_addr[0] == 0xfe && (v6.s6_addr[1] & 0xc0) == 0x80);
  // The empty address of a link-level entry parses as neither family and ends here.
  return false;
}

// Mobile broadband modems: wwan devices (wwan0, wwp0s20u4), phone-style rmnet links and the
// point-to-point links of dial-up sticks.
bool IsModem(std::string_view name) {
  return name.starts_with("ww") || name.starts_with("rmnet") || name.starts_with("ppp");
}
}  // namespace

NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& interfaces) {
  bool modem = false;
  for (const InterfaceAddress& i : interfaces) {
    if (i.loopback || !i.running || !Routable(i.address)) continue;
    // One usable non-modem interface settles the answer. A modem is only noted, since a later
    // entry may outrank it: wwan0 followed by eth0 gives the local network.
    if (!IsModem(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    modem = true;
  }
  return modem ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<InterfaceAddress> ListInterfaceAddresses() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    InterfaceAddress entry;
    entry.name = a->ifa_name ? a->ifa_name : "";
    entry.running = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    entry.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    // Stays empty for other address families and for entries without an address.
    char text[INET6_ADDRSTRLEN] = {};
    if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
    else if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr, text, sizeof text);
    entry.address = text;
    out.push_back(std::move(entry));
  }
  // Names and addresses were copied into strings above, so nothing returned points into the freed
  // list.
  freeifaddrs(list);
  return out;
}

DesktopAppServices::DesktopAppServices(std::filesystem::path dataPath, std::string version)
    : dataPath_(std::move(dataPath)), version_(std::move(version)) {
  std::error_code ec;
  // With an error code given, a folder that cannot be made does not throw.
  std::filesystem::create_directories(dataPath_, ec);
  deviceId_ = LoadOrMakeDeviceId(dataPath_);
}

NetworkReachability DesktopAppServices::InternetReachability() const {
  if (offline_) return NetworkReachability::NotReachable;
  return ReachabilityOf(ListInterfaceAddresses());
}

// The desktop frame loop never pauses or slows down on focus loss; what is left is the window's
// part: the screen saver off, and a full-screen window that does not minimize itself unfocused.
void DesktopAppServices::SetNeverSleep(bool on) {
  neverSleep_ = on;
  if (window_) window_->KeepScreenAwake(on);
}

void DesktopAppServices::SetRunInBackground(bool on) {
  runInBackground_ = on;
  if (window_) window_->KeepRunningUnfocused(on);
}

void DesktopAppServices::SetWindow(DesktopWindow* window) {
  window_ = window;
  if (!window_) return;
  // Replays what was set before the window came, defaults included.
  window_->KeepScreenAwake(neverSleep_);
  window_->KeepRunningUnfocused(runInBackground_);
}

void DesktopAppServices::OpenURL(std::string_view url) {
  const bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
  if (!allowed) {
    debuglog::Write(LogLevel::Warning, "refused to open an address that is not a web or mail address");
    return;
  }
  // A string_view need not end in a null, and argv wants writable text, hence the copy.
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
  // LANG may be unset, and a string cannot be built from null.
  std::string l = lang ? lang : "";
  // Only the start counts: ko_KR.UTF-8 gives Korean, while C or an unset LANG gives Unknown.
  if (l.starts_with("ko")) return "Korean";
  if (l.starts_with("ja")) return "Japanese";
  if (l.starts_with("zh")) return "Chinese";
  if (l.starts_with("en")) return "English";
  return "Unknown";
}

std::string DesktopAppServices::OperatingSystem() const {
  utsname names{};
  if (::uname(&names) != 0) return "Desktop";
  return std::string(names.sysname) + " " + names.release;
}

}  // namespace pf
