// The network game across two processes on 127.0.0.1: this test runs one
// side, the program network_game_peer the other (one network game runs per
// process). Every wait is bounded; the peer ends by itself.

#include "network/NetworkTestSupport.h"

#include "core/Core_Time.h"
#include "framework/Orvane_NetMessage.h"
#include "network/game/Orvane_NetworkGame.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace NetworkGamePeerTests {

constexpr float FrameTime = 1.0f / 60.0f;
// Waits give up after this; the peers live this long unless they end or are
// ended sooner (the test ends each, by its id, when done with it).
constexpr double WaitMs = NetworkTest::GiveUpMs;
const std::string PeerLifetime = std::to_string(static_cast<int>(WaitMs));

// The peer program: started with its arguments, its output read line by
// line while the caller keeps its own side running.
class Peer {
public:
    explicit Peer(const std::vector<std::string>& arguments)
        : process(ORVANE_NETWORK_GAME_PEER, arguments) {}

    bool Started() const { return process.Started(); }

    // The next line that starts with prefix (earlier lines are kept in
    // Lines()), pumping between reads; empty after the time-out or the end.
    std::string WaitFor(const std::string& prefix, const std::function<void()>& pump,
                        double timeoutMs = WaitMs) {
        const double end = Core::GetTime() + timeoutMs;
        while (Core::GetTime() < end) {
            while (next < Lines().size()) {
                const std::string& line = Lines()[next++];
                if (line.rfind(prefix, 0) == 0)
                    return line;
            }
            if (process.ReadOnce(2) == NetworkTest::PeerProcess::Read::Ended) {
                if (next >= Lines().size())
                    return {};
                continue;
            }
            if (pump)
                pump();
        }
        return {};
    }
    const std::vector<std::string>& Lines() const { return process.Lines(); }

private:
    NetworkTest::PeerProcess process;
    std::size_t next = 0;
};

// What this side's application heard, in order.
std::vector<std::string> heard;
bool refuse = false;

bool Record(Orvane::NetMessage* message) {
    std::string line;
    switch (message->GetKind()) {
    case Orvane::SessionHosted: line = "hosted"; break;
    case Orvane::SessionJoined: line = "joined"; break;
    case Orvane::AcceptPlayer: line = "accept"; break;
    case Orvane::JoinResult:
        line = "result " + std::to_string(static_cast<Orvane::NetDataMessage*>(message)->GetCode());
        break;
    case Orvane::PlayerArrived:
    case Orvane::PlayerDeparted: {
        auto* player = static_cast<Orvane::NetPlayerMessage*>(message)->GetPlayer();
        line = std::string(message->GetKind() == Orvane::PlayerArrived ? "arrived " : "departed ") +
               std::to_string(player->GetID()) + (player->IsHost() ? " host" : "");
        break;
    }
    case Orvane::SessionLost: line = "lost"; break;
    default: line = "kind " + std::to_string(message->GetKind()); break;
    }
    heard.push_back(line);
    return message->GetKind() != Orvane::AcceptPlayer || !refuse;
}

// A port per test process and purpose, so that suites running side by side
// do not hear each other's announcements.
std::uint16_t Port(int offset) {
    return static_cast<std::uint16_t>(20000 + (getpid() % 9000) * 4 + offset);
}

class NetworkGamePeerTest : public ::testing::Test {
protected:
    NetworkGamePeerTest() {
        NetworkTest::PinLoopback();
        heard.clear();
        refuse = false;
    }
    ~NetworkGamePeerTest() override { net.Stop(); }

    // A client whose join waits for the host's reply as long as the tests'
    // waits do: a host process on a busy machine may answer late.
    bool StartClient() {
        if (!net.Start(false, &Record, "", "", 0, 2, 60, Port(1), 0))
            return false;
        net.GetSession()->SetBlockingTimeout(static_cast<int>(WaitMs));
        return true;
    }
    void Frame() {
        net.UpdatePlayerInput(FrameTime);
        net.Update(FrameTime);
    }
    // Starts a host peer and waits until it is hosting; its port, or 0.
    int StartHost(Peer& peer) {
        const std::string line = peer.WaitFor("hosting ", nullptr);
        return line.empty() ? 0 : std::stoi(line.substr(8));
    }
    static std::vector<std::string> HostArguments(const char* password, int maxPlayers,
                                                  bool refuses, bool stopAfterJoin) {
        return {"host", "alpha", password, std::to_string(maxPlayers), refuses ? "1" : "0",
                std::to_string(Port(0)), stopAfterJoin ? "1" : "0", PeerLifetime};
    }

