#include "network/Network_Engine.h"

#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <string>
#include <vector>

namespace {

using Network::Address;
using Network::MessageHeader;
using Network::Zel_Session;
using NetworkTest::Loopback;
using NetworkTest::PumpUntil;
using NetworkTest::Recorded;
using NetworkTest::Recorder;
namespace Sockets = Network::Sockets;

using NetworkTest::Datagram;
using NetworkTest::Frame;
using NetworkTest::Stream;

// A host that listens on key 2 and a client that connects its key 3 to it,
// both polled, with the worker reading both ends.
class NetworkSessionMessages : public testing::Test {
protected:
    void SetUp() override {
        NetworkTest::PinLoopback();
        ASSERT_TRUE(NetworkTest::StartPolled(host, hostEvents));
        ASSERT_TRUE(NetworkTest::StartPolled(client, clientEvents));
    }
    void TearDown() override {
        client.Stop();
        host.Stop();
    }

    // Listens on the host and connects the client through the worker.
    void Connect(int clientFlags = Network::WorkerReads) {
        ASSERT_TRUE(host.Listen(Loopback(0), 4));
        ASSERT_TRUE(host.GetLocalAddress(2, hostAddress));
        ASSERT_NE(client.CreateSocket(3, Stream, Loopback(0), clientFlags, Network::OptionNonBlocking),
                  nullptr);
        ASSERT_TRUE(client.GetLocalAddress(3, clientAddress));
        ASSERT_TRUE(client.Connect(3, hostAddress));
        ASSERT_TRUE(PumpUntil({&host, &client}, [&] {
            return clientEvents.Count(Network::Connected) == 1 &&
                   hostEvents.Count(Network::ConnectionAccepted) == 1;
        }));
    }

    std::vector<Recorded> Received(Recorder& recorder) {
        return recorder.OfKind(Network::MessageReceived);
    }

    Recorder hostEvents;
    Recorder clientEvents;
    Zel_Session host;
    Zel_Session client;
    Address hostAddress;
    Address clientAddress;
};

TEST_F(NetworkSessionMessages, StartThenStopDeliversExactlyStartedAndStoppedOnTheCaller) {
    Zel_Session session;
    Recorder recorder;
    ASSERT_TRUE(NetworkTest::StartPolled(session, recorder));
    ASSERT_TRUE(session.Stop());
    const auto events = recorder.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Network::SessionStarted);
    EXPECT_EQ(events[1].kind, Network::SessionStopped);
    for (const Recorded& event : events) {
        EXPECT_EQ(event.key, -1);
        EXPECT_EQ(event.thread, std::this_thread::get_id());
    }
}

TEST_F(NetworkSessionMessages, AConnectAcrossTheWorkerReportsBothEnds) {
    Connect();
    const Recorded connected = clientEvents.OfKind(Network::Connected)[0];
    EXPECT_FALSE(connected.flag);
    EXPECT_TRUE(connected.hasSocket);
    EXPECT_TRUE(connected.address == hostAddress);
    const Recorded accepted = hostEvents.OfKind(Network::ConnectionAccepted)[0];
    EXPECT_FALSE(accepted.flag);
    EXPECT_EQ(accepted.key, 2);
    EXPECT_TRUE(accepted.address == clientAddress);
    EXPECT_EQ(std::string(accepted.address.GetText()), "127.0.0.1");
    EXPECT_EQ(host.GetConnectionCount(), 1u);
    Address peer;
    ASSERT_TRUE(client.GetPeerAddress(3, peer));
    EXPECT_TRUE(peer == hostAddress);
}

