// The reachability rule over the system's interfaces, and the override runs and tests use.
#include "engine/platform/network_reachability.h"

#include <gtest/gtest.h>

namespace {

using engine::NetworkReachability;
using Address = NetworkReachability::InterfaceAddress;

// `loopback` describes the interface and `loopbackAddress` the address on it; they are set apart
// because the rule has to look at both.
Address Entry(const char* name, bool up, bool loopback, bool hasAddress, bool loopbackAddress) {
    Address a;
    a.name = name;
    a.up = up;
    a.loopback = loopback;
    a.hasAddress = hasAddress;
    a.loopbackAddress = loopbackAddress;
    return a;
}

TEST(NetworkReachabilityTest, AnInterfaceUpWithANonLoopbackAddressCounts) {
    const Address lo = Entry("lo", true, true, true, true);
    const Address wifi = Entry("wlan0", true, false, true, false);
    const Address wifiDown = Entry("wlan0", false, false, true, false);
    const Address linkOnly = Entry("eth0", true, false, false, false);  // no IP address yet
    // The interface is not a loopback one but its address is, so a rule that looked only at the
    // interface flag would count it.
    const Address loopbackOnEth = Entry("eth0", true, false, true, true);
    struct Case {
        const char* name;
        std::vector<Address> addresses;
        bool reachable;
    } cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {lo}, false},
        {"carrier or wifi up", {lo, wifi}, true},
        {"the same interface down", {lo, wifiDown}, false},
        {"up without an address", {lo, linkOnly}, false},
        {"a loopback address on another interface", {loopbackOnEth}, false},
        {"one of several is enough", {wifiDown, linkOnly, wifi}, true},
    };
    // The trace adds the case's name to a failure, as the two booleans compared would not tell
    // which row failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NetworkReachability::AnyReachable(c.addresses), c.reachable);
    }
}

TEST(NetworkReachabilityTest, ThisMachinesInterfacesAreReadAndTheOverrideWins) {
    // The loopback interface is on every machine the tests run on.
    bool sawLoopback = false;
    for (const Address& a : NetworkReachability::ReadInterfaces())
        sawLoopback = sawLoopback || a.loopback;
    EXPECT_TRUE(sawLoopback);

    // The override is set through static calls and would outlast this test, so the earlier value
    // is kept and put back at the end.
    const std::optional<bool> before = NetworkReachability::Override();
    // Both values are tried because one of them must contradict the machine's real state; passing
    // both shows that the override decides.
    NetworkReachability::SetOverride(false);
    EXPECT_FALSE(NetworkReachability::IsReachable());
    NetworkReachability::SetOverride(true);
    EXPECT_TRUE(NetworkReachability::IsReachable());
    // With no override the answer comes from the real interfaces. The expected value is computed,
    // not fixed, since the machine may be offline.
    NetworkReachability::SetOverride(std::nullopt);
    EXPECT_EQ(NetworkReachability::IsReachable(),
              NetworkReachability::AnyReachable(NetworkReachability::ReadInterfaces()));
    NetworkReachability::SetOverride(before);
}

}  // namespace
