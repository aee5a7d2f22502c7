// Sessions under threads: handlers on dispatch threads, sends racing a
// close, and more sockets than one poll set holds. These run under the
// thread sanitizer too.

#include "network/Network_Engine.h"

#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Network::Address;
using Network::Zel_Session;
using NetworkTest::Loopback;
using NetworkTest::PumpUntil;
using NetworkTest::Recorder;
namespace Sockets = Network::Sockets;

// The session sends to itself: socket 4 is the sender and the target of every datagram, so one
// session is enough to check threading, order and the final event. The sixth argument of Start
// asks for dispatch threads, and the seventh is 0 here where the per-event test passes 3.
TEST(NetworkSessionThreads, ADispatchThreadDeliversTheWorkersEventsOffTheMainThread) {
    NetworkTest::PinLoopback();
    Recorder recorder;
    Zel_Session session;
    // The recorder is attached before Start, so it is in place before a handler can run on another
    // thread.
    session.SetUserData(&recorder);
    ASSERT_TRUE(session.Start("threaded", "", false, &NetworkTest::RecordingHandler, 0, true, 0, 1, 1));
    ASSERT_NE(session.CreateSocket(4, Sockets::DatagramType, Loopback(0), Network::WorkerReads, 0), nullptr);
    Address local;
    // The socket was bound to port 0, which lets the system pick a free port. The real address has
    // to be read back before anything can be sent to it.
    ASSERT_TRUE(session.GetLocalAddress(4, local));
    // The loop index travels as the message type, which is what the order check below compares.
    for (int index = 0; index < 20; ++index)
        ASSERT_TRUE(session.Send(4, index, "x", 1, local, nullptr));
    // No session is passed to PumpUntil, unlike in the polled tests, so the events have to arrive
    // through the session's own threads.
    ASSERT_TRUE(PumpUntil({}, [&] { return recorder.Count(Network::MessageReceived) == 20; }));
    for (const auto& event : recorder.OfKind(Network::MessageReceived))
        EXPECT_NE(event.thread, std::this_thread::get_id());
    // One dispatch thread keeps the order the datagrams came in.
    const auto received = recorder.OfKind(Network::MessageReceived);
    // The wait above ended on exactly 20 messages, so the indices 0 to 19 exist.
    for (int index = 0; index < 20; ++index)
        EXPECT_EQ(received[static_cast<std::size_t>(index)].type, index);
    // Stop comes before the look at the last event, because SessionStopped is recorded by stopping
    // and nothing may be recorded after it.
    ASSERT_TRUE(session.Stop());
    EXPECT_EQ(recorder.Kinds().back(), Network::SessionStopped);
}

// Only the number of messages is checked. With a thread per event the handlers may overtake each
// other, so an order check like the one in the test above would fail at random.
TEST(NetworkSessionThreads, PerEventThreadsHandleEveryMessage) {
    NetworkTest::PinLoopback();
    Recorder recorder;
    Zel_Session session;
    session.SetUserData(&recorder);
    ASSERT_TRUE(session.Start("per event", "", false, &NetworkTest::RecordingHandler, 0, true, 3, 1, 1));
    ASSERT_NE(session.CreateSocket(4, Sockets::DatagramType, Loopback(0), Network::WorkerReads, 0), nullptr);
    Address local;
    ASSERT_TRUE(session.GetLocalAddress(4, local));
    for (int index = 0; index < 30; ++index)
        ASSERT_TRUE(session.Send(4, index, "y", 1, local, nullptr));
    ASSERT_TRUE(PumpUntil({}, [&] { return recorder.Count(Network::MessageReceived) == 30; }));
    ASSERT_TRUE(session.Stop());
}