TEST_F(NetworkSessionMessages, MessagesTravelBothWaysOverTheStream) {
    Connect();
    int sent = 0;
    ASSERT_TRUE(client.Send(3, 5, "hello", 5, hostAddress, &sent));
    EXPECT_EQ(sent, 13);
    ASSERT_TRUE(host.Send(2, 6, "world!", 6, clientAddress, &sent));
    EXPECT_EQ(sent, 14);
    // An empty payload is an 8-byte message.
    ASSERT_TRUE(client.Send(3, 7, nullptr, 0, hostAddress, &sent));
    EXPECT_EQ(sent, 8);
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] {
        return Received(hostEvents).size() == 2 && Received(clientEvents).size() == 1;
    }));
    const auto atHost = Received(hostEvents);
    EXPECT_EQ(atHost[0].type, 5);
    EXPECT_EQ(atHost[0].payload, "hello");
    EXPECT_EQ(atHost[0].key, 2);
    EXPECT_TRUE(atHost[0].address == clientAddress);
    EXPECT_EQ(atHost[1].type, 7);
    EXPECT_EQ(atHost[1].payload, "");
    const auto atClient = Received(clientEvents);
    EXPECT_EQ(atClient[0].type, 6);
    EXPECT_EQ(atClient[0].payload, "world!");
    EXPECT_TRUE(atClient[0].address == hostAddress);
}

TEST_F(NetworkSessionMessages, SendsToTheWrongAddressFailWithoutSending) {
    Connect();
    // A connected stream goes to its peer only.
    EXPECT_FALSE(client.Send(3, 5, "x", 1, Loopback(1), nullptr));
    // The listening key reaches accepted connections only.
    EXPECT_FALSE(host.Send(2, 5, "x", 1, Loopback(1), nullptr));
    EXPECT_FALSE(host.Send(9, 5, "x", 1, clientAddress, nullptr));
    EXPECT_FALSE(host.Send(2, 5, nullptr, 4, clientAddress, nullptr));
    int processed = 0;
    int remaining = 0;
    host.ProcessEvents(20, 20, processed, remaining);
    EXPECT_TRUE(Received(hostEvents).empty());
}

TEST_F(NetworkSessionMessages, QueuedSendsReportSendDoneAndFailuresCarryTheErrorFlag) {
    Connect(Network::WorkerReads | Network::QueuedSends);
    ASSERT_TRUE(client.Send(3, 8, "queued", 6, hostAddress, nullptr));
    ASSERT_TRUE(client.Send(3, 8, "wrong", 5, Loopback(1), nullptr));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] {
        return clientEvents.Count(Network::SendDone) == 2 && Received(hostEvents).size() == 1;
    }));
    const auto done = clientEvents.OfKind(Network::SendDone);
    int failures = 0;
    for (const Recorded& event : done)
        failures += event.flag ? 1 : 0;
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Received(hostEvents)[0].payload, "queued");
}

TEST_F(NetworkSessionMessages, AQueuedSendToAnAddressWithoutAConnectionFails) {
    ASSERT_TRUE(host.Listen(Loopback(0), 4));
    ASSERT_TRUE(host.SetSocketFlags(2, Network::WorkerReads | Network::QueuedSends));
    ASSERT_TRUE(host.Send(2, 1, "x", 1, Loopback(9), nullptr));
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::SendDone) == 1; }));
    EXPECT_TRUE(hostEvents.OfKind(Network::SendDone)[0].flag);
}

TEST_F(NetworkSessionMessages, ALargeMessageLeavesWholeAndArrivesOnce) {
    Connect();
    const std::string big(4 << 20, 'q');
    ASSERT_TRUE(host.Send(2, 9, big.data(), static_cast<int>(big.size()), clientAddress, nullptr));
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return Received(clientEvents).size() == 1; }));
    EXPECT_EQ(Received(clientEvents)[0].payload == big, true);
}

