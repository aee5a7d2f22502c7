/*
 * Runs sessions and a session manager against real loopback sockets, and checks the outcome
 * through return values, recorded events and the options the kernel reports. The fixture starts a
 * session whose events go to a recorder; the tests then create, connect and close sockets by
 * integer key. Creation is reported inside the call itself, while a close passes through a worker
 * that removes the record, and its event arrives only when the session is dispatched. Tests
 * therefore pump the session until a condition holds before they judge a close.
 */
#include "network/Network_Engine.h"

#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Network::Zel_Session;
using NetworkTest::Loopback;
namespace Sockets = Network::Sockets;
using NetworkTest::PumpUntil;
using NetworkTest::Recorder;

using NetworkTest::Datagram;
using NetworkTest::Stream;

class NetworkSessionSockets : public testing::Test {
protected:
    void SetUp() override {
        // The address must be pinned before the session starts, because starting is when the
        // session takes its local address.
        NetworkTest::PinLoopback();
        ASSERT_TRUE(NetworkTest::StartPolled(session, recorder));
    }
    // A test may already have stopped the session; the second Stop then returns false, and the
    // result is ignored here.
    void TearDown() override { session.Stop(); }

    int IntOption(const Network::Socket* record, int level, int name) {
        int value = -1;
        socklen_t length = sizeof value;
        getsockopt(record->handle, level, name, &value, &length);
        return value;
    }

    // Declared before the session so that it is destroyed after it: members go in reverse order,
    // and the session reports to this recorder.
    Recorder recorder;
    Zel_Session session;
};

TEST_F(NetworkSessionSockets, StartingTakesThePinnedLocalAddress) {
    EXPECT_EQ(std::string(session.GetLocalAddressText()), "127.0.0.1");
    // The value is in host order, one byte per part: 0x7F is 127, then 0, 0 and 1.
    EXPECT_EQ(session.GetLocalHostAddress().GetIPv4(), 0x7F000001u);
    EXPECT_FALSE(session.GetHostName().empty());
}

TEST_F(NetworkSessionSockets, CreatingASocketDeliversSocketCreatedAtOnceOnTheCaller) {
    Network::Socket* record = session.CreateSocket(7, Datagram, Loopback(), 0, 0);
    ASSERT_NE(record, nullptr);
    // Nothing is pumped between the create and this read, so the event can be present only if
    // CreateSocket delivered it before returning.
    const auto created = recorder.OfKind(Network::SocketCreated);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].key, 7);
    EXPECT_FALSE(created[0].hasSocket);
    EXPECT_EQ(created[0].thread, std::this_thread::get_id());
}

TEST_F(NetworkSessionSockets, ATakenKeyIsRefusedAndAClosedKeyIsReused) {
    ASSERT_NE(session.CreateSocket(7, Datagram, Loopback(), 0, 0), nullptr);
    // The type differs from the first socket's, which shows that the key alone decides the
    // refusal.
    EXPECT_EQ(session.CreateSocket(7, Stream, Loopback(), 0, 0), nullptr);
    EXPECT_EQ(session.GetSocketCount(), 1u);

    ASSERT_TRUE(session.CloseSocket(7, false));
    // The closed record may still wait for the worker; it does not count.
    EXPECT_NE(session.CreateSocket(7, Stream, Loopback(), 0, 0), nullptr);
    // The record goes first, its event follows on the next dispatch.
    ASSERT_TRUE(PumpUntil({&session}, [&] {
        // Both halves are needed: the count drops to 1, the new stream socket, before the closed
        // event of the old one has been dispatched.
        return session.GetSocketCount() == 1 && recorder.Count(Network::SocketClosed) == 1;
    }));
}

