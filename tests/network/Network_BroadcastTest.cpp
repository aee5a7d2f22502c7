/*
 * Checks how a session announces itself by UDP broadcast: first the pure arithmetic that turns a
 * local address and a scope into a destination, then live runs over loopback. In the live runs a
 * broadcast thread of one session sends datagrams to a port on which two other sessions have
 * opened discovery sockets. What arrives becomes recorded events once PumpUntil processes the
 * receiving sessions, so the tests wait on the recorders' contents instead of on fixed delays.
 */
#include "network/Network_Engine.h"

#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Network::Zel_Session;
using NetworkTest::PumpUntil;
using NetworkTest::Recorder;

// Only computes destinations: nothing is sent, the live tests below
// announce on 127.255.255.255.
TEST(NetworkBroadcastDestination, TheScopeWidensTheLocalAddress) {
    struct Case {
        int scope;
        std::uint32_t expected;
    };
    const std::uint32_t local = 0xC0A80117; // 192.168.1.23
    // From 1 to 3, each step of scope fills one more low byte with ones: for scope 2, 0xC0A80117 |
    // 0x0000FFFF gives 0xC0A8FFFF. The values 0 and 7 lie outside that range and must both give
    // the all-ones address.
    const Case cases[] = {
        {.scope = 1, .expected = 0xC0A801FF}, // 192.168.1.255
        {.scope = 2, .expected = 0xC0A8FFFF}, // 192.168.255.255
        {.scope = 3, .expected = 0xC0FFFFFF}, // 192.255.255.255
        {.scope = 0, .expected = 0xFFFFFFFF}, // 255.255.255.255
        {.scope = 7, .expected = 0xFFFFFFFF},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.scope);
        EXPECT_EQ(Zel_Session::GetBroadcastDestination(local, test.scope), test.expected);
    }
}

// A hosting session announcing itself on loopback's broadcast address, and
// two discovering sessions on the announcement port.
class NetworkBroadcast : public testing::Test {
protected:
    static constexpr std::uint32_t Interval = 200;

    void SetUp() override {
        NetworkTest::PinLoopback();
        port = static_cast<std::uint16_t>(NetworkTest::FreeUdpPort());
        ASSERT_NE(port, 0);
        ASSERT_TRUE(NetworkTest::StartPolled(host, hostEvents));
        ASSERT_TRUE(NetworkTest::StartPolled(first, firstEvents));
        ASSERT_TRUE(NetworkTest::StartPolled(second, secondEvents));
        // Both sessions open the same port, and both calls must succeed, because one datagram has
        // to reach two listeners on this machine.
        ASSERT_TRUE(first.OpenDiscoverySocket(port));
        ASSERT_TRUE(second.OpenDiscoverySocket(port));
    }
    void TearDown() override {
        host.Stop();
        first.Stop();
        second.Stop();
    }

    // Keeps the recorded order, so element 0 is the first announcement received and back() the
    // latest. Messages under other keys are left out.
    static std::vector<std::string> Announcements(Recorder& recorder) {
        std::vector<std::string> payloads;
        for (const auto& event : recorder.OfKind(Network::MessageReceived)) {
            if (event.key == Zel_Session::DiscoveryKey)
                payloads.push_back(event.payload);
        }
        return payloads;
    }

    std::uint16_t port = 0;
    // Members are destroyed in reverse order, so the recorders, declared before the sessions that
    // report to them, outlive those sessions.
    Recorder hostEvents;
    Recorder firstEvents;
    Recorder secondEvents;
    Zel_Session host;
    Zel_Session first;
    Zel_Session second;
};

