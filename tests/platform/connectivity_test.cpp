/*
 * Checks how the program decides it is online. It reads the nmcli connectivity answer, looks for
 * default routes in the kernel's IPv4 and IPv6 route tables, and asks them in order through
 * SystemConnectivity. It also checks the helper that runs a program and captures its output.
 */
#include "platform/connectivity.h"

#include <gtest/gtest.h>

namespace plumeroc::platform {
namespace {

// Both IPv4 tables share the header line. Only the first has a row whose Destination and Mask
// columns are all zeros.
constexpr std::string_view kRoutesWithDefault =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
    "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
constexpr std::string_view kRoutesWithoutDefault =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
// The kernel's own reject route for ::/0 on lo, and a real default route on eth0.
constexpr std::string_view kIpv6Reject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
constexpr std::string_view kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000002 00000000 00450003     eth0\n";

TEST(Connectivity, NetworkManagerAnswers) {
  // full, limited and portal count as online and none as offline. unknown or any other text gives
  // no answer at all.
  EXPECT_EQ(nmcliConnectivity("full\n"), true);
  EXPECT_EQ(nmcliConnectivity("limited"), true);
  EXPECT_EQ(nmcliConnectivity("portal\n"), true);
  EXPECT_EQ(nmcliConnectivity("none\n"), false);
  EXPECT_EQ(nmcliConnectivity("unknown\n"), std::nullopt);
  EXPECT_EQ(nmcliConnectivity("Error: NetworkManager is not running.\n"), std::nullopt);
}

TEST(Connectivity, DefaultRoutes) {
  EXPECT_TRUE(hasDefaultRoute(kRoutesWithDefault, ""));
  EXPECT_FALSE(hasDefaultRoute(kRoutesWithoutDefault, ""));
  // The reject route on lo is not counted, even though it covers ::/0.
  EXPECT_FALSE(hasDefaultRoute(kRoutesWithoutDefault, kIpv6Reject));
  EXPECT_TRUE(hasDefaultRoute(kRoutesWithoutDefault, kIpv6Default));
  EXPECT_FALSE(hasDefaultRoute("", ""));
  // Empty or unparsable tables give false rather than throwing.
  EXPECT_FALSE(hasDefaultRoute("garbage\n\n\t\t\n", "x y z\n"));
}

TEST(Connectivity, NetworkManagerFirstThenTheRoutes) {
  std::vector<std::string> asked;
  // A fake file reader that has only the IPv4 table with a default route.
  const auto routes = [](std::string_view path) -> std::optional<std::string> {
    if (path == "/proc/net/route") return std::string(kRoutesWithDefault);
    return std::nullopt;
  };
  // The program runner is injected and records the argv it was given. Its "none" answer wins even
  // though the routes have a default.
  SystemConnectivity offline([&](const std::vector<std::string>& argv) -> std::optional<std::string> {
    asked = argv;
    return "none\n";
  }, routes);
  EXPECT_FALSE(offline.online());  // NetworkManager's word wins over the route
  EXPECT_EQ(asked, (std::vector<std::string>{"nmcli", "-t", "-f", "CONNECTIVITY", "general"}));

  // With no nmcli output the routes decide, and they have a default.
  SystemConnectivity withoutNetworkManager([](const std::vector<std::string>&) { return std::optional<std::string>(); },
                                           routes);
  EXPECT_TRUE(withoutNetworkManager.online());
  // "unknown" from nmcli with no readable route files means offline.
  SystemConnectivity unknown([](const std::vector<std::string>&) { return std::optional<std::string>("unknown"); },
                             [](std::string_view) { return std::optional<std::string>(); });
  EXPECT_FALSE(unknown.online());
}

TEST(Connectivity, RunningAProgram) {
  // Output is returned with its trailing newline. A non-zero exit, a missing program or an empty
  // argv gives nullopt.
  EXPECT_EQ(runProgram({"echo", "full"}), "full\n");
  EXPECT_EQ(runProgram({"false"}), std::nullopt);
  EXPECT_EQ(runProgram({"plumeroc-no-such-program"}), std::nullopt);
  EXPECT_EQ(runProgram({}), std::nullopt);
}

}  // namespace
}  // namespace plumeroc::platform