TEST_F(NetworkSessionSockets, OptionBitsAreAppliedToTheSocket) {
    using namespace Network;
    // The raw value 0x51 has three bits set, 0x40, 0x10 and 0x01, and three effects are checked:
    // broadcast, address reuse and non-blocking mode.
    Socket* discovery = session.CreateSocket(1, Datagram, Address(nullptr, 0), 1, 0x51);
    ASSERT_NE(discovery, nullptr);
    EXPECT_NE(IntOption(discovery, SOL_SOCKET, SO_BROADCAST), 0);
    EXPECT_NE(IntOption(discovery, SOL_SOCKET, SO_REUSEADDR), 0);
    EXPECT_NE(fcntl(discovery->handle, F_GETFL) & O_NONBLOCK, 0);

    Socket* stream = session.CreateSocket(
        2, Stream, Loopback(), 0, OptionKeepAlive | OptionNoDelay | OptionDontRoute | OptionDontLinger);
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(IntOption(stream, SOL_SOCKET, SO_KEEPALIVE), 0);
    EXPECT_NE(IntOption(stream, IPPROTO_TCP, TCP_NODELAY), 0);
    EXPECT_NE(IntOption(stream, SOL_SOCKET, SO_DONTROUTE), 0);
    // Starts with both fields non-zero, so the zeros expected below must have been written by
    // getsockopt.
    linger lingerValue{1, 1};
    socklen_t length = sizeof lingerValue;
    ASSERT_EQ(getsockopt(stream->handle, SOL_SOCKET, SO_LINGER, &lingerValue, &length), 0);
    EXPECT_EQ(lingerValue.l_onoff, 0);
    EXPECT_EQ(lingerValue.l_linger, 0);
    // Key 3 of the game: no options, a blocking socket.
    Socket* blocking = session.CreateSocket(3, Stream, Loopback(), 0, 0);
    ASSERT_NE(blocking, nullptr);
    EXPECT_EQ(fcntl(blocking->handle, F_GETFL) & O_NONBLOCK, 0);
}

// The lingering option is tolerated on a datagram socket, unlike OptionNoDelay, which makes the
// whole creation fail in the next test.
TEST_F(NetworkSessionSockets, DontLingerIsIgnoredOnADatagramSocket) {
    EXPECT_NE(session.CreateSocket(4, Datagram, Loopback(), 0, Network::OptionDontLinger), nullptr);
}