TEST_F(NetworkSessionMessages, AConnectToADeadPortIsReportedWithItsErrorFlag) {
    ASSERT_NE(client.CreateSocket(3, Stream, Loopback(0), 0, Network::OptionNonBlocking), nullptr);
    // A stream socket bound to the port and never listening holds it: the
    // connect is refused, and no test running beside this one can take the
    // port in the meantime (a port merely found free could be).
    const Sockets::Handle holder = Sockets::Open(Stream);
    ASSERT_NE(holder, Sockets::InvalidHandle);
    sockaddr_in held = Loopback(0).GetSockAddr();
    ASSERT_TRUE(Sockets::Bind(holder, held));
    ASSERT_TRUE(Sockets::GetLocalName(holder, held));
    const Address dead = Loopback(ntohs(held.sin_port));
    ASSERT_TRUE(client.Connect(3, dead));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return clientEvents.Count(Network::Connected) == 1; }));
    const Recorded failed = clientEvents.OfKind(Network::Connected)[0];
    EXPECT_TRUE(failed.flag);
    EXPECT_FALSE(failed.hasSocket);
    EXPECT_TRUE(failed.address == dead);
    // A blocking connect fails too, at once.
    ASSERT_NE(client.CreateSocket(4, Stream, Loopback(0), 0, 0), nullptr);
    EXPECT_FALSE(client.Connect(4, dead));
    Sockets::Close(holder);
}

TEST_F(NetworkSessionMessages, AClosedClientIsReportedAsAClosedConnection) {
    Connect();
    ASSERT_TRUE(client.CloseSocket(3, true));
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::ConnectionClosed) == 1; }));
    EXPECT_TRUE(hostEvents.OfKind(Network::ConnectionClosed)[0].address == clientAddress);
    EXPECT_EQ(host.GetConnectionCount(), 0u);
}

TEST_F(NetworkSessionMessages, AResetConnectionIsReportedAsAClosedConnection) {
    ASSERT_TRUE(host.Listen(Loopback(0), 4));
    ASSERT_TRUE(host.GetLocalAddress(2, hostAddress));
    const Sockets::Handle raw = Sockets::Open(Stream);
    ASSERT_TRUE(Sockets::Connect(raw, hostAddress.GetSockAddr()));
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::ConnectionAccepted) == 1; }));
    // Half a message, then a reset (linger on with no time: close sends RST).
    const std::vector<std::uint8_t> half = Frame(1, "never finished");
    ASSERT_EQ(Sockets::Send(raw, half.data(), 10), 10);
    const linger abort{1, 0};
    ASSERT_EQ(setsockopt(raw, SOL_SOCKET, SO_LINGER, &abort, sizeof abort), 0);
    Sockets::Close(raw);
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::ConnectionClosed) == 1; }));
    EXPECT_TRUE(Received(hostEvents).empty());
    EXPECT_EQ(host.GetConnectionCount(), 0u);
}

TEST_F(NetworkSessionMessages, AHeaderWithABadLengthClosesTheConnection) {
    ASSERT_TRUE(host.Listen(Loopback(0), 4));
    ASSERT_TRUE(host.GetLocalAddress(2, hostAddress));
    const Sockets::Handle raw = Sockets::Open(Stream);
    ASSERT_TRUE(Sockets::Connect(raw, hostAddress.GetSockAddr()));
    std::vector<std::uint8_t> good = Frame(1, "fine");
    std::vector<std::uint8_t> bad = Frame(2, "tiny");
    MessageHeader::WriteInt32(bad.data() + 4, 3);
    good.insert(good.end(), bad.begin(), bad.end());
    ASSERT_EQ(Sockets::Send(raw, good.data(), good.size()), static_cast<long>(good.size()));
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::ConnectionClosed) == 1; }));
    ASSERT_EQ(Received(hostEvents).size(), 1u);
    EXPECT_EQ(Received(hostEvents)[0].payload, "fine");
    Sockets::Close(raw);
}

TEST_F(NetworkSessionMessages, StopClosesEverySocketAndConnectionBeforeSessionStopped) {
    Connect();
    ASSERT_NE(host.CreateSocket(4, Datagram, Loopback(0), Network::WorkerReads, 0), nullptr);
    ASSERT_NE(host.CreateSocket(5, Datagram, Loopback(0), 0, 0), nullptr);
    // A second connection, from a plain socket.
    const Sockets::Handle raw = Sockets::Open(Stream);
    ASSERT_TRUE(Sockets::Connect(raw, hostAddress.GetSockAddr()));
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::ConnectionAccepted) == 2; }));

    const std::size_t before = hostEvents.Events().size();
    ASSERT_TRUE(host.Stop());
    const auto events = hostEvents.Events();
    std::vector<std::int32_t> tail;
    for (std::size_t index = before; index < events.size(); ++index) {
        tail.push_back(events[index].kind);
        EXPECT_EQ(events[index].thread, std::this_thread::get_id());
    }
    const std::vector<std::int32_t> expected = {
        Network::SocketClosed,     Network::SocketClosed,     Network::SocketClosed,
        Network::ConnectionClosed, Network::ConnectionClosed, Network::SessionStopped};
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(host.GetSocketCount(), 0u);
    Sockets::Close(raw);
}

