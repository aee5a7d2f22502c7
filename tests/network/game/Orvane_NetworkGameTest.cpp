// The network game in one process: its lifecycle, ticks, discovered
// sessions, sends without peers, and what it does with join requests that a
// raw socket sends it.

#include "network/NetworkTestSupport.h"

#include "core/Core_Time.h"
#include "framework/Orvane_NetMessage.h"
#include "input/Input_KeyState.h"
#include "network/Network_MessageHeader.h"
#include "network/game/Orvane_NetworkGame.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace NetworkGameTests {

// Runs one network game over real loopback sockets and checks what it tells its application and
// its peers. Record is the callback given to Start: it turns each message into a short string in
// heard, and the globals next to it steer its answers. RawClient plays the remote side with
// hand-built messages. The host takes in arrivals while its frames run, so a test sends on the raw
// socket, runs frames through FramesUntil until the effect shows, and then looks at net, heard or
// the client's next reply.
std::vector<std::string> heard;
// Set by a test: the network game the callback stops on AcceptPlayer.
Orvane::NetworkGame* stopOnAccept = nullptr;
// What Stop returned inside the callback. It is written only while stopOnAccept is set, and the
// fixture does not reset it, so it means something only after such a test has heard "accept".
bool stopAnswer = false;
// AcceptPlayer messages still to refuse.
int refusals = 0;
// Sampled inside the callback on SessionHosted, because IsNetworkGame already answers true once
// HostSession has returned.
bool networkGameAtHosted = true;

// The return value is the application's answer: false on AcceptPlayer turns the joining player
// away. The string is recorded before the answer is chosen, so a refused request shows up in heard
// as "accept" too.
bool Record(Orvane::NetMessage* message) {
    switch (message->GetKind()) {
    case Orvane::SessionHosted:
        heard.push_back("hosted");
        networkGameAtHosted = Orvane::NetworkGame::GetRunning()->IsNetworkGame();
        break;
    case Orvane::AcceptPlayer:
        heard.push_back("accept");
        if (stopOnAccept != nullptr)
            stopAnswer = stopOnAccept->Stop();
        // Counts down, so with refusals at 1 the first request is refused and the next one
        // accepted.
        if (refusals > 0) {
            --refusals;
            return false;
        }
        break;
    case Orvane::PlayerArrived:
    case Orvane::PlayerDeparted: {
        // The cast is unchecked: only kinds that are carried by a NetPlayerMessage may share this
        // case.
        auto* player = static_cast<Orvane::NetPlayerMessage*>(message)->GetPlayer();
        heard.push_back(std::string(message->GetKind() == Orvane::PlayerArrived ? "arrived " : "departed ") +
                        std::to_string(player->GetID()));
        break;
    }
    case Orvane::SessionLost:
        heard.push_back("lost");
        break;
    default:
        // Unexpected kinds are recorded as well, so a test that compares the whole of heard fails
        // on a message it did not foresee.
        heard.push_back("kind " + std::to_string(message->GetKind()));
        break;
    }
    return true;
}

// Gives each process a block of four ports, so test processes running side by side seldom collide.
// Process id 12345 gives 20000 + 3345 * 4 = 33380 for offset 0. Offsets must stay within 0 to 3 or
// they reach into the next block; the highest result is 55999, which fits 16 bits.
std::uint16_t Port(int offset) {
    return static_cast<std::uint16_t>(20000 + (getpid() % 9000) * 4 + offset);
}

class NetworkGameTest : public ::testing::Test {
protected:
    // The globals outlive a test, so what an earlier one heard or set is cleared here before the
    // next one starts.
    NetworkGameTest() {
        NetworkTest::PinLoopback();
        heard.clear();
        stopOnAccept = nullptr;
        refusals = 0;
    }
    // Frees the process's one running slot for the next test. After a test that stopped the game
    // itself, this call just returns false.
    ~NetworkGameTest() override { net.Stop(); }

