/*
 * Checks how posted session events reach a dispatch function in three modes: inside ProcessEvents
 * on the calling thread, on one dispatch thread, or on a thread per event up to a limit. Tests
 * mostly start a dispatcher with Counting::Dispatch, post through PostFromThread and then read
 * Counting's static counters, which the fixture resets before each test. Setting the hold flag
 * parks handlers in mid-run, which makes concurrency and shutdown observable. The last tests call
 * DispatchEvent directly to check who owns a message buffer once its handler has returned.
 */
#include "network/Network_EventDispatcher.h"
#include "network/Network_MessageHeader.h"
#include "network/Network_Session.h"

#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Network::EventDispatcher;
using Network::SessionEvent;
using NetworkTest::PumpUntil;

// The dispatch function of these tests counts, and remembers the threads.
struct Counting {
    // The dispatch function receives nothing but the event, so its results have to live in
    // statics; they are atomic because handlers may run on several threads at once.
    static inline std::atomic<int> dispatched{0};
    static inline std::atomic<int> running{0};
    static inline std::atomic<int> mostAtOnce{0};
    static inline std::atomic<bool> hold{false};
    static inline std::atomic<std::thread::id> lastThread{};

    // Must run while no handler is active: one that was still inside Dispatch would later take
    // running below zero.
    static void Reset() {
        dispatched = 0;
        running = 0;
        mostAtOnce = 0;
        hold = false;
    }
    static void Dispatch(SessionEvent*) {
        // fetch_add returns the value before the addition, so the 1 counts this handler too.
        const int now = running.fetch_add(1) + 1;
        int most = mostAtOnce.load();
        // Raises the maximum without losing another thread's update. A failed exchange reloads
        // most: with now at 2 and another thread having just stored 3, most becomes 3 and the loop
        // ends without lowering it.
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
        }
        // The handler stays counted in running while hold is set, so a test that sets it must
        // clear it before waiting for handlers to finish.
        while (hold.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lastThread = std::this_thread::get_id();
        running.fetch_sub(1);
        // Comes last, so that a test which sees the expected count also sees lastThread written
        // and running already lowered.
        dispatched.fetch_add(1);
    }
};

// Posts count events from a thread of the dispatcher's own manager (Post
// wants a running posting thread) and waits until it has.
bool PostFromThread(EventDispatcher& dispatcher, int count) {
    // Lives on this function's stack and is used by the new thread, which is why the function may
    // not return before finished is set.
    struct Job {
        EventDispatcher* dispatcher;
        int count;
        std::atomic<int> accepted{0};
        std::atomic<bool> finished{false};
    } job{&dispatcher, count};
    PAL::Thread* thread = dispatcher.GetThreadManager().CreateThread(
        nullptr,
        [](PAL::Thread* self) {
            auto* job = static_cast<Job*>(self->GetUserData());
            for (int index = 0; index < job->count; ++index) {
                SessionEvent event;
                event.kind = Network::SocketCreated;
                event.key = index;
                if (job->dispatcher->Post(event, self))
                    job->accepted.fetch_add(1);
            }
            // The thread's last access to the job; after this the waiting caller may return and
            // the job is gone.
            job->finished = true;
        },
        &job, 0, false);
    // Without a thread nobody would ever set finished, and the wait below would not end.
    if (thread == nullptr)
        return false;
    while (!job.finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One refused post is enough for false: two accepted out of three does not count as success.
    return job.accepted == count;
}

class NetworkEventDispatcher : public testing::Test {
protected:
    void SetUp() override { Counting::Reset(); }
};

TEST_F(NetworkEventDispatcher, ProcessEventsOnAnEmptyQueueReturnsAfterItsIdleTime) {
    EventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Start(&Counting::Dispatch, false, 0, 0, 1));
    int processed = -1;
    int remaining = -77;
    Core::Timer timer;
    timer.Start();
    // A budget of a minute: a call that waited for it instead of its idle
    // time would take that long, far beyond what a busy machine adds.
    dispatcher.ProcessEvents(60000, 20, processed, remaining);
    const double elapsed = timer.GetElapsed();
    EXPECT_GE(elapsed, 20.0);
    EXPECT_LT(elapsed, 30000.0);
    EXPECT_EQ(processed, 0);
    EXPECT_EQ(remaining, -77); // written only when an event was dispatched
}

