// What the desktop reports as its network connection, from the machine's interface list.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DesktopAppServices.h"

namespace {

using pf::InterfaceAddress;
using pf::NetworkReachability;

// Up with a carrier, as a connected interface is listed.
InterfaceAddress Connected(std::string name, std::string address) {
  return {std::move(name), true, false, std::move(address)};
}
// The second field says the interface is up and the third that it is a loopback. This one is up
// like any connected interface, so being up alone must not count as a connection.
InterfaceAddress Loopback(std::string address) { return {"lo", true, true, std::move(address)}; }

struct ReachabilityCase {
  const char* name;
  std::vector<InterfaceAddress> interfaces;
  NetworkReachability expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ReachabilityCase& c, std::ostream* out) { *out << c.name; }

// Turning both values into text lets a failed comparison show readable names rather than numbers.
const char* Name(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// Shares its name with the function under test and hides it inside the test body, which is why the
// call there is written with pf::.
struct ReachabilityOf : ::testing::TestWithParam<ReachabilityCase> {};

TEST_P(ReachabilityOf, ReportsWhatTheConnectedInterfacesSuggest) {
  EXPECT_STREQ(Name(pf::ReachabilityOf(GetParam().interfaces)), Name(GetParam().expected));
}

// An interface counts only if it is up, is not a loopback and has an address that is more than
// link-local. One name may be listed several times, as eth0 is: its entry without an address must
// not hide the one that has 192.168.1.20. When a modem and a local network both qualify, the local
// network wins even if the modem is listed first.
const ReachabilityCase kCases[] = {
    {"NoInterfaces", {}, NetworkReachability::NotReachable},
    {"OnlyLoopback", {Loopback(""), Loopback("127.0.0.1"), Loopback("::1")}, NetworkReachability::NotReachable},
    {"Ethernet",
     {Loopback("127.0.0.1"), Connected("eth0", ""), Connected("eth0", "192.168.1.20")},
     NetworkReachability::ReachableViaLocalAreaNetwork},
    {"WifiWithIpv6Only",
     {Loopback("::1"), Connected("wlp2s0", "2001:db8::5")},
     NetworkReachability::ReachableViaLocalAreaNetwork},
    {"DownOrWithoutCarrier",
     {Loopback("127.0.0.1"), {"docker0", false, false, "172.17.0.1"}},
     NetworkReachability::NotReachable},
    {"NoAddressYet", {Connected("wlan0", "")}, NetworkReachability::NotReachable},
    {"OnlyLinkLocalAddresses",
     {Connected("eth0", "169.254.7.1"), Connected("eth0", "fe80::1c2:3ff:fe04:506")},
     NetworkReachability::NotReachable},
    {"MobileModem",
     {Loopback("127.0.0.1"), Connected("wwan0", "10.64.1.2")},
     NetworkReachability::ReachableViaCarrierDataNetwork},
    {"DialUpStick", {Connected("ppp0", "100.70.3.4")}, NetworkReachability::ReachableViaCarrierDataNetwork},
    {"ModemAndWifiPrefersWifi",
     {Connected("wwp0s20u4", "10.64.1.2"), Connected("wlan0", "192.168.0.9")},
     NetworkReachability::ReachableViaLocalAreaNetwork},
    {"ModemWithoutCarrierBesideEthernet",
     {{"wwan0", false, false, "10.64.1.2"}, Connected("eth0", "10.0.0.3")},
     NetworkReachability::ReachableViaLocalAreaNetwork},
};

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Interfaces, ReachabilityOf, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopReachability, TheOfflineOptionReportsNoConnectionWhateverTheMachineHas) {
  // The process id keeps runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("tavix-reach-" + std::to_string(::getpid()));
  pf::DesktopAppServices app(folder);
  // Both sides read the real interface list, so the check holds whether or not the machine is
  // connected.
  EXPECT_EQ(app.InternetReachability(), pf::ReachabilityOf(pf::ListInterfaceAddresses()));
  app.SetOffline(true);
  EXPECT_EQ(app.InternetReachability(), NetworkReachability::NotReachable);
  std::filesystem::remove_all(folder);
}

}  // namespace