    // The rate of 60 ticks per second matters to the tick test, which expects an interval of 1/60
    // s.
    bool StartHost(const char* password = "") {
        return net.Start(true, &Record, "alpha", password, 0, 0, 60, Port(0), 0);
    }
    // HostSession is not tried when Start failed. Four places are enough for the host and the two
    // raw clients of the largest test here.
    bool Host(const char* password = "", std::uint32_t maxPlayers = 4) {
        return StartHost(password) && net.HostSession("host", maxPlayers, 1, 0.05f);
    }
    // Frames until done or a bounded wait is over.
    template <typename Done>
    bool FramesUntil(Done done, double ms = NetworkTest::GiveUpMs) {
        // The limit is real time, not a number of frames: the loop does not sleep, and each pass
        // tells the game that 1/60 s went by, however short it really was.
        const double end = Core::GetTime() + ms;
        while (!done() && Core::GetTime() < end) {
            net.UpdatePlayerInput(1.0f / 60.0f);
            net.Update(1.0f / 60.0f);
        }
        // Asked once more, so a condition met by the very last frame still counts. A done that
        // reads from a socket must therefore remember its result, or this extra call would read
        // again and lose it.
        return done();
    }

    Orvane::NetworkGame net;
};

// A raw connection to the host, speaking the protocol by hand.
class RawClient {
public:
    // receiveBuffer: SO_RCVBUF before the connect (0 keeps the default).
    explicit RawClient(const Network::Address& host, int type = SOCK_STREAM, int receiveBuffer = 0) {
        fd = socket(AF_INET, type, 0);
        // This must come before the connect, since TCP settles its window scaling during the
        // handshake.
        if (receiveBuffer > 0)
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        // The port stays 0, so the system picks a free one; only the loopback address is fixed.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        // For a stream socket, true means the system completed the handshake, which can happen
        // before the host has accepted the connection. For a datagram socket, connect only stores
        // the peer's address and contacts nobody.
        connected = connect(fd, reinterpret_cast<const sockaddr*>(&host.GetSockAddr()),
                            sizeof(sockaddr_in)) == 0;
        // 200000 microseconds are 200 ms. A recv with nothing to read then fails with EAGAIN or
        // EWOULDBLOCK instead of blocking the thread that also has to run the host's frames.
        timeval timeout{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    }
    // Closing the socket is also how a test makes a client leave the session.
    ~RawClient() { close(fd); }
    // Ends both directions: a send blocked on a host that stopped reading
    // returns, and so does a read.
    void Shutdown() { shutdown(fd, SHUT_RDWR); }
    // Reads what arrives within the receive time-out; false once the
    // connection has ended.
    bool ReadSome() {
        // The bytes are thrown away: this only drains the connection and does not keep to message
        // boundaries, so it does not mix with ReadMessage on the same client.
        std::uint8_t buffer[64 * 1024];
        const ssize_t count = recv(fd, buffer, sizeof(buffer), 0);
        // A count of 0 is the orderly end of a stream. A time-out or an interrupted call leaves
        // the connection alive; another error, such as a reset, counts as its end.
        return count > 0 ||
               (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    }
    // A copy would share fd, and both destructors would close it.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool SendJoinRequest(const char* password, const char* name) {
        // The request claims port 1 as the player's address. A later test relies on this to show
        // that the host does not use the claim.
        Orvane::ZelPlayer player(name, true, false, Network::Address("127.0.0.1", 1));
        Orvane::NetProtocol::PacketWriter payload;
        Orvane::NetProtocol::WriteJoinRequest(password, player, payload);
        return SendMessage(Orvane::NetPacketType::JoinRequest, payload);
    }
    // A message is an 8-byte header followed by the payload, and the size in the header counts
    // both: a payload of 4 bytes is sent as 12.
    bool SendMessage(Orvane::NetPacketType type, const Orvane::NetProtocol::PacketWriter& payload) {
        std::vector<std::uint8_t> message(8 + payload.Size());
        Network::MessageHeader::Write(message.data(), Orvane::ToWire(type),
                                      static_cast<std::int32_t>(message.size()));
        std::copy(payload.Data(), payload.Data() + payload.Size(), message.begin() + 8);
        // MSG_NOSIGNAL makes a send on a broken connection return an error, where SIGPIPE would
        // end the test process. A partly sent message counts as a failure.
        return send(fd, message.data(), message.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(message.size());
    }
    // The next whole message. Without giveUp a pause of about 200 ms ends
    // the read (false); with it the read waits on until giveUp is set.
    bool ReadMessage(std::int32_t& type, std::vector<std::uint8_t>& payload,
                     const std::atomic<bool>* giveUp = nullptr) {
        std::uint8_t header[8];
        if (!ReadFully(header, sizeof(header), giveUp))
            return false;
        const auto [readType, total] = Network::MessageHeader::Read(header);
        type = readType;
        // The total includes the header already read, so a total of 12 leaves 4 bytes to read. It
        // must be at least 8 for the subtraction to hold.
        payload.assign(static_cast<std::size_t>(total) - 8, 0);
        return ReadFully(payload.data(), payload.size(), giveUp);
    }
    // The code of the next JoinReply, read without blocking for long; other
    // messages are skipped. 0 when none came.
    std::int32_t ReadJoinReply() {
        // The replies of accepted and refused requests both come through here: an accepted one
        // gives a number above 0, a refused one a Refused code. Messages passed over on the way
        // are gone for later reads.
        std::int32_t type = 0;
        std::vector<std::uint8_t> payload;
        while (ReadMessage(type, payload)) {
            if (type == Orvane::ToWire(Orvane::NetPacketType::JoinReply) && payload.size() == 4)
                return Network::MessageHeader::ReadInt32(payload.data());
        }
        return 0;
    }
    bool connected = false;

private:
    // Loops because a stream may deliver one message in several pieces. A size of 0 succeeds at
    // once, which covers messages without a payload. giveUp is looked at only after a recv that
    // brought nothing, so setting it takes effect within about one 200 ms time-out. The test for 0
    // comes before errno is read, because errno is only set when recv fails.
    bool ReadFully(std::uint8_t* into, std::size_t size, const std::atomic<bool>* giveUp) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t count = recv(fd, into + done, size - done, 0);
            if (count > 0)
                done += static_cast<std::size_t>(count);
            else if (count == 0 || giveUp == nullptr || giveUp->load() ||
                     (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return false;
        }
        return true;
    }

    int fd = -1;
};

TEST(NetworkGameCreator, AProgramThatLinksTheNetworkGameGivesItToEveryGame) {
    // The static registration survived the link: the game's network game
    // object is the real one, not the local face.
    std::unique_ptr<Orvane::ZelNet> made(Orvane::ZelNet::Create());
    EXPECT_NE(dynamic_cast<Orvane::NetworkGame*>(made.get()), nullptr);
}

TEST_F(NetworkGameTest, StartNeedsACallbackAndOnlyOneNetworkGameRunsPerProcess) {
    EXPECT_FALSE(net.Start(true, nullptr, "alpha", "", 0, 0, 60, Port(0), 0));
    EXPECT_EQ(Orvane::NetworkGame::GetRunning(), nullptr);
    ASSERT_TRUE(StartHost());
    EXPECT_EQ(Orvane::NetworkGame::GetRunning(), &net);
    Orvane::NetworkGame other;
    // Port(1) differs from the port net holds, so a taken port cannot be the reason for this
    // refusal.
    EXPECT_FALSE(other.Start(true, &Record, "beta", "", 0, 0, 60, Port(1), 0));
    EXPECT_FALSE(other.Stop());
    // The refused starts must leave net running, as the successful Stop right after this shows.
    EXPECT_FALSE(StartHost());
    EXPECT_TRUE(net.Stop());
    EXPECT_FALSE(net.Stop());
    EXPECT_EQ(Orvane::NetworkGame::GetRunning(), nullptr);
}

TEST_F(NetworkGameTest, AClientWhoseDiscoveryPortIsTakenDoesNotStart) {
    // A socket bound without address reuse keeps the port to itself.
    const int taken = socket(AF_INET, SOCK_DGRAM, 0);
    // The address stays zero, which is INADDR_ANY, so the port is taken on every local IPv4
    // interface.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(Port(2));
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // A failed Start has to undo itself: the next two checks want neither a running game nor a
    // session left over.
    EXPECT_FALSE(net.Start(false, &Record, "", "", 0, 0, 60, Port(2), 0));
    EXPECT_EQ(Orvane::NetworkGame::GetRunning(), nullptr);
    EXPECT_EQ(net.GetSession(), nullptr);
    close(taken);
}

// The interval is one over the rate, so raising 0 to 1 keeps it finite.
TEST_F(NetworkGameTest, ZeroTicksPerSecondRunAtOneTickASecond) {
    ASSERT_TRUE(net.Start(true, &Record, "alpha", "", 0, 0, 0, Port(0), 0));
    EXPECT_EQ(net.GetTicksPerSecond(), 1);
    EXPECT_FLOAT_EQ(net.GetTickInterval(), 1.0f);
}

TEST_F(NetworkGameTest, OneTickAFrameNeverLetsTheTickTimeGrowBeyondAFrame) {
    ASSERT_TRUE(StartHost());
    EXPECT_FLOAT_EQ(net.GetTickInterval(), 1.0f / 60.0f);
    // Each frame lasts two tick intervals but yields one tick. Without a limit, 1/60 s would be
    // left over every time, about 0.33 s after the 20 frames below.
    const float frame = 1.0f / 30.0f;
    for (int i = 0; i < 20; ++i) {
        net.Update(frame);
        EXPECT_LE(net.GetTickTime(), frame + 1e-6f);
    }
    // Taken directly: a long frame gives one tick and keeps one frame's worth.
    EXPECT_TRUE(net.TakeTick(0.01f));
    // A frame of 0.01 s is shorter than the 1/60 s interval, so the tick just taken needed time
    // kept from the loop. What remains is cut down to the new, shorter frame.
    EXPECT_LE(net.GetTickTime(), 0.01f + 1e-6f);
}

TEST_F(NetworkGameTest, HostingMakesTheFirstPlayerAndASecondHostSessionIsRefused) {
    EXPECT_FALSE(net.HostSession("host", 4, 1, 0.05f)); // not started
    ASSERT_TRUE(Host());
    ASSERT_NE(net.GetLocalPlayer(), nullptr);
    // Kept to show further down that the refused second HostSession did not replace the player.
    const std::uint32_t id = net.GetLocalPlayer()->GetID();
    EXPECT_GE(id, 1u);
    EXPECT_TRUE(net.GetLocalPlayer()->IsHost());
    EXPECT_TRUE(net.GetLocalPlayer()->IsLocal());
    EXPECT_TRUE(net.IsNetworkGame());
    EXPECT_TRUE(net.IsServer());
    EXPECT_NE(net.GetHostAddress().GetPort(), 0);
    EXPECT_FALSE(net.HostSession("again", 4, 1, 0.05f));
    EXPECT_EQ(net.GetLocalPlayer()->GetID(), id);
    // The application heard of the session before it was a network game.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "hosted");
    EXPECT_FALSE(networkGameAtHosted);
    EXPECT_EQ(heard[1], "arrived " + std::to_string(id));
    // The session group holds the host's player; "All_Players" is found
    // by its id with no owner asked for.
    EXPECT_EQ(net.FindGroup(net.GetAllPlayers()->GetID()), net.GetAllPlayers());
    EXPECT_EQ(net.FindGroup(Core::String("All_Players")), net.GetAllPlayers());
}

TEST_F(NetworkGameTest, AClientCannotHostAndAHostCannotJoin) {
    ASSERT_TRUE(net.Start(false, &Record, "", "", 0, 0, 60, Port(1), 0));
    EXPECT_FALSE(net.HostSession("host", 4, 1, 0.05f));
    net.Stop();
    ASSERT_TRUE(Host());
    // The address is that of a live host, net itself, so the join is not refused for want of
    // somewhere to connect.
    EXPECT_FALSE(net.JoinSession("me", net.GetHostAddress(), ""));
}

TEST_F(NetworkGameTest, StoppingAHostEndsTheGameWithADepartureThenALostSession) {
    ASSERT_TRUE(Host());
    // Read now, because Stop removes the local player.
    const std::uint32_t id = net.GetLocalPlayer()->GetID();
    // Drops the messages from hosting, so the comparison below covers exactly what Stop reports,
    // in order.
    heard.clear();
    EXPECT_TRUE(net.Stop());
    EXPECT_FALSE(net.IsNetworkGame());
    EXPECT_EQ(net.GetLocalPlayer(), nullptr);
    EXPECT_EQ(net.GetAllPlayers()->GetSize(), 0u);
    EXPECT_EQ(heard, (std::vector<std::string>{"departed " + std::to_string(id), "lost"}));
    // The object can start again.
    EXPECT_TRUE(Host());
}

// Having no receivers counts as success on a host, while the same two calls return false on the
// client in the next test, which is in no session.
TEST_F(NetworkGameTest, ASendToAllOnAHostWithoutRemotePlayersSendsNothingAndSucceeds) {
    ASSERT_TRUE(Host());
    const std::uint32_t value = 5;
    EXPECT_TRUE(net.SendToGroup(12, &value, 4, nullptr, true));
    EXPECT_TRUE(net.SendTextMessage(true, "hi", false));
}

TEST_F(NetworkGameTest, AClientThatHasNotJoinedSendsNothing) {
    ASSERT_TRUE(net.Start(false, &Record, "", "", 0, 0, 60, Port(1), 0));
    const std::uint32_t value = 5;
    EXPECT_FALSE(net.SendToGroup(12, &value, 4, nullptr, true));
    EXPECT_FALSE(net.SendTextMessage(true, "hi", false));
    Core::Ref<Orvane::ZelGroup> group(new Orvane::ZelGroup("red", nullptr));
    EXPECT_FALSE(net.CreateGroup(group));
    EXPECT_FALSE(net.DestroyGroup(group));
}

// The IP address is the same for all records, so the port alone decides whether two of them are
// the same session.
Orvane::ZelBroadcast Announced(const char* name, int port) {
    Orvane::ZelBroadcast record;
    record.hostName = name;
    record.address = Network::Address("127.0.0.1", port);
    return record;
}

TEST_F(NetworkGameTest, AnAnnouncementFromAKnownAddressReplacesItsRecord) {
    net.AddOrUpdateSession(Announced("first", 4000));
    net.AddOrUpdateSession(Announced("second", 4001));
    net.AddOrUpdateSession(Announced("renamed", 4000));
    ASSERT_EQ(net.GetSessions().size(), 2u);
    // The new record takes the old one's place at the front; it is not moved to the end.
    EXPECT_EQ(net.GetSessions()[0].hostName, Core::String("renamed"));
    EXPECT_EQ(net.GetSessions()[1].hostName, Core::String("second"));
}

TEST_F(NetworkGameTest, ASessionNotAnnouncedForHalfASecondLeavesTheList) {
    net.AddOrUpdateSession(Announced("first", 4000));
    net.AgeSessions(0.3f);
    net.AddOrUpdateSession(Announced("second", 4001));
    // The first record is now 0.3 + 0.19 = 0.49 s old and still listed. The next 0.01 s brings it
    // to the limit of 0.5 s, while the second is then only 0.2 s old.
    net.AgeSessions(0.19f);
    EXPECT_EQ(net.GetSessions().size(), 2u);
    net.AgeSessions(0.01f);
    ASSERT_EQ(net.GetSessions().size(), 1u);
    EXPECT_EQ(net.GetSessions()[0].hostName, Core::String("second"));
}

TEST_F(NetworkGameTest, AStoppedClientKeepsTheSessionsItDiscovered) {
    ASSERT_TRUE(net.Start(false, &Record, "", "", 0, 0, 60, Port(1), 0));
    net.AddOrUpdateSession(Announced("first", 4000));
    EXPECT_TRUE(net.Stop());
    ASSERT_EQ(net.GetSessions().size(), 1u);
    EXPECT_EQ(net.GetSessions()[0].hostName, Core::String("first"));
}

TEST_F(NetworkGameTest, TheDiscoveredListStopsAtItsCap) {
    for (int i = 0; i < 100; ++i)
        net.AddOrUpdateSession(Announced("many", 4000 + i));
    EXPECT_EQ(net.GetSessions().size(), Orvane::NetworkGame::MaxSessions);
    // Known addresses are still refreshed.
    net.AddOrUpdateSession(Announced("again", 4000));
    // The entry for port 4000 is still at the front, so a full list turns new addresses away and
    // does not push out old ones.
    EXPECT_EQ(net.GetSessions()[0].hostName, Core::String("again"));
}

TEST_F(NetworkGameTest, ARepeatedJoinRequestOnOneConnectionMakesNoGhostMember) {
    ASSERT_TRUE(Host());
    RawClient client(net.GetHostAddress());
    ASSERT_TRUE(client.connected);
    ASSERT_TRUE(client.SendJoinRequest("", "raw"));
    ASSERT_TRUE(FramesUntil([this] { return net.GetAllPlayers()->GetSize() == 2; }));
    // The reply leaves on the session's worker, in its own time.
    std::int32_t id = 0;
    FramesUntil([&] {
        // Skips the read once the id is known, since FramesUntil calls this again before it
        // returns. Each empty read may hold up the frames for about 200 ms.
        if (id == 0)
            id = client.ReadJoinReply();
        return id != 0;
    });
    EXPECT_GT(id, 0);
    ASSERT_TRUE(client.SendJoinRequest("", "raw again"));
    // The condition never holds, so this runs frames for the full 300 ms and gives the host time
    // to act on the second request. Without that time the checks below would prove nothing.
    FramesUntil([] { return false; }, 300.0);
    EXPECT_EQ(net.GetAllPlayers()->GetSize(), 2u);
    EXPECT_EQ(client.ReadJoinReply(), 0); // no second answer
}

TEST_F(NetworkGameTest, AClientWhoseConnectionClosesLeavesTheSession) {
    ASSERT_TRUE(Host());
    std::uint32_t id = 0;
    {
        // The inner block ends the client's life: its destructor closes the connection, and that
        // is the departure the test waits for.
        RawClient client(net.GetHostAddress());
        ASSERT_TRUE(client.SendJoinRequest("", "raw"));
        ASSERT_TRUE(FramesUntil([this] { return net.GetAllPlayers()->GetSize() == 2; }));
        // The id is copied while the player is still a member; the departure message is checked
        // against it later.
        id = net.FindPlayer(Core::String("raw"))->GetID();
    }
    ASSERT_TRUE(FramesUntil([this] { return net.GetAllPlayers()->GetSize() == 1; }));
    // The departure is the last thing heard, with no "lost" after it: losing a remote player does
    // not end the host's session.
    EXPECT_EQ(heard.back(), "departed " + std::to_string(id));
    EXPECT_TRUE(net.IsNetworkGame());
}

TEST_F(NetworkGameTest, AJoinRequestSentAsADatagramIsIgnored) {
    ASSERT_TRUE(Host());
    RawClient datagram(net.GetHostAddress(), SOCK_DGRAM);
    // Success only means that the datagram was sent, not that anyone took it.
    ASSERT_TRUE(datagram.SendJoinRequest("", "ghost"));
    FramesUntil([] { return false; }, 300.0);
    EXPECT_EQ(net.GetAllPlayers()->GetSize(), 1u);
    // The application must not even be asked, which is a stronger check than the unchanged group
    // size.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "accept"), 0);
}

TEST_F(NetworkGameTest, AJoinedPlayerIsReachedAtItsConnectionNotAtItsClaimedAddress) {
    ASSERT_TRUE(Host());
    RawClient client(net.GetHostAddress());
    ASSERT_TRUE(client.SendJoinRequest("", "raw")); // claims 127.0.0.1:1
    ASSERT_TRUE(FramesUntil([this] { return net.GetAllPlayers()->GetSize() == 2; }));
    Orvane::ZelPlayer* player = net.FindPlayer(Core::String("raw"));
    ASSERT_NE(player, nullptr);
    // Port 1 is what the request claimed; the client's real port was picked by the system.
    EXPECT_NE(player->GetAddress().GetPort(), 1);
    EXPECT_FALSE(player->IsLocal());
}

TEST_F(NetworkGameTest, AStopAskedForByTheApplicationDuringEventsWaitsForThemToEnd) {
    ASSERT_TRUE(Host());
    // Record now calls Stop from within the host's own event handling. That call must answer true
    // at once, while the game itself stops only when the events are done.
    stopOnAccept = &net;
    RawClient client(net.GetHostAddress());
    ASSERT_TRUE(client.SendJoinRequest("", "raw"));
    ASSERT_TRUE(FramesUntil([this] { return !net.IsRunning(); }));
    EXPECT_TRUE(stopAnswer);
    EXPECT_EQ(Orvane::NetworkGame::GetRunning(), nullptr);
    EXPECT_FALSE(net.IsNetworkGame());
    // The join went on to its end before the session stopped.
    const auto accept = std::find(heard.begin(), heard.end(), "accept");
    const auto lost = std::find(heard.begin(), heard.end(), "lost");
    ASSERT_NE(accept, heard.end());
    ASSERT_NE(lost, heard.end());
    // Both iterators point into heard, so the comparison is one of positions: "accept" was
    // recorded first.
    EXPECT_LT(accept, lost);
}

TEST_F(NetworkGameTest, APlayerTheApplicationRefusedStillUsedAnId) {
    ASSERT_TRUE(Host());
    const std::uint32_t hostId = net.GetLocalPlayer()->GetID();
    refusals = 1;
    RawClient refused(net.GetHostAddress());
    ASSERT_TRUE(refused.SendJoinRequest("", "refused"));
    std::int32_t code = 0;
    FramesUntil([&] {
        if (code == 0)
            code = refused.ReadJoinReply();
        return code != 0;
    });
    EXPECT_EQ(code, Orvane::NetProtocol::RefusedByApplication);
    RawClient accepted(net.GetHostAddress());
    ASSERT_TRUE(accepted.SendJoinRequest("", "accepted"));
    ASSERT_TRUE(FramesUntil([this] { return net.GetAllPlayers()->GetSize() == 2; }));
    // If the host has id 1, the refused player used up 2 and the accepted one gets 3. Ids of
    // refused players are not handed out again.
    EXPECT_EQ(net.FindPlayer(Core::String("accepted"))->GetID(), hostId + 2);
}

TEST_F(NetworkGameTest, ARefusedConnectionIsClosed) {
    ASSERT_TRUE(Host("secret"));
    RawClient client(net.GetHostAddress());
    ASSERT_TRUE(client.SendJoinRequest("wrong", "raw"));
    std::int32_t code = 0;
    FramesUntil([&] {
        if (code == 0)
            code = client.ReadJoinReply();
        return code != 0;
    });
    EXPECT_EQ(code, Orvane::NetProtocol::RefusedPassword);
    // The refusal has been read by now, so the reply reached the client before the connection was
    // closed.
    FramesUntil([this] { return net.GetSession()->GetConnectionCount() == 0; });
    // The result of the wait is not used; checking the count itself prints the actual number when
    // the test fails.
    EXPECT_EQ(net.GetSession()->GetConnectionCount(), 0u);
    EXPECT_EQ(net.GetAllPlayers()->GetSize(), 1u);
}

TEST_F(NetworkGameTest, APlayerThatStopsReadingIsDroppedWithoutHoldingUpTheHostsRelays) {
    ASSERT_TRUE(Host());
    // A send that waited, for the stalled player or for the blocking
    // time-out, would return only after the player began to read.
    net.GetSession()->SetBlockingTimeout(2 * NetworkTest::PeerStall::HeldOutMs);
    // One player joins and never reads again (a small receive buffer fills
    // at once); another sends data to all players and reads everything.
    RawClient stalled(net.GetHostAddress(), SOCK_STREAM, 4096);
    RawClient talker(net.GetHostAddress());
    ASSERT_TRUE(stalled.connected && talker.connected);
    ASSERT_TRUE(stalled.SendJoinRequest("", "stalled"));
    // Waiting after each request fixes the order of joining and makes sure both names can be
    // looked up below.
    ASSERT_TRUE(FramesUntil([this] { return net.GetAllPlayers()->GetSize() == 2; }));
    ASSERT_TRUE(talker.SendJoinRequest("", "talker"));
    ASSERT_TRUE(FramesUntil([this] { return net.GetAllPlayers()->GetSize() == 3; }));
    // Ids are kept instead of player pointers, because the stalled player is expected to be
    // removed.
    const std::uint32_t stalledId = net.FindPlayer(Core::String("stalled"))->GetID();
    const std::uint32_t talkerId = net.FindPlayer(Core::String("talker"))->GetID();

    // Far more than the stalled player's socket buffers hold.
    constexpr std::uint32_t count = 256;
    // 256 messages of 32 KiB make 8 MiB for each receiver, against a receive buffer requested at
    // 4096 bytes.
    const std::vector<std::uint8_t> bytes(32 * 1024, 0x5A);
    // Ends both threads: the sender checks it in its loops, and the reader gets it as giveUp.
    std::atomic<bool> stop{false};
    std::atomic<std::uint32_t> received{0};
    std::vector<std::uint32_t> values; // the reader's until it is joined
    // The talker is a member of the group it sends to, so its own data comes back to it through
    // the host. This thread only reads from the socket and the sender only writes to it, so the
    // two need no lock.
    std::thread reader([&] {
        std::int32_t type = 0;
        std::vector<std::uint8_t> payload;
        while (received.load() < count && talker.ReadMessage(type, payload, &stop)) {
            Orvane::NetProtocol::DataFields data;
            // Other messages, such as the talker's join reply, arrive on the same stream and must
            // not be counted.
            if (type == Orvane::ToWire(Orvane::NetPacketType::Data) &&
                Orvane::NetProtocol::ReadData(payload.data(), static_cast<std::uint32_t>(payload.size()), data) &&
                data.size == bytes.size()) {
                values.push_back(data.value);
                received.fetch_add(1);
            }
        }
    });
    // Looked up here so that the sender thread makes no call into net while the frames run.
    const std::uint32_t allPlayers = net.GetAllPlayers()->GetID();
    // The talker keeps at most a window of its messages in flight, as a
    // player that keeps up with the game does.
    constexpr std::uint32_t window = 16;
    std::thread sender([&] {
        for (std::uint32_t value = 0; value < count && !stop.load(); ++value) {
            // With a window of 16, value 16 waits until one message has come back, so at most 16 *
            // 32 KiB = 512 KiB are under way.
            while (value >= received.load() + window && !stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Orvane::NetProtocol::PacketWriter payload;
            Orvane::NetProtocol::WriteData(
                {talkerId, allPlayers, value, static_cast<std::uint32_t>(bytes.size()), bytes.data()},
                payload);
            if (!talker.SendMessage(Orvane::NetPacketType::Data, payload))
                break;
        }
    });
    // Every frame relays what arrived: none may wait for the stalled player.
    const std::string departed = "departed " + std::to_string(stalledId);
    bool finished = false;
    bool framesWaited = false;
    {
        NetworkTest::PeerStall stall([&stalled] { return stalled.ReadSome(); });
        // Both parts are needed: the stalled player has been dropped, and the talker has got back
        // everything it sent.
        finished = FramesUntil([&] {
            return std::find(heard.begin(), heard.end(), departed) != heard.end() &&
                   received.load() >= count;
        });
        // Asked right after the frames end, while stall still exists. A false answer is what the
        // test counts as a frame having waited.
        framesWaited = !stall.Done();
    }
    // Must be set before the joins, or a sender waiting for its window or a reader waiting for
    // data might never return.
    stop.store(true);
    // Out of time, the host no longer reads: the talker's send may be
    // blocked on it, and the test must fail, not hang.
    if (!finished)
        talker.Shutdown();
    // Both threads are joined before the first ASSERT below: an ASSERT leaves the function at
    // once, and destroying a thread that was not joined ends the process.
    sender.join();
    reader.join();

    EXPECT_FALSE(framesWaited) << "a frame waited for the stalled player to read";
    EXPECT_NE(std::find(heard.begin(), heard.end(), departed), heard.end());
    EXPECT_EQ(net.FindPlayer(stalledId), nullptr);
    ASSERT_NE(net.FindPlayer(talkerId), nullptr);
    ASSERT_EQ(values.size(), count);
    // The values were sent as 0, 1, 2 and so on, so equality with the index shows that none was
    // lost, doubled or overtaken.
    for (std::uint32_t index = 0; index < count; ++index)
        ASSERT_EQ(values[index], index) << "out of order at " << index;
}

TEST_F(NetworkGameTest, RemoteKeysLastOneFrameAndTheHostsOwnKeyboardIsLeftAlone) {
    ASSERT_TRUE(Host());
    Core::Ref<Orvane::ZelPlayer> remote(
        new Orvane::ZelPlayer("remote", false, false, Network::Address("127.0.0.1", 9)));
    // Set by hand, since this player does not come in through a join request; 1000 keeps clear of
    // the host's own low id.
    remote->SetID(1000);
    ASSERT_TRUE(net.AddPlayer(remote));
    ASSERT_NE(remote->GetKeyboard(), nullptr);
    Input::KeyChange record;
    record.state.isPressed = 1;
    record.virtualKey = 0x41;
    // The size is given in bytes and here covers exactly one record.
    remote->GetKeyboard()->SetKeyRecords(&record, sizeof(record));
    EXPECT_TRUE(remote->GetKeyboard()->AnyKey());
    // One call is enough to end the keys, although no new record said that they were released.
    net.UpdatePlayerInput(1.0f / 60.0f);
    EXPECT_FALSE(remote->GetKeyboard()->AnyKey());
    // Without a game the host's own player has no keyboard to clear.
    EXPECT_EQ(net.GetLocalPlayer()->GetKeyboard(), nullptr);
}

} // namespace NetworkGameTests