    Orvane::NetworkGame net;
};

TEST_F(NetworkGamePeerTest, DiscoveryListsTheHostWithItsAnnouncement) {
    Peer peer(HostArguments("", 4, false, false));
    ASSERT_TRUE(peer.Started());
    const int hostPort = StartHost(peer);
    ASSERT_NE(hostPort, 0);
    ASSERT_TRUE(net.Start(false, &Record, "", "", 0, 2, 60, Port(0), 0));
    const double end = Core::GetTime() + WaitMs;
    while (net.GetSessions().empty() && Core::GetTime() < end)
        Frame();
    ASSERT_EQ(net.GetSessions().size(), 1u);
    const Orvane::ZelBroadcast& session = net.GetSessions()[0];
    EXPECT_EQ(session.hostName, Core::String("alpha"));
    EXPECT_EQ(session.networkId, Core::String("cadrith-test"));
    EXPECT_EQ(session.GetAddress(), Network::Address("127.0.0.1", hostPort));
    EXPECT_EQ(session.maxPlayers, 4u);
    EXPECT_EQ(session.players, 1u);
    EXPECT_FALSE(session.passwordProtected);
}

TEST_F(NetworkGamePeerTest, AJoinIsAcceptedWithTheSecondIdOfTheHostsProcess) {
    Peer peer(HostArguments("", 4, false, false));
    const int hostPort = StartHost(peer);
    ASSERT_NE(hostPort, 0);
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(net.JoinSession("bea", Network::Address("127.0.0.1", hostPort), ""));
    ASSERT_NE(net.GetLocalPlayer(), nullptr);
    EXPECT_EQ(net.GetLocalPlayer()->GetID(), 2u);
    EXPECT_TRUE(net.IsNetworkGame());
    EXPECT_FALSE(net.IsServer());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "arrived 0"); // the local player, before its id
    EXPECT_NE(std::find(heard.begin(), heard.end(), "result 2"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "joined"), heard.end());
    // The host's record follows the reply: id 1, reached at the host.
    const double end = Core::GetTime() + WaitMs;
    while (net.FindPlayer(1u) == nullptr && Core::GetTime() < end)
        Frame();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "arrived 1 host"), heard.end());
    ASSERT_NE(net.FindPlayer(1u), nullptr);
    EXPECT_EQ(net.FindPlayer(1u)->GetAddress(), Network::Address("127.0.0.1", hostPort));
    // The host heard of the new player.
    EXPECT_EQ(peer.WaitFor("arrived 2", [this] { Frame(); }), "arrived 2");
    // Members in id order.
    const auto players = net.GetPlayers();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->GetID(), 1u);
    EXPECT_EQ(players[1]->GetID(), 2u);
}

struct Refusal {
    const char* what;
    const char* hostPassword;
    int maxPlayers;
    bool refuses;
    const char* password;
    int code;
};

TEST_F(NetworkGamePeerTest, ARefusedJoinFailsWithTheHostsCode) {
    const Refusal cases[] = {
        {.what = "full", .hostPassword = "", .maxPlayers = 1, .refuses = false, .password = "", .code = -1},
        {.what = "wrong password", .hostPassword = "secret", .maxPlayers = 4, .refuses = false,
         .password = "wrong", .code = -2},
        {.what = "empty password", .hostPassword = "secret", .maxPlayers = 4, .refuses = false,
         .password = "", .code = -2},
        {.what = "refused by the application", .hostPassword = "", .maxPlayers = 4, .refuses = true,
         .password = "", .code = -4},
    };
    for (const Refusal& refusal : cases) {
        heard.clear();
        Peer peer(HostArguments(refusal.hostPassword, refusal.maxPlayers, refusal.refuses, false));
        const int hostPort = StartHost(peer);
        ASSERT_NE(hostPort, 0) << refusal.what;
        ASSERT_TRUE(StartClient()) << refusal.what;
        EXPECT_FALSE(net.JoinSession("bea", Network::Address("127.0.0.1", hostPort), refusal.password))
            << refusal.what;
        EXPECT_EQ(net.GetLocalPlayer(), nullptr) << refusal.what;
        EXPECT_FALSE(net.IsNetworkGame()) << refusal.what;
        EXPECT_NE(std::find(heard.begin(), heard.end(), "result " + std::to_string(refusal.code)),
                  heard.end())
            << refusal.what;
        EXPECT_EQ(std::find(heard.begin(), heard.end(), "joined"), heard.end()) << refusal.what;
        EXPECT_TRUE(net.GetPlayers().empty()) << refusal.what;
        net.Stop();
    }
}