TEST_F(NetworkSessionMessages, DatagramsCarryOneMessageEach) {
    ASSERT_NE(host.CreateSocket(4, Datagram, Loopback(0), Network::WorkerReads, Network::OptionNonBlocking),
              nullptr);
    ASSERT_NE(client.CreateSocket(5, Datagram, Loopback(0), Network::WorkerReads, Network::OptionNonBlocking),
              nullptr);
    ASSERT_TRUE(host.GetLocalAddress(4, hostAddress));
    ASSERT_TRUE(client.GetLocalAddress(5, clientAddress));
    int sent = 0;
    ASSERT_TRUE(client.Send(5, 12, "ping", 4, hostAddress, &sent));
    EXPECT_EQ(sent, 12);
    ASSERT_TRUE(PumpUntil({&host}, [&] { return Received(hostEvents).size() == 1; }));
    const Recorded ping = Received(hostEvents)[0];
    EXPECT_EQ(ping.type, 12);
    EXPECT_EQ(ping.payload, "ping");
    EXPECT_EQ(ping.key, 4);
    EXPECT_TRUE(ping.address == clientAddress);
}

TEST_F(NetworkSessionMessages, EmptyAndMalformedDatagramsAreIgnoredAndTheSocketStaysOpen) {
    ASSERT_NE(host.CreateSocket(1, Datagram, Loopback(0), Network::WorkerReads, 0x51), nullptr);
    ASSERT_TRUE(host.GetLocalAddress(1, hostAddress));
    const Sockets::Handle raw = Sockets::Open(Datagram);
    std::vector<std::uint8_t> tooLong = Frame(1, "abc");
    MessageHeader::WriteInt32(tooLong.data() + 4, 400); // more than the datagram holds
    std::vector<std::uint8_t> tooShort = Frame(1, "abc");
    MessageHeader::WriteInt32(tooShort.data() + 4, 2);
    // A longer datagram carries one message of the length its header says.
    std::vector<std::uint8_t> trailing = Frame(3, "kept");
    trailing.push_back('!');
    const std::vector<std::uint8_t> valid = Frame(2, "after");
    const std::vector<std::vector<std::uint8_t>> datagrams = {{}, {1, 2, 3}, tooLong, tooShort, trailing, valid};
    for (const auto& datagram : datagrams)
        ASSERT_GE(Sockets::SendTo(raw, datagram.data(), datagram.size(), hostAddress.GetSockAddr()), 0);
    ASSERT_TRUE(PumpUntil({&host}, [&] { return Received(hostEvents).size() == 2; }));
    EXPECT_EQ(Received(hostEvents)[0].payload, "kept");
    EXPECT_EQ(Received(hostEvents)[1].payload, "after");
    EXPECT_EQ(hostEvents.Count(Network::SocketClosed), 0u);
    EXPECT_EQ(host.GetSocketCount(), 1u);
    Sockets::Close(raw);
}