// Three threads send on one client socket while the main thread closes it. The test requires that
// the senders come to an end, that the host hears of the close once, and that no message arrives
// cut or without a successful Send behind it.
TEST(NetworkSessionThreads, SendsRacingACloseEndCleanly) {
    NetworkTest::PinLoopback();
    Recorder hostEvents;
    Recorder clientEvents;
    Zel_Session host;
    Zel_Session client;
    ASSERT_TRUE(NetworkTest::StartPolled(host, hostEvents));
    ASSERT_TRUE(NetworkTest::StartPolled(client, clientEvents));
    ASSERT_TRUE(host.Listen(Loopback(0), 4));
    Address hostAddress;
    // Listen takes no key from the caller; the listening socket is found under key 2.
    ASSERT_TRUE(host.GetLocalAddress(2, hostAddress));
    ASSERT_NE(client.CreateSocket(3, Sockets::StreamType, Loopback(0), Network::WorkerReads,
                                  Network::OptionNonBlocking),
              nullptr);
    ASSERT_TRUE(client.Connect(3, hostAddress));
    // Both sessions are polled, so both are pumped until the connection stands. The senders start
    // only after that, otherwise their first Send could fail and end them early.
    ASSERT_TRUE(PumpUntil({&host, &client}, [&] { return clientEvents.Count(Network::Connected) == 1; }));

    std::atomic<bool> sending{true};
    // Counts only the sends that returned true, from three threads at once, hence the atomic.
    std::atomic<int> sent{0};
    std::vector<std::thread> senders;
    for (int thread = 0; thread < 3; ++thread) {
        senders.emplace_back([&] {
            const std::vector<char> payload(1000, 'z');
            while (sending && client.Send(3, 1, payload.data(), 1000, hostAddress, nullptr))
                sent.fetch_add(1);
        });
    }
    // Waiting for the 51st message makes sure that the close falls into running traffic and not
    // before it.
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::MessageReceived) > 50; }));
    ASSERT_TRUE(client.CloseSocket(3, true));
    // The senders are joined while sending is still true, so what ends their loops is a Send that
    // returns false after the close. If Send kept succeeding on the closed socket, the test would
    // hang here.
    for (std::thread& sender : senders)
        sender.join();
    sending = false;
    // The close reaches the host behind every message still in flight, each
    // an event of its own: on a busy machine under the sanitizers draining
    // them takes seconds, so the wait is generous and ends on the close.
    ASSERT_TRUE(PumpUntil({&host}, [&] { return hostEvents.Count(Network::ConnectionClosed) == 1; },
                          60000.0));
    // Every message the host got arrived whole (the recorder saw 1000-byte
    // payloads only); none was cut by the racing close.
    for (const auto& event : hostEvents.OfKind(Network::MessageReceived))
        EXPECT_EQ(event.payload.size(), 1000u);
    // The senders are joined, so sent is final. The host may have received fewer messages than
    // were sent, but one more would mean that a Send reported failure and its message arrived all
    // the same.
    EXPECT_LE(hostEvents.Count(Network::MessageReceived), static_cast<std::size_t>(sent.load()));
    client.Stop();
    host.Stop();
}

TEST(NetworkSessionThreads, SocketsBeyondOnePollSetAreReadOnLaterTurns) {
    NetworkTest::PinLoopback();
    Recorder recorder;
    Zel_Session session;
    ASSERT_TRUE(NetworkTest::StartPolled(session, recorder));
    constexpr int Count = 70; // more than the 64 one set holds
    std::vector<Address> addresses;
    // Keys 10 to 79 are read by the worker. With 64 in one set, at least six of them have to wait
    // for a later turn.
    for (int key = 10; key < 10 + Count; ++key) {
        ASSERT_NE(session.CreateSocket(key, Sockets::DatagramType, Loopback(0), Network::WorkerReads, 0),
                  nullptr);
        Address local;
        ASSERT_TRUE(session.GetLocalAddress(key, local));
        addresses.push_back(local);
    }
    // The sending socket has key 5, outside the range above, and is created without WorkerReads.
    ASSERT_NE(session.CreateSocket(5, Sockets::DatagramType, Loopback(0), 0, 0), nullptr);
    for (const Address& address : addresses)
        ASSERT_TRUE(session.Send(5, 3, "hi", 2, address, nullptr));
    // Each of the 70 sockets is sent one datagram, so a single socket that is never read keeps the
    // count at 69 and the wait fails.
    ASSERT_TRUE(PumpUntil({&session}, [&] { return recorder.Count(Network::MessageReceived) == Count; }));
    session.Stop();
}

} // namespace