TEST_F(NetworkGamePeerTest, ARightPasswordIsAccepted) {
    Peer peer(HostArguments("secret", 4, false, false));
    const int hostPort = StartHost(peer);
    ASSERT_NE(hostPort, 0);
    ASSERT_TRUE(StartClient());
    EXPECT_TRUE(net.JoinSession("bea", Network::Address("127.0.0.1", hostPort), "secret"));
}

TEST_F(NetworkGamePeerTest, ASilentHostMakesTheJoinFailWithinItsTimeOut) {
    // A listener that never answers: the connect succeeds through its
    // backlog, the join reply never comes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    ASSERT_TRUE(StartClient());
    net.GetSession()->SetBlockingTimeout(300);
    const double start = Core::GetTime();
    EXPECT_FALSE(net.JoinSession("bea", Network::Address("127.0.0.1", ntohs(address.sin_port)), ""));
    const double elapsed = Core::GetTime() - start;
    EXPECT_GE(elapsed, 250.0);
    // The time-out set, not the default one (a busy machine stretches the
    // wait, but not by seconds).
    EXPECT_LT(elapsed, static_cast<double>(Network::Zel_Session::DefaultBlockingTimeout));
    EXPECT_EQ(net.GetLocalPlayer(), nullptr);
    close(listener);
}

TEST_F(NetworkGamePeerTest, TheHostsStopReachesTheClientAsADepartureThenALostSession) {
    Peer peer(HostArguments("", 4, false, true));
    const int hostPort = StartHost(peer);
    ASSERT_NE(hostPort, 0);
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(net.JoinSession("bea", Network::Address("127.0.0.1", hostPort), ""));
    const double end = Core::GetTime() + WaitMs;
    while (net.IsNetworkGame() && Core::GetTime() < end)
        Frame();
    EXPECT_FALSE(net.IsNetworkGame());
    EXPECT_EQ(net.GetLocalPlayer(), nullptr);
    EXPECT_TRUE(net.GetPlayers().empty());
    const auto lost = std::find(heard.begin(), heard.end(), "lost");
    ASSERT_NE(lost, heard.end());
    const auto joined = std::find(heard.begin(), heard.end(), "joined");
    ASSERT_NE(joined, heard.end());
    // After joining: one departure, then the loss.
    ASSERT_LT(joined, lost);
    EXPECT_TRUE(std::any_of(joined, lost, [](const std::string& line) {
        return line.rfind("departed ", 0) == 0;
    }));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "lost"), 1);
    EXPECT_EQ(peer.WaitFor("stopped", nullptr), "stopped");
}

TEST_F(NetworkGamePeerTest, TheHostMeasuresTheClientsPingTime) {
    const double began = Core::GetTime();
    ASSERT_TRUE(net.Start(true, &Record, "beta", "", 0, 2, 60, Port(2), 0));
    ASSERT_TRUE(net.HostSession("host", 4, 1, 0.05f));
    Peer peer({"client", std::to_string(net.GetHostAddress().GetPort()), "", "cid",
               std::to_string(Port(3)), PeerLifetime});
    ASSERT_TRUE(peer.Started());
    const double end = Core::GetTime() + WaitMs;
    Orvane::ZelPlayer* client = nullptr;
    while (Core::GetTime() < end) {
        Frame();
        client = net.GetAllPlayers()->FindPlayer(Core::String("cid"));
        if (client != nullptr && client->GetPingTime() > 0.0)
            break;
    }
    ASSERT_NE(client, nullptr);
    // Milliseconds of a round trip: within the time the test has run.
    EXPECT_GT(client->GetPingTime(), 0.0);
    EXPECT_LT(client->GetPingTime(), Core::GetTime() - began);
    // The host reaches the client at its connection's address.
    EXPECT_EQ(client->GetAddress().GetIPv4(), 0x7F000001u);
    EXPECT_NE(client->GetKeyboard(), nullptr); // fed from the network
    EXPECT_EQ(peer.WaitFor("joined ", [this] { Frame(); }), "joined " + std::to_string(client->GetID()));
}

} // namespace NetworkGamePeerTests
