// The network game's soak test: a host and two clients, each a whole game
// in a process of its own (network_soak_peer) on 127.0.0.1, for a bounded
// time with networked objects made, moved and removed, texts relayed and
// input flowing. Nothing may be lost: every text arrives once and in order,
// every client ends with the host's objects in place, and the host saw each
// client's keys; nothing may be left behind: a client's layer files only
// the objects it lists, and the host is alone again once the clients left.

#include "network/NetworkTestSupport.h"

#include "core/Core_Time.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace NetworkSoakTest {

// How long each peer may take before it gives up by itself: it ends as soon
// as its part is done (a few seconds, up to half a minute under a sanitizer
// on a busy machine).
constexpr double LifetimeMs = 90000.0;

// One peer process, its output gathered line by line.
class SoakPeer {
public:
    explicit SoakPeer(const std::vector<std::string>& arguments)
        : process(ORVANE_NETWORK_SOAK_PEER, arguments) {}

    // Waits for the process to end (its output ended) and gives its exit
    // status: 0 for a clean end, not 0 for a failure or, in a sanitizer
    // build, a leak found at its exit.
    int ExitCode() { return process.ExitCode(); }

    // Reads what is there; true once the output ended.
    bool Poll() {
        NetworkTest::PeerProcess::Read read;
        while ((read = process.ReadOnce(0)) == NetworkTest::PeerProcess::Read::Data) {
        }
        return read == NetworkTest::PeerProcess::Read::Ended;
    }
    // The first line starting with prefix (without it), or "".
    std::string Find(const std::string& prefix) const {
        for (const std::string& line : Lines())
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        return {};
    }
    bool Has(const std::string& line) const {
        return std::find(Lines().begin(), Lines().end(), line) != Lines().end();
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : Lines())
            all += line + "\n";
        return all;
    }

private:
    const std::vector<std::string>& Lines() const { return process.Lines(); }

    NetworkTest::PeerProcess process;
};

// Polls until every peer's output ended or the time is up.
bool WaitForAll(std::initializer_list<SoakPeer*> peers, double timeoutMs) {
    const double end = Core::GetTime() + timeoutMs;
    while (Core::GetTime() < end) {
        bool all = true;
        for (SoakPeer* peer : peers)
            all = peer->Poll() && all;
        if (all)
            return true;
        usleep(2000);
    }
    return false;
}

TEST(NetworkSoak, AHostAndTwoClientsLoseNothingAndLeaveNothingBehind) {
    constexpr int ClientTexts = 40;
    const std::string broadcastPort = std::to_string(NetworkTest::FreeUdpPort());
    const std::string lifetime = std::to_string(static_cast<int>(LifetimeMs));
    SoakPeer host({"host", broadcastPort, std::to_string(ClientTexts), lifetime});
    std::string port;
    const double end = Core::GetTime() + NetworkTest::GiveUpMs;
    while ((port = host.Find("hosting ")).empty() && !host.Poll() && Core::GetTime() < end)
        usleep(2000);
    ASSERT_FALSE(port.empty()) << host.All();
    SoakPeer first({"client", port, broadcastPort, "first", std::to_string(ClientTexts), lifetime});
    SoakPeer second({"client", port, broadcastPort, "second", std::to_string(ClientTexts), lifetime});
    ASSERT_TRUE(WaitForAll({&host, &first, &second}, LifetimeMs + 5000.0));

    for (SoakPeer* peer : {&host, &first, &second}) {
        ASSERT_TRUE(peer->Has("done")) << peer->All();
        EXPECT_EQ(peer->ExitCode(), 0) << peer->All();
    }
    const std::string firstId = first.Find("joined ");
    const std::string secondId = second.Find("joined ");
    const std::string hostTexts = host.Find("sent ");
    ASSERT_FALSE(hostTexts.empty());
    // The host heard every text of each client, once and in order, and
    // each client's keys.
    for (const std::string& id : {firstId, secondId}) {
        EXPECT_TRUE(host.Has("texts " + id + " " + std::to_string(ClientTexts) + " 1"))
            << host.All();
        const std::string keys = host.Find("keys " + id + " ");
        EXPECT_GT(std::atoi(keys.c_str()), 0) << host.All();
    }
    // Each client heard the host's texts and the other client's through the
    // host's relay, never its own; holds exactly the host's objects, each
    // at its last place, and files no other crate.
    const std::string objects = host.Find("objects");
    EXPECT_FALSE(objects.empty());
    for (auto [client, own, other] : {std::tuple{&first, firstId, secondId},
                                      std::tuple{&second, secondId, firstId}}) {
        EXPECT_TRUE(client->Has("texts 1 " + hostTexts + " 1")) << client->All();
        EXPECT_TRUE(client->Has("texts " + other + " " + std::to_string(ClientTexts) + " 1"))
            << client->All();
        EXPECT_TRUE(client->Find("texts " + own + " ").empty()) << client->All();
        EXPECT_EQ(client->Find("objects"), objects) << client->All();
        EXPECT_EQ(client->Find("layer "), host.Find("layer ")) << client->All();
        EXPECT_TRUE(client->Has("positions ok")) << client->All();
    }
    EXPECT_TRUE(host.Has("members 1")) << host.All();
}

} // namespace NetworkSoakTest
