/*
 * Checks how the kernel's IPv4 route table is judged and how changes in the answer reach a
 * handler. The watching tests replace the table by a FakeRoutes, which is looked at every
 * millisecond from the main loop, so looks and handler calls happen only while the test runs that
 * loop. Counting the looks lets a test prove that the table was read again and yet nothing was
 * told.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/MainLoop.h"
#include "platform/NetworkReachability.h"

using platform::MainLoop;
using platform::NetworkReachability;

namespace {

const int64 second = 1000000000LL;
const int64 millisecond = 1000000LL;

const std::string heading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A route line as the kernel writes it.
std::string route(const std::string& interfaceName, const std::string& destination, const std::string& flags,
                  const std::string& mask) {
    // The gateway and the counters are fixed, as the cases differ only in interface, destination,
    // flags and mask.
    return interfaceName + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask + "\t0\t0\t0\n";
}

// The flags are hexadecimal bits: 1 is up, 2 is through a gateway and 200 is reject. So 0003 and
// 0001 are usable, 0002 is not up, and 0201 is up but rejects. The last case keeps 30 characters
// of the route line, up to the tab after RefCnt, so its mask is missing.
TEST(NetworkReachabilityTest, OnlyAUsableDefaultRouteOffTheLoopbackCounts) {
    const std::string localNetwork = route("eth0", "000200C0", "0001", "00FFFFFF");
    const struct {
        std::string table;
        bool reachable;
        const char* what;
    } cases[] = {
        {heading + route("eth0", "00000000", "0003", "00000000") + localNetwork, true, "a default gateway"},
        {heading + localNetwork + route("wlan0", "00000000", "0003", "00000000"), true, "not on the first line"},
        {heading + route("ppp0", "00000000", "0001", "00000000"), true, "a point-to-point default"},
        {heading + localNetwork, false, "only the local network"},
        {heading, false, "no routes"},
        {"", false, "no table"},
        {heading + route("eth0", "00000000", "0002", "00000000"), false, "a default route that is down"},
        {heading + route("eth0", "00000000", "0201", "00000000"), false, "a reject route"},
        {heading + route("lo", "00000000", "0001", "00000000"), false, "through the loopback"},
        {heading + route("eth0", "00000000", "0003", "000000FF"), false, "a mask that is not 0"},
        {heading + "eth0\t00000000\t010200C0\t0003\n", false, "a line cut short"},
        {heading + route("eth0", "0000000G", "0003", "00000000"), false, "not hexadecimal"},
        {heading + route("eth0", "000000000", "0003", "00000000"), false, "too many digits"},
        {heading + route("eth0", "00000000", "0003", "00000000").substr(0, 30), false, "cut mid-line"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reachable, NetworkReachability::hasDefaultRoute(c.table)) << c.what;
    }
}

// A routing table that the test changes at will, and counts the looks at it.
struct FakeRoutes {
    std::string table = heading + route("eth0", "00000000", "0003", "00000000");
    int looks = 0;

    NetworkReachability::RouteTableSource source() {
        // The source refers to this object and answers a copy of the table as it is at that look.
        // The object must outlive the NetworkReachability that uses it.
        return [this]() {
            ++looks;
            return table;
        };
    }
};

TEST(NetworkReachabilityTest, TheHandlerHearsEachChangeOnceAndNothingElse) {
    MainLoop& loop = MainLoop::getMain();
    FakeRoutes routes;
    int changes = 0;
    NetworkReachability reachability([&]() { ++changes; }, routes.source(), millisecond);
    // The loop has not run yet, so the answer must be known without waiting for a timed look.
    EXPECT_TRUE(reachability.isReachable());

    // Looks that find the answer unchanged say nothing.
    ASSERT_TRUE(loop.runUntil([&]() { return routes.looks >= 5; }, 10 * second));
    EXPECT_EQ(0, changes);

    routes.table = heading;
    ASSERT_TRUE(loop.runUntil([&]() { return changes == 1; }, 10 * second));
    EXPECT_FALSE(reachability.isReachable());
    // Three more looks at the same table must pass without a second call, which shows that the
    // change is told and not the state.
    const int looksAtChange = routes.looks;
    ASSERT_TRUE(loop.runUntil([&]() { return routes.looks >= looksAtChange + 3; }, 10 * second));
    EXPECT_EQ(1, changes);

    routes.table = heading + route("wlan0", "00000000", "0003", "00000000");
    ASSERT_TRUE(loop.runUntil([&]() { return changes == 2; }, 10 * second));
}

TEST(NetworkReachabilityTest, WatchingStopsWithTheObjectEvenFromItsOwnHandler) {
    MainLoop& loop = MainLoop::getMain();
    FakeRoutes routes;
    std::unique_ptr<NetworkReachability> reachability;
    int changes = 0;
    // The handler destroys the object that is calling it, so that object must not touch its own
    // members once the handler returns.
    reachability.reset(new NetworkReachability(
        [&]() {
            ++changes;
            reachability.reset();
        },
        routes.source(), millisecond));
    routes.table = heading;
    ASSERT_TRUE(loop.runUntil([&]() { return changes == 1; }, 10 * second));
    EXPECT_FALSE(reachability);

    const int looksAtEnd = routes.looks;
    // The way out is back, which would be a second change if anything still looked.
    routes.table = heading + route("eth0", "00000000", "0003", "00000000");
    // The condition never holds, so the loop runs its full 20 ms, room for some twenty looks.
    // Running out of time is expected, and the result is not used.
    loop.runUntil([]() { return false; }, 20 * millisecond);
    EXPECT_EQ(looksAtEnd, routes.looks);
    EXPECT_EQ(1, changes);
}

TEST(NetworkReachabilityTest, ReadsTheKernelsTable) {
    const std::string table = NetworkReachability::readRouteTable();
    // Without IPv4 there is no table at all; with it, the heading comes first.
    if (!table.empty()) {
        EXPECT_EQ(0u, table.find("Iface"));
    }
}

} // namespace