TEST_F(NetworkSessionMessages, QueuedMessagesBeforeACloseLeaveInOrderBeforeTheConnectionCloses) {
    ASSERT_TRUE(host.Listen(Loopback(0), 4));
    ASSERT_TRUE(host.SetSocketFlags(2, Network::WorkerReads | Network::QueuedSends));
    ASSERT_TRUE(host.GetLocalAddress(2, hostAddress));
    // A peer that reads only once the close has been asked for, so most of
    // the messages still wait in the queue then.
    const Sockets::Handle raw = Sockets::Open(Stream);
    const int small = 4096;
    ASSERT_EQ(setsockopt(raw, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    ASSERT_TRUE(Sockets::Connect(raw, hostAddress.GetSockAddr()));
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::ConnectionAccepted) == 1; }));
    const Address peer = hostEvents.OfKind(Network::ConnectionAccepted)[0].address;
    // 8 MB: twice what the largest send buffer of this system holds.
    host.SetSendQueueLimit(64u << 20);
    constexpr int count = 512;
    const std::string chunk(16 * 1024, 'c');
    for (int type = 0; type < count; ++type)
        ASSERT_TRUE(host.Send(2, type, chunk.data(), static_cast<int>(chunk.size()), peer, nullptr));
    ASSERT_TRUE(host.CloseConnection(2, peer, false));

    std::vector<std::uint8_t> stream;
    std::vector<std::uint8_t> buffer(64 * 1024);
    long got = 0;
    while (Sockets::WaitReadable(raw, static_cast<int>(NetworkTest::GiveUpMs)) &&
           (got = Sockets::Receive(raw, buffer.data(), buffer.size())) > 0)
        stream.insert(stream.end(), buffer.begin(), buffer.begin() + got);
    Sockets::Close(raw);
    EXPECT_EQ(got, 0); // the stream ended with the close, not a reset
    std::vector<std::int32_t> types;
    for (std::size_t at = 0; at + MessageHeader::Size <= stream.size();) {
        const auto [type, total] = MessageHeader::Read(stream.data() + at);
        types.push_back(type);
        at += static_cast<std::size_t>(total);
    }
    ASSERT_EQ(types.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(stream.size(), count * (chunk.size() + MessageHeader::Size));
    for (int type = 0; type < count; ++type)
        ASSERT_EQ(types[static_cast<std::size_t>(type)], type);
    ASSERT_TRUE(PumpUntil({&host}, [&] {
        return hostEvents.Count(Network::ConnectionClosed) == 1 &&
               hostEvents.Count(Network::SendDone) == static_cast<std::size_t>(count);
    }));
    for (const Recorded& event : hostEvents.OfKind(Network::SendDone))
        EXPECT_FALSE(event.flag);
}

// A peer that stops reading: queued sends never wait for it, and it is given
// up with the close every other lost peer gets, whether its queue overflows
// or makes no progress for the blocking time-out.
struct StalledPeerCase {
    const char* name;
    bool hostSide; // the host's accepted connection, else a client's key 3
    std::uint32_t queueLimit;
    int blockingTimeoutMs; // once the sends are done
    bool overflows;
};

// The blocking time-out while the test sends: longer than the peer holds
// out (a send that waited, for the peer or for the time-out, would return
// only after the peer began to read), and so long that a busy machine never
// lets a stall be given up before the last send (a client's key that is
// given up refuses every send after). The row's own time-out applies once
// the sends are done.
constexpr int SendingBlockingTimeoutMs = 2 * NetworkTest::PeerStall::HeldOutMs;

void PrintTo(const StalledPeerCase& row, std::ostream* out) {
    *out << row.name;
}