namespace {

// A handler that, on the first message, sends a second one to the same
// socket and waits a little (so that the worker reads it and posts it while
// the handler runs), then closes a socket, waiting for the worker to remove
// it.
struct Closing {
    // Counts MessageReceived events only; other kinds do not reach the increment.
    std::atomic<int> messages{0};
    std::atomic<bool> closed{false};
};

// Runs for every event of the session but does its work once, on the first message. It returns
// true in all cases.
bool CloseFromHandler(Network::SessionEvent* event) {
    auto* closing = static_cast<Closing*>(event->session->GetUserData());
    // The kind is tested first, so other events do not count. fetch_add returns the old value: the
    // first message sees 0 and enters, the second sees 1 and passes, so the handler does not send
    // to itself without end.
    if (event->kind == Network::MessageReceived && closing->messages.fetch_add(1) == 0) {
        Address self;
        event->session->GetLocalAddress(event->key, self);
        event->session->Send(event->key, 2, "b", 1, self, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Closes socket 6, not the socket whose event is being handled, and keeps the result for
        // the test to check.
        closing->closed = event->session->CloseSocket(6, true);
    }
    return true;
}

// Guards against a deadlock: the handler waits for the worker to remove a socket while the worker
// has a new message to post. If posting had to wait for the handler to return, neither could go
// on.
TEST(NetworkSessionThreads, AHandlerMayWaitForACloseWhileTheWorkerPosts) {
    NetworkTest::PinLoopback();
    Closing closing;
    Zel_Session session;
    session.SetUserData(&closing);
    ASSERT_TRUE(session.Start("closing", "", false, &CloseFromHandler, 0, false, 0, 0, 1));
    ASSERT_NE(session.CreateSocket(4, Sockets::DatagramType, Loopback(0), Network::WorkerReads, 0), nullptr);
    ASSERT_NE(session.CreateSocket(6, Sockets::DatagramType, Loopback(0), 0, 0), nullptr);
    Address local;
    ASSERT_TRUE(session.GetLocalAddress(4, local));
    ASSERT_TRUE(session.Send(4, 1, "a", 1, local, nullptr));
    // The second message was sent from inside the handler, so a count of 2 shows that it was
    // posted and delivered as well.
    ASSERT_TRUE(PumpUntil({&session}, [&] { return closing.messages == 2; }));
    EXPECT_TRUE(closing.closed);
    // Of the sockets 4 and 6 only 4 is left.
    EXPECT_EQ(session.GetSocketCount(), 1u);
    session.Stop();
}

} // namespace

namespace {

// Result of the Stop call made in the handler: -1 while none was made, 0 when it was refused, 1
// when it succeeded.
std::atomic<int> stopFromHandler{-1};

bool StopFromHandler(Network::SessionEvent* event) {
    if (event->kind == Network::MessageReceived)
        stopFromHandler = event->session->Stop() ? 1 : 0;
    return true;
}

TEST(NetworkSessionThreads, StopFromAHandlerIsRefusedInsteadOfWaitingForItself) {
    NetworkTest::PinLoopback();
    // Both ways of running a handler are tried. The result is set back to -1 in each round, or the
    // second wait would end at once on the value of the first.
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "dispatch thread" : "polled");
        stopFromHandler = -1;
        Zel_Session session;
        ASSERT_TRUE(session.Start("stopping", "", false, &StopFromHandler, 0, threaded, 0, 1, 1));
        ASSERT_NE(session.CreateSocket(4, Sockets::DatagramType, Loopback(0), Network::WorkerReads, 0),
                  nullptr);
        Address local;
        ASSERT_TRUE(session.GetLocalAddress(4, local));
        ASSERT_TRUE(session.Send(4, 1, "x", 1, local, nullptr));
        ASSERT_TRUE(PumpUntil({&session}, [&] { return stopFromHandler != -1; }));
        EXPECT_EQ(stopFromHandler, 0);
        // A refused Stop must leave the session running, and the same call from outside the
        // handler must then succeed.
        EXPECT_TRUE(session.IsRunning());
        EXPECT_TRUE(session.Stop());
    }
}

} // namespace