TEST_F(NetworkEventDispatcher, AZeroBudgetDispatchesExactlyOneEvent) {
    EventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Start(&Counting::Dispatch, false, 0, 0, 1));
    ASSERT_TRUE(PostFromThread(dispatcher, 3));
    int processed = 0;
    int remaining = 0;
    // With no budget the call still dispatches one event and then returns, so of the three queued
    // events two are left.
    dispatcher.ProcessEvents(0, 0, processed, remaining);
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(remaining, 2);
    EXPECT_EQ(Counting::dispatched, 1);
    EXPECT_EQ(Counting::lastThread.load(), std::this_thread::get_id());
}

// A handler that posts two events while it runs (once).
struct PostingTwo {
    static inline EventDispatcher* target = nullptr;
    static inline bool posted = false;
    static void Dispatch(SessionEvent*) {
        // Without the posted guard each of the new events would post two more when dispatched.
        // PostFromThread waits for its thread, so this handler would never return if the
        // dispatcher held a lock that Post needs while running it.
        if (!posted && target != nullptr)
            posted = PostFromThread(*target, 2);
    }
};

TEST_F(NetworkEventDispatcher, EventsPostedWhileAHandlerRunsCountAsRemaining) {
    EventDispatcher dispatcher;
    PostingTwo::target = &dispatcher;
    PostingTwo::posted = false;
    ASSERT_TRUE(dispatcher.Start(&PostingTwo::Dispatch, false, 0, 0, 1));
    ASSERT_TRUE(PostFromThread(dispatcher, 1));
    int processed = 0;
    int remaining = 0;
    dispatcher.ProcessEvents(0, 0, processed, remaining);
    EXPECT_TRUE(PostingTwo::posted);
    EXPECT_EQ(processed, 1);
    // The queue held one event, which was taken, and the handler added two. The result 2 therefore
    // shows that the count is made after the handler returns, not before.
    EXPECT_EQ(remaining, 2);
    // The static would otherwise keep pointing at a local dispatcher that is about to be
    // destroyed.
    PostingTwo::target = nullptr;
}

TEST_F(NetworkEventDispatcher, ABudgetDispatchesEverythingQueuedOnTheCallingThread) {
    EventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Start(&Counting::Dispatch, false, 0, 0, 1));
    ASSERT_TRUE(PostFromThread(dispatcher, 4));
    int processed = 0;
    // Starts at a value the call cannot report, so that the 0 expected below must have been
    // written.
    int remaining = -1;
    // A budget no busy machine uses up: the call returns once the queue is
    // empty.
    dispatcher.ProcessEvents(60000, 0, processed, remaining);
    EXPECT_EQ(processed, 4);
    EXPECT_EQ(remaining, 0);
}

