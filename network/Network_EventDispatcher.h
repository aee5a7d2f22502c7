#pragma once

// Network::EventDispatcher: a session's event queue and the three ways its
// events reach the handler.
//
// - Polled (mode 0): the application calls ProcessEvents once a frame with a
//   time budget; handlers run on its thread. The network game API uses this.
// - One dispatch thread (mode 1).
// - One thread per event (mode 2), at most threadLimit at once.
//
// In modes 0 and 1 the dispatch function runs while the queue mutex is held
// (a plain, not recursive mutex): handlers run one at a time, in queue order.
// Post never waits for a handler: posted events land in an inbox under a
// mutex of their own, held only to append or to move the inbox behind the
// queue. So a handler may wait for the session's worker (a waiting close)
// while the worker posts. A handler that calls its session's Stop is refused
// (Stop would wait for the mutex its own caller holds).
//
// The dispatcher owns a PAL::ThreadManager; its session makes all its
// threads and locks on it too, so destroying the dispatcher ends them.
//
// Stopping the threaded modes ends their thread and refuses every later
// Post; there is no restart. Stopping the polled mode changes nothing.
// Events still queued when the dispatcher is destroyed are discarded (their
// messages freed) without calling handlers. The destructor waits for the
// per-event threads that still run a handler.

#include "core/Core_Allocator.h"
#include "core/Core_Time.h"
#include "network/Network_SessionEvent.h"
#include "pal/PAL_ThreadManager.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace Network {

using DispatchFunction = void (*)(SessionEvent* event);
using EventList = Core::List<SessionEvent>;

class EventDispatcher {
public:
    enum Mode : int { Polled = 0, SingleThread = 1, ThreadPerEvent = 2 };

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Makes the locks and, when threaded, the dispatch thread: one dispatch
    // thread when threadLimit is 0, else the spawner of per-event threads.
    // idleMs is what the threads sleep when the queue is empty. False for a
    // null function, a second Start, or a lock or thread that cannot be made.
    bool Start(DispatchFunction function, bool threaded, std::uint32_t threadLimit,
               int threadPriority, std::uint32_t idleMs);

    // Appends a copy of the event. False when stopping, when poster is null or
    // has been asked to stop, or when the inbox mutex cannot be taken.
    bool Post(const SessionEvent& event, PAL::Thread* poster);
    // Appends the events in order (the session's own stop), unless stopping:
    // then they are left in the list. True when appended.
    bool Append(EventList& events);

    // Threaded modes: refuses further posts, asks the dispatch thread to stop
    // and waits for it to end (per-event threads that still run are not
    // waited for here). Nothing in the polled mode.
    void Stop();

    // Polled dispatch on the calling thread: dispatches events for up to
    // maxMs (at least one when one is queued) and returns once the queue has
    // stayed empty for idleMs since the call began. processed counts the
    // events dispatched; remaining, written only when one was dispatched,
    // the events still queued after the last.
    void ProcessEvents(std::uint32_t maxMs, std::uint32_t idleMs, int& processed, int& remaining);
    // Dispatches, on the calling thread, every event still queued (after
    // Stop: the session's own shut-down).
    void DispatchAll();

    PAL::ThreadManager& GetThreadManager() { return threadManager; }
    Mode GetMode() const { return mode; }
    bool IsStopping() const { return stopping.load(std::memory_order_relaxed); }
    std::size_t GetQueuedCount();
    // Whether the calling thread is inside a handler that holds the queue
    // mutex (modes 0 and 1, and the dispatch of a stopping session).
    bool IsDispatchingOnThisThread() const {
        return dispatchingThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    // Per-event threads running now (mode 2).
    std::uint32_t GetRunningCount();

private:
    struct PerEventBlock;
    static void DispatchThread(PAL::Thread* thread);
    static void SpawnerThread(PAL::Thread* thread);
    // A per-event thread's routine: dispatches its copy, frees it and lowers
    // the running count. Null thread: run on the spawner (no thread made).
    static void RunEvent(PAL::Thread* thread);
    static void RunEvent(PAL::Thread* thread, PerEventBlock* block);
    // The common loop of modes 1 and 2; spawn selects mode 2's step.
    void DispatchLoop(PAL::Thread* thread, bool spawn);
    void SignalDispatchEnded();
    void DiscardQueue();
    // Moves the inbox behind the queue; the caller holds the queue mutex.
    void TakeInbox();
    // Sets stopping under the inbox mutex; the caller holds the queue mutex.
    void SetStopping();
    // Runs the dispatch function on the first queued event, marking the
    // calling thread as dispatching; the caller holds the queue mutex.
    void DispatchFirst();

    Core::Deque<SessionEvent> queue;
    // Posted events not yet in the queue, under the inbox mutex.
    Core::Deque<SessionEvent> inbox;
    PAL::Mutex* inboxMutex = nullptr;
    Core::Timer stopwatch;
    Mode mode = Polled;
    std::atomic<bool> stopping{false};
    std::atomic<std::thread::id> dispatchingThread{};
    bool started = false;
    // Lock order: the queue mutex, then the inbox mutex.
    PAL::Mutex* queueMutex = nullptr;
    PAL::Mutex* stopMutex = nullptr;
    PAL::Condition* stopCondition = nullptr;
    // Set by the dispatch thread under the stop mutex as its last act.
    bool dispatchEnded = false;
    PAL::Thread* dispatchThread = nullptr;
    DispatchFunction dispatchFunction = nullptr;
    // Mode 2, under the queue mutex.
    std::uint32_t runningCount = 0;
    std::uint32_t threadLimit = 0;
    std::uint32_t idleSleep = 0;
    // Declared last, destroyed first: its threads end before the queue goes.
    PAL::ThreadManager threadManager;
};

} // namespace Network