class NetworkSessionStalledPeer : public NetworkSessionMessages,
                                  public testing::WithParamInterface<StalledPeerCase> {
protected:
    void TearDown() override {
        for (Sockets::Handle handle : {raw, listener})
            if (handle != Sockets::InvalidHandle)
                Sockets::Close(handle);
        NetworkSessionMessages::TearDown();
    }
    // A raw socket that never reads, with a small receive buffer; returns the
    // session, key and address that reach it.
    void ConnectStalledPeer(Zel_Session*& sender, int& key, Address& peer) {
        const int small = 4096;
        if (GetParam().hostSide) {
            ASSERT_TRUE(host.Listen(Loopback(0), 4));
            ASSERT_TRUE(host.SetSocketFlags(2, Network::WorkerReads | Network::QueuedSends));
            ASSERT_TRUE(host.GetLocalAddress(2, hostAddress));
            raw = Sockets::Open(Stream);
            ASSERT_EQ(setsockopt(raw, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
            ASSERT_TRUE(Sockets::Bind(raw, Loopback(0).GetSockAddr()));
            ASSERT_TRUE(Sockets::Connect(raw, hostAddress.GetSockAddr()));
            ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::ConnectionAccepted) == 1; }));
            sender = &host;
            key = 2;
            peer = hostEvents.OfKind(Network::ConnectionAccepted)[0].address;
            return;
        }
        listener = Sockets::Open(Stream);
        ASSERT_EQ(setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
        ASSERT_TRUE(Sockets::Bind(listener, Loopback(0).GetSockAddr()));
        ASSERT_TRUE(Sockets::Listen(listener, 1));
        sockaddr_in name{};
        ASSERT_TRUE(Sockets::GetLocalName(listener, name));
        peer.GetSockAddr() = name;
        peer.UpdateText();
        ASSERT_NE(client.CreateSocket(3, Stream, Loopback(0), Network::WorkerReads | Network::QueuedSends,
                                      Network::OptionNonBlocking),
                  nullptr);
        ASSERT_TRUE(client.Connect(3, peer));
        ASSERT_TRUE(PumpUntil({&client}, [&] { return clientEvents.Count(Network::Connected) == 1; }));
        ASSERT_FALSE(clientEvents.OfKind(Network::Connected)[0].flag);
        sockaddr_in from{};
        raw = Sockets::Accept(listener, from);
        ASSERT_NE(raw, Sockets::InvalidHandle);
        sender = &client;
        key = 3;
    }

    Sockets::Handle raw = Sockets::InvalidHandle;
    Sockets::Handle listener = Sockets::InvalidHandle;
};

TEST_P(NetworkSessionStalledPeer, SendsNeverWaitAndThePeerIsClosed) {
    const StalledPeerCase& row = GetParam();
    Zel_Session* sender = nullptr;
    int key = 0;
    Address peer;
    ConnectStalledPeer(sender, key, peer);
    ASSERT_NE(sender, nullptr);
    Recorder& events = row.hostSide ? hostEvents : clientEvents;
    sender->SetSendQueueLimit(row.queueLimit);
    sender->SetBlockingTimeout(SendingBlockingTimeoutMs);

    // 8 MB: twice what the largest send buffer of this system holds.
    const std::string chunk(16 * 1024, 's');
    int accepted = 0;
    bool refused = false;
    const Sockets::Handle stalledEnd = raw;
    NetworkTest::PeerStall stall([stalledEnd] {
        std::uint8_t buffer[64 * 1024];
        return !Sockets::WaitReadable(stalledEnd, 10) ||
               Sockets::Receive(stalledEnd, buffer, sizeof buffer) > 0;
    });
    for (int index = 0; index < 512 && !refused; ++index) {
        refused = !sender->Send(key, 1, chunk.data(), static_cast<int>(chunk.size()), peer, nullptr);
        accepted += refused ? 0 : 1;
    }
    EXPECT_TRUE(stall.Done()) << "a send waited for the peer to read";
    EXPECT_EQ(refused, row.overflows);
    sender->SetBlockingTimeout(row.blockingTimeoutMs);

    const std::int32_t closedKind = row.hostSide ? Network::ConnectionClosed : Network::SocketClosed;
    ASSERT_TRUE(PumpUntil({sender}, [&] {
        return events.Count(closedKind) == 1 &&
               events.Count(Network::SendDone) == static_cast<std::size_t>(accepted);
    }));
    EXPECT_TRUE(events.OfKind(closedKind)[0].address == peer);
    // What was still queued when the peer was given up failed; a peer that
    // stalled took some first (an overflow can come before any left).
    std::size_t failed = 0;
    for (const Recorded& event : events.OfKind(Network::SendDone))
        failed += event.flag ? 1 : 0;
    EXPECT_GT(failed, 0u);
    if (!row.overflows) {
        EXPECT_LT(failed, static_cast<std::size_t>(accepted));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Peers, NetworkSessionStalledPeer,
    testing::Values(StalledPeerCase{"HostQueueOverflows", true, 256 * 1024, 5000, true},
                    StalledPeerCase{"HostQueueStalls", true, 64u << 20, 300, false},
                    StalledPeerCase{"ClientQueueOverflows", false, 256 * 1024, 5000, true},
                    StalledPeerCase{"ClientQueueStalls", false, 64u << 20, 300, false}),
    [](const testing::TestParamInfo<StalledPeerCase>& info) { return std::string(info.param.name); });

// The synchronous Receive, as a join uses it on a blocking key 3.
class NetworkSessionReceive : public NetworkSessionMessages {
protected:
    // A raw listener and the client's key 3 (blocking, not read by the
    // worker) connected to it; receiveBuffer, when not 0, is the SO_RCVBUF
    // of the raw end.
    void ListenRaw(int receiveBuffer = 0) {
        listener = Sockets::Open(Stream);
        if (receiveBuffer != 0) {
            ASSERT_EQ(
                setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer),
                0);
        }
        ASSERT_TRUE(Sockets::Bind(listener, Loopback(0).GetSockAddr()));
        ASSERT_TRUE(Sockets::Listen(listener, 1));
        sockaddr_in name{};
        ASSERT_TRUE(Sockets::GetLocalName(listener, name));
        hostAddress.GetSockAddr() = name;
        clientSocket = client.CreateSocket(3, Stream, Loopback(0), 0, 0);
        ASSERT_NE(clientSocket, nullptr);
        ASSERT_TRUE(client.Connect(3, hostAddress));
        ASSERT_TRUE(Sockets::WaitReadable(listener, 2000));
        sockaddr_in peer{};
        accepted = Sockets::Accept(listener, peer);
        ASSERT_NE(accepted, Sockets::InvalidHandle);
    }
    void TearDown() override {
        if (accepted != Sockets::InvalidHandle)
            Sockets::Close(accepted);
        if (listener != Sockets::InvalidHandle)
            Sockets::Close(listener);
        NetworkSessionMessages::TearDown();
    }
    Sockets::Handle listener = Sockets::InvalidHandle;
    Sockets::Handle accepted = Sockets::InvalidHandle;
    Network::Socket* clientSocket = nullptr;
};