TEST_F(NetworkEventDispatcher, PostingAfterStopFailsInTheThreadedModesOnly) {
    struct Case {
        const char* name;
        bool threaded;
        std::uint32_t limit;
        bool refused; // posts after Stop
    };
    const Case cases[] = {
        // Polled dispatch has no thread to end: its Stop changes nothing.
        {.name = "polled", .threaded = false, .limit = 0, .refused = false},
        {.name = "one dispatch thread", .threaded = true, .limit = 0, .refused = true},
        {.name = "thread per event", .threaded = true, .limit = 2, .refused = true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EventDispatcher dispatcher;
        // A threaded start with limit 0 means one dispatch thread, and a limit above 0 means a
        // thread per event.
        ASSERT_TRUE(dispatcher.Start(&Counting::Dispatch, test.threaded, test.limit, 0, 1));
        dispatcher.Stop();
        EXPECT_EQ(dispatcher.IsStopping(), test.refused);
        EXPECT_EQ(PostFromThread(dispatcher, 1), !test.refused);
        EXPECT_EQ(dispatcher.GetQueuedCount(), test.refused ? 0u : 1u);
    }
}

TEST_F(NetworkEventDispatcher, PostingFromAThreadAskedToStopFails) {
    EventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Start(&Counting::Dispatch, false, 0, 0, 1));
    std::atomic<int> result{-1};
    struct Job {
        EventDispatcher* dispatcher;
        std::atomic<int>* result;
    } job{&dispatcher, &result};
    PAL::ThreadManager& threads = dispatcher.GetThreadManager();
    PAL::Thread* thread = threads.CreateThread(
        nullptr,
        [](PAL::Thread* self) {
            auto* job = static_cast<Job*>(self->GetUserData());
            // Keeps sleeping until Sleep returns false or the thread has no manager any more, so
            // the post below happens only after the stop request has been noticed.
            while (self->GetManager() != nullptr && PAL::ThreadManager::Sleep(1, self)) {
            }
            *job->result = job->dispatcher->Post(SessionEvent(), self) ? 1 : 0;
        },
        &job, 0, false);
    ASSERT_NE(thread, nullptr);
    threads.StopThread(thread, false);
    // StopThread is not relied on to wait. The thread writes through pointers to this test's
    // locals, so the test must not go on before the result is there.
    while (result == -1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(result, 0);
    // A null posting thread is refused as well, even though the dispatcher itself has not been
    // stopped.
    EXPECT_FALSE(dispatcher.Post(SessionEvent(), nullptr));
}

TEST_F(NetworkEventDispatcher, OneDispatchThreadRunsTheEventsOffTheCallersThread) {
    EventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Start(&Counting::Dispatch, true, 0, 0, 1));
    EXPECT_EQ(dispatcher.GetMode(), EventDispatcher::SingleThread);
    ASSERT_TRUE(PostFromThread(dispatcher, 5));
    // With no sessions to pump this just waits for the dispatch thread to work through the queue.
    ASSERT_TRUE(PumpUntil({}, [] { return Counting::dispatched == 5; }));
    EXPECT_NE(Counting::lastThread.load(), std::this_thread::get_id());
    EXPECT_EQ(Counting::mostAtOnce, 1);
    dispatcher.Stop();
}

TEST_F(NetworkEventDispatcher, ThreadPerEventModeRunsAtMostItsLimitAtOnce) {
    EventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Start(&Counting::Dispatch, true, 2, 0, 1));
    EXPECT_EQ(dispatcher.GetMode(), EventDispatcher::ThreadPerEvent);
    // Set before anything is posted, or the first handlers could finish before two of them were
    // seen running together.
    Counting::hold = true;
    ASSERT_TRUE(PostFromThread(dispatcher, 5));
    ASSERT_TRUE(PumpUntil({}, [] { return Counting::running == 2; }));
    // Give the spawner time to overstep its limit, were it to.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Counting::running, 2);
    EXPECT_EQ(dispatcher.GetRunningCount(), 2u);
    // Five posted less two running leaves three that must wait in the queue, not in threads of
    // their own.
    EXPECT_EQ(dispatcher.GetQueuedCount(), 3u);
    Counting::hold = false;
    // Both conditions are needed: dispatched rises inside the handler, before the dispatcher can
    // have noticed that the handler returned.
    ASSERT_TRUE(PumpUntil({}, [&] { return Counting::dispatched == 5 && dispatcher.GetRunningCount() == 0; }));
    EXPECT_EQ(Counting::mostAtOnce, 2);
    EXPECT_EQ(dispatcher.GetQueuedCount(), 0u);
}