// The broadcast thread sends at once and then every interval; how soon a
// datagram arrives is the scheduler's business on a busy machine, so the
// waits are generous rather than a multiple of the interval.
TEST_F(NetworkBroadcast, AnAnnouncementReachesTwoDiscoverySocketsAndRepeats) {
    // The 7 is the length of "session" without its terminating null; the payload is passed as a
    // pointer and a byte count.
    ASSERT_TRUE(host.StartBroadcast(port, 1, Interval, 0, "session", 7, 0));
    ASSERT_TRUE(PumpUntil({&first, &second}, [&] {
        return !Announcements(firstEvents).empty() && !Announcements(secondEvents).empty();
    }));
    EXPECT_EQ(Announcements(firstEvents)[0], "session");
    EXPECT_EQ(Announcements(secondEvents)[0], "session");
    const auto event = firstEvents.OfKind(Network::MessageReceived)[0];
    EXPECT_EQ(event.type, 0);
    EXPECT_EQ(event.address.GetIPv4(), 0x7F000001u);
    // Sent again every interval.
    ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return Announcements(firstEvents).size() >= 3; }));
}

TEST_F(NetworkBroadcast, ASecondStartIsRefusedWhileOneRuns) {
    ASSERT_TRUE(host.StartBroadcast(port, 1, Interval, 0, "one", 3, 0));
    EXPECT_FALSE(host.StartBroadcast(port, 1, Interval, 0, "two", 3, 0));
    // One socket, not two: the refused start must leave none of its own behind.
    EXPECT_EQ(host.GetSocketCount(), 1u);
}

TEST_F(NetworkBroadcast, NewDataReplacesThePayloadShorterOrLonger) {
    ASSERT_TRUE(host.StartBroadcast(port, 1, 10, 0, "players=1", 9, 0));
    ASSERT_TRUE(PumpUntil({&first}, [&] { return !Announcements(firstEvents).empty(); }));
    ASSERT_TRUE(host.SetBroadcastData("p=2", 3));
    // Waits for the latest payload, not the next one, since old announcements may still be on
    // their way. Comparing the whole string also shows that nothing of the longer "players=1"
    // trails behind the three new bytes.
    ASSERT_TRUE(PumpUntil({&first}, [&] { return Announcements(firstEvents).back() == "p=2"; }));
    const std::string longer = "players=3 and a much longer announcement";
    ASSERT_TRUE(host.SetBroadcastData(longer.data(), static_cast<std::uint32_t>(longer.size())));
    ASSERT_TRUE(PumpUntil({&first}, [&] { return Announcements(firstEvents).back() == longer; }));
}

TEST_F(NetworkBroadcast, SetBroadcastDataWithoutABroadcastFails) {
    EXPECT_FALSE(host.SetBroadcastData("x", 1));
}

TEST_F(NetworkBroadcast, StopEndsTheThreadAndClosesItsSocket) {
    ASSERT_TRUE(host.StartBroadcast(port, 1, 0, 0, "fast", 4, 0)); // as fast as it is scheduled
    ASSERT_TRUE(PumpUntil({&first}, [&] { return Announcements(firstEvents).size() >= 5; }));
    ASSERT_TRUE(host.Stop());
    // No call pumps the host in this test, so the close event must have been delivered by Stop
    // itself.
    EXPECT_EQ(hostEvents.Count(Network::SocketClosed), 1u);
    EXPECT_EQ(hostEvents.OfKind(Network::SocketClosed)[0].key, Zel_Session::BroadcastKey);
}

TEST_F(NetworkBroadcast, ClosingTheAnnouncementSocketWaitsForTheThreadsUse) {
    ASSERT_TRUE(host.StartBroadcast(port, 1, 5, 0, "x", 1, 0));
    // The close is accepted at once although the socket's record outlives it. The pause that
    // follows spans six of the 5 ms intervals, enough for a thread that gave up its use early to
    // show it.
    ASSERT_TRUE(host.CloseSocket(Zel_Session::BroadcastKey, false));
    // The thread keeps its use until the session stops; the record stays.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(host.GetSocketCount(), 1u);
    ASSERT_TRUE(host.Stop());
    EXPECT_EQ(host.GetSocketCount(), 0u);
}

} // namespace