TEST_F(NetworkSessionReceive, ReturnsWhatArrivedAndCompletesAMessageBegunInIt) {
    ListenRaw();
    std::vector<std::uint8_t> bytes = Frame(1, "reply");
    const std::vector<std::uint8_t> second = Frame(2, "and more");
    bytes.insert(bytes.end(), second.begin(), second.begin() + 5);
    ASSERT_EQ(Sockets::Send(accepted, bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
    std::thread rest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Sockets::Send(accepted, second.data() + 5, second.size() - 5);
    });
    Network::EventList events;
    EXPECT_TRUE(client.Receive(3, events));
    rest.join();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.front().type, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(events.back().payload), 8), "and more");
    client.DispatchEventList(events);
    EXPECT_EQ(Received(clientEvents).size(), 2u);
}

TEST_F(NetworkSessionReceive, ASilentHostFailsTheWaitWithinTheTimeOut) {
    ListenRaw();
    client.SetBlockingTimeout(150);
    Network::EventList events;
    Core::Timer timer;
    timer.Start();
    EXPECT_FALSE(client.Receive(3, events));
    // The time-out set, not the default one (a busy machine stretches the
    // wait, but not by seconds).
    EXPECT_LT(timer.GetElapsed(), static_cast<double>(Zel_Session::DefaultBlockingTimeout));
    EXPECT_TRUE(events.empty());
}

TEST_F(NetworkSessionReceive, AHostThatClosesFailsTheWait) {
    ListenRaw();
    Sockets::Close(accepted);
    accepted = Sockets::InvalidHandle;
    Network::EventList events;
    EXPECT_FALSE(client.Receive(3, events));
}

TEST_F(NetworkSessionReceive, ASocketTheWorkerReadsIsRefused) {
    ListenRaw();
    ASSERT_TRUE(client.SetSocketFlags(3, Network::WorkerReads));
    Network::EventList events;
    EXPECT_FALSE(client.Receive(3, events));
    EXPECT_FALSE(client.Receive(8, events));
}