// A socket that cannot be made frees its key at once, and its record is
// closed as any other: the worker removes it and reports SocketClosed, in
// the order the closes were asked for.
TEST_F(NetworkSessionSockets, ASocketThatCannotBeMadeFreesItsKeyAndIsReportedClosed) {
    struct Case {
        const char* name;
        bool bindTaken; // bound to an address another socket holds
        int options;
    };
    const Case cases[] = {
        // TCP_NODELAY has no meaning on a datagram socket.
        {.name = "an option fails", .bindTaken = false, .options = Network::OptionNoDelay},
        {.name = "the bind fails", .bindTaken = true, .options = 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own recorder and session, so event counts start from zero and nothing
        // carries over from the case before.
        Recorder events;
        Zel_Session own;
        ASSERT_TRUE(NetworkTest::StartPolled(own, events));
        ASSERT_NE(own.CreateSocket(6, Datagram, Loopback(), 0, 0), nullptr);
        Network::Address bindAddress = Loopback();
        if (test.bindTaken) {
            ASSERT_TRUE(own.GetLocalAddress(6, bindAddress));
        }
        EXPECT_EQ(own.CreateSocket(4, Datagram, bindAddress, 0, test.options), nullptr);
        // The one creation event belongs to key 6; the failed attempt for key 4 must not report
        // any.
        EXPECT_EQ(events.Count(Network::SocketCreated), 1u);
        EXPECT_NE(own.CreateSocket(4, Datagram, Loopback(), 0, 0), nullptr);
        // Closed after the failed key 4, so its event comes last. Waiting for key 6 at the back of
        // the list thus ensures that the event for key 4 has arrived too.
        ASSERT_TRUE(own.CloseSocket(6, false));
        ASSERT_TRUE(PumpUntil({&own}, [&] {
            const auto closed = events.OfKind(Network::SocketClosed);
            return !closed.empty() && closed.back().key == 6;
        }));
        const auto closed = events.OfKind(Network::SocketClosed);
        // Three records were made: key 6, the failed key 4 and the second key 4. The first two are
        // closed, which gives two events and leaves one socket.
        ASSERT_EQ(closed.size(), 2u);
        EXPECT_EQ(closed[0].key, 4);
        EXPECT_EQ(own.GetSocketCount(), 1u); // the live key 4 made again
        own.Stop();
    }
}

TEST_F(NetworkSessionSockets, GetLocalAddressReportsThePortTheSystemChose) {
    ASSERT_NE(session.CreateSocket(4, Datagram, Loopback(0), 0, 0), nullptr);
    Network::Address local;
    ASSERT_TRUE(session.GetLocalAddress(4, local));
    // Port 0 in the bind asks the system to pick a free port, so a non-zero value shows that the
    // address was read back from the socket.
    EXPECT_NE(local.GetPort(), 0);
    EXPECT_EQ(local.GetIPv4(), 0x7F000001u);
    EXPECT_EQ(std::string(local.GetText()), "127.0.0.1");
    Network::Address unknown;
    EXPECT_FALSE(session.GetLocalAddress(9, unknown));
    EXPECT_FALSE(session.GetPeerAddress(9, unknown));
    EXPECT_FALSE(session.SetSocketFlags(9, 1));
}

TEST_F(NetworkSessionSockets, ListeningTwiceIsRefusedAndCreatesNothing) {
    ASSERT_TRUE(session.Listen(Loopback(0), 4));
    EXPECT_FALSE(session.Listen(Loopback(0), 4));
    EXPECT_EQ(session.GetSocketCount(), 1u);
    EXPECT_TRUE(session.StopListening(true));
    // No pumping is needed before this check: with true passed, the listener's record is already
    // gone when StopListening returns.
    EXPECT_EQ(session.GetSocketCount(), 0u);
    EXPECT_TRUE(session.Listen(Loopback(0), 4));
}

TEST_F(NetworkSessionSockets, AWaitingCloseReturnsOnceTheWorkerHasRemovedTheRecord) {
    ASSERT_NE(session.CreateSocket(6, Datagram, Loopback(), 0, 0), nullptr);
    EXPECT_TRUE(session.CloseSocket(6, true));
    EXPECT_EQ(session.GetSocketCount(), 0u);
    EXPECT_FALSE(session.CloseSocket(6, true)); // nothing live: false at once
    // The waiting close covers the removal of the record, not the event, which still needs a
    // dispatch.
    ASSERT_TRUE(PumpUntil({&session}, [&] { return recorder.Count(Network::SocketClosed) == 1; }));
}

TEST_F(NetworkSessionSockets, ARecordInUseIsShutDownButNotClosedUntilTheUseEnds) {
    Network::Socket* record = session.CreateSocket(6, Stream, Loopback(), 0, 0);
    ASSERT_NE(record, nullptr);
    // Copied while the record is certainly alive; the descriptor is probed later without going
    // through the record.
    const int handle = record->handle;
    record->AddUse();
    ASSERT_TRUE(session.CloseSocket(6, false));
    // Gives the worker time to act on the close, so that a record still listed afterwards is held
    // by the use and not merely waiting for its turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Still listed, its descriptor still ours: nothing else can be handed
    // the same number while the use lasts.
    EXPECT_EQ(session.GetSocketCount(), 1u);
    // F_GETFD returns -1 on a closed descriptor, so any other result means it is still open.
    EXPECT_NE(fcntl(handle, F_GETFD), -1);
    // Ends the only use taken here. The worker may remove the record from this point on, so it
    // must not be touched again.
    record->ReleaseUse();
    ASSERT_TRUE(PumpUntil({&session}, [&] { return session.GetSocketCount() == 0; }));
}

TEST_F(NetworkSessionSockets, ASecondQueuedConnectForAKeyIsRefused) {
    // A listener with no room left in its accept queue drops the next
    // handshake, so a connect to it stays pending, and queued, for as long
    // as the test runs, whenever the worker takes its turns.
    const Sockets::Handle listener = Sockets::Open(Stream);
    ASSERT_NE(listener, Sockets::InvalidHandle);
    ASSERT_TRUE(Sockets::Bind(listener, Loopback(0).GetSockAddr()));
    ASSERT_TRUE(Sockets::Listen(listener, 0));
    sockaddr_in name{};
    ASSERT_TRUE(Sockets::GetLocalName(listener, name));
    std::vector<Sockets::Handle> fillers;
    // Two fillers, because Linux still lets one connection complete with a backlog of 0: the first
    // takes that place and the second finds the queue full.
    for (int i = 0; i < 2; ++i) {
        fillers.push_back(Sockets::Open(Stream));
        // Non-blocking mode is essential here, since a blocking connect to the full queue would
        // hang the test.
        ASSERT_EQ(fcntl(fillers.back(), F_SETFL, O_NONBLOCK), 0);
        Sockets::Connect(fillers.back(), name); // under way, or done
    }
    // The port in sockaddr_in is in network order. Without ntohs, port 8080 (0x1F90) would read as
    // 36895 (0x901F) on a little-endian machine.
    const Network::Address full = Loopback(ntohs(name.sin_port));
    ASSERT_NE(session.CreateSocket(3, Stream, Loopback(), 0, Network::OptionNonBlocking), nullptr);
    EXPECT_TRUE(session.Connect(3, full));
    // Refused because the first connect is still pending for key 3, which the full queue
    // guarantees.
    EXPECT_FALSE(session.Connect(3, full));
    EXPECT_FALSE(session.Connect(8, full)); // no socket
    for (const Sockets::Handle filler : fillers)
        Sockets::Close(filler);
    Sockets::Close(listener);
}

TEST_F(NetworkSessionSockets, ASocketCannotBeCreatedOnAStoppedSession) {
    // The first Stop returns true and a repeated one false, so the result tells whether the call
    // actually stopped a running session.
    ASSERT_TRUE(session.Stop());
    EXPECT_EQ(session.CreateSocket(4, Datagram, Loopback(), 0, 0), nullptr);
    EXPECT_FALSE(session.Stop());
}

TEST(NetworkManager, InitializeActsOnceAndSessionsAreListedAndDestroyed) {
    NetworkTest::PinLoopback();
    Network::Zel_Network_Manager manager;
    EXPECT_TRUE(manager.Initialize());
    EXPECT_FALSE(manager.Initialize());
    Network::Zel_Session* first =
        manager.CreateSession("a", "", false, nullptr, 0, false, 0, 0, 1);
    Network::Zel_Session* second =
        manager.CreateSession("b", "secret", true, nullptr, 0, false, 0, 0, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->GetPassword()), "secret");
    EXPECT_TRUE(second->IsPasswordProtected());
    ASSERT_EQ(manager.GetSessions().size(), 2u);
    // Sessions are listed in order of creation, so the first one made is at the front.
    EXPECT_EQ(manager.GetSessions().front(), first);

    EXPECT_FALSE(manager.DestroySession(nullptr));
    // A valid object that this manager did not create. It must be refused like a null pointer,
    // with the list left unchanged.
    Network::Zel_Session stranger;
    EXPECT_FALSE(manager.DestroySession(&stranger));
    EXPECT_EQ(manager.GetSessions().size(), 2u);
    EXPECT_TRUE(manager.DestroySession(first));
    EXPECT_EQ(manager.GetSessions().size(), 1u);
    manager.DestroyAllSessions();
    EXPECT_TRUE(manager.GetSessions().empty());
}

TEST(NetworkManager, ASessionThatCannotResolveItsHostIsNotCreated) {
    // A DNS label may hold at most 63 characters, so 70 make the name invalid whatever resolver
    // the machine uses.
    Network::Settings::SetLocalHost(std::string(70, 'a') + ".test"); // refused without a query
    Network::Zel_Network_Manager manager;
    EXPECT_EQ(manager.CreateSession("a", "", false, nullptr, 0, false, 0, 0, 1), nullptr);
    EXPECT_TRUE(manager.GetSessions().empty());
    // The host setting is shared by the whole process, not held by the manager, so it is put back
    // for tests that run later.
    NetworkTest::PinLoopback();
}

} // namespace