TEST_F(NetworkEventDispatcher, DestroyingItWaitsForHandlersStillRunningOnTheirThreads) {
    // Held by pointer so that the test chooses the moment of destruction. The limit of 3 lets all
    // three events be running by then.
    auto dispatcher = std::make_unique<EventDispatcher>();
    ASSERT_TRUE(dispatcher->Start(&Counting::Dispatch, true, 3, 0, 1));
    Counting::hold = true;
    ASSERT_TRUE(PostFromThread(*dispatcher, 3));
    ASSERT_TRUE(PumpUntil({}, [] { return Counting::running == 3; }));
    // The reset below blocks this thread until the handlers return, so another thread has to clear
    // hold or neither would ever finish.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Counting::hold = false;
    });
    dispatcher.reset();
    // The handlers had all returned before the dispatcher went.
    EXPECT_EQ(Counting::dispatched, 3);
    release.join();
}

TEST_F(NetworkEventDispatcher, StartRefusesANullFunctionAndASecondStart) {
    EventDispatcher dispatcher;
    EXPECT_FALSE(dispatcher.Start(nullptr, false, 0, 0, 1));
    // Succeeds on the same object, so the refused start above left the dispatcher unstarted.
    EXPECT_TRUE(dispatcher.Start(&Counting::Dispatch, false, 0, 0, 1));
    EXPECT_FALSE(dispatcher.Start(&Counting::Dispatch, false, 0, 0, 1));
}

// Handlers of received messages: the result decides who frees the buffer.
std::uint8_t* kept = nullptr;
// Returning false makes the handler the buffer's owner, so the pointer is saved first; the event
// loses it after the call.
bool KeepMessage(SessionEvent* event) {
    kept = event->data;
    return false;
}
bool ReleaseMessage(SessionEvent*) {
    return true;
}

TEST(NetworkDispatchEvent, AHandlerReturningFalseKeepsItsMessage) {
    // 12 bytes are the 8-byte header plus 4 of payload, which is where the payloadSize of 4 and
    // the offset of 8 checked below come from.
    std::uint8_t* message = Network::AllocateMessage(12);
    Network::MessageHeader::Write(message, 77, 12);
    SessionEvent event = SessionEvent::Make(Network::MessageReceived, nullptr, &KeepMessage, 3,
                                            nullptr, NetworkTest::Loopback(1), message);
    EXPECT_EQ(event.type, 77);
    EXPECT_EQ(event.payloadSize, 4);
    EXPECT_EQ(event.payload, message + 8);
    Network::Zel_Session::DispatchEvent(&event);
    EXPECT_EQ(kept, message);
    // Cleared although the buffer was not freed, so that nothing can free it through the event a
    // second time.
    EXPECT_EQ(event.data, nullptr);
    // Still ours to read (the address sanitizer would object otherwise), and
    // ours to free.
    EXPECT_EQ(Network::MessageHeader::Read(kept).type, 77);
    Network::FreeMessage(kept);
    kept = nullptr;
}

TEST(NetworkDispatchEvent, AHandlerReturningTrueOrNoHandlerLetsTheEngineFreeIt) {
    // The cast gives both list elements the same type; a bare nullptr has a type of its own, and
    // the list's element type could not be deduced.
    for (Network::EventHandler handler : {&ReleaseMessage, static_cast<Network::EventHandler>(nullptr)}) {
        std::uint8_t* message = Network::AllocateMessage(8);
        Network::MessageHeader::Write(message, 1, 8);
        SessionEvent event = SessionEvent::Make(Network::MessageReceived, nullptr, handler, 3,
                                                nullptr, NetworkTest::Loopback(1), message);
        Network::Zel_Session::DispatchEvent(&event);
        // All three fields are reset together, so the event keeps no way to reach the freed
        // buffer.
        EXPECT_EQ(event.data, nullptr);
        EXPECT_EQ(event.size, 0u);
        EXPECT_EQ(event.payload, nullptr);
    }
}

} // namespace