// A direct stream send that fails: the connection goes when part of the
// message left (the peer's framing is broken), and stays, still carrying
// whole messages, when none of it did.
struct FailedSendCase {
    const char* name;
    bool bufferFull; // the socket's buffer was full before the send
    std::uint32_t payloadSize;
    bool closes;
};

void PrintTo(const FailedSendCase& row, std::ostream* out) {
    *out << row.name;
}

class NetworkSessionFailedSend : public NetworkSessionReceive,
                                 public testing::WithParamInterface<FailedSendCase> {
protected:
    // Writes raw bytes until the socket takes none, even after a pause for
    // what was in flight (the raw end never reads meanwhile). The bytes it
    // took.
    std::size_t FillSendBuffer() {
        const std::vector<std::uint8_t> junk(16 * 1024, 'j');
        std::size_t filled = 0;
        const auto fill = [&] {
            const std::size_t before = filled;
            long took = 0;
            while ((took = Sockets::Send(clientSocket->handle, junk.data(), junk.size(), true)) > 0)
                filled += static_cast<std::size_t>(took);
            return filled > before;
        };
        fill();
        for (int quiet = 0; quiet < 2;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            quiet = fill() ? 0 : quiet + 1;
        }
        return filled;
    }
    // Reads count bytes from the raw end.
    std::vector<std::uint8_t> ReadRaw(std::size_t count) {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> buffer(64 * 1024);
        while (bytes.size() < count &&
               Sockets::WaitReadable(accepted, static_cast<int>(NetworkTest::GiveUpMs))) {
            const long got = Sockets::Receive(accepted, buffer.data(),
                                              std::min(buffer.size(), count - bytes.size()));
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
        }
        return bytes;
    }
};

TEST_P(NetworkSessionFailedSend, ClosesTheConnectionOnlyWhenPartOfTheMessageLeft) {
    const FailedSendCase& row = GetParam();
    ListenRaw(4096);
    const int small = 16 * 1024;
    ASSERT_EQ(setsockopt(clientSocket->handle, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    const std::size_t filled = row.bufferFull ? FillSendBuffer() : 0;
    // No waiting for room: a message the socket does not take now fails.
    client.SetBlockingTimeout(0);
    const std::string payload(row.payloadSize, 'm');
    int sent = -1;
    EXPECT_FALSE(
        client.Send(3, 4, payload.data(), static_cast<int>(payload.size()), hostAddress, &sent));
    EXPECT_EQ(sent, -1);

    Address peer;
    if (row.closes) {
        EXPECT_FALSE(client.GetPeerAddress(3, peer));
        ASSERT_TRUE(
            PumpUntil({&client}, [&] { return clientEvents.Count(Network::SocketClosed) == 1; }));
        EXPECT_EQ(clientEvents.OfKind(Network::SocketClosed)[0].key, 3);
        return;
    }
    ASSERT_TRUE(client.GetPeerAddress(3, peer));
    EXPECT_TRUE(peer == hostAddress);
    // Once the peer reads, the connection carries the next message whole,
    // right behind what was there before.
    ASSERT_EQ(ReadRaw(filled).size(), filled);
    client.SetBlockingTimeout(Zel_Session::DefaultBlockingTimeout);
    ASSERT_TRUE(client.Send(3, 9, "after", 5, hostAddress, &sent));
    EXPECT_EQ(sent, 13);
    EXPECT_EQ(ReadRaw(13), Frame(9, "after"));
    int processed = 0;
    int remaining = 0;
    client.ProcessEvents(20, 20, processed, remaining);
    EXPECT_EQ(clientEvents.Count(Network::SocketClosed), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sends, NetworkSessionFailedSend,
    testing::Values(FailedSendCase{"NothingLeftTheConnectionStays", true, 1, false},
                    FailedSendCase{"PartLeftTheConnectionCloses", false, 1u << 20, true}),
    [](const testing::TestParamInfo<FailedSendCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
