/*
 * Passes session events from the threads that post them to one handler function. Post and Append
 * add to inbox under inboxMutex; the dispatching side holds queueMutex, moves inbox into queue and
 * takes events from there, so a running handler does not block posters. Start chooses who
 * dispatches: the caller through ProcessEvents or DispatchAll, one dispatch thread, or a spawner
 * that gives events threads of their own. Where locks nest, queueMutex is taken first, then
 * inboxMutex or stopMutex. Stop ends the dispatch thread; the destructor also waits for per-event
 * threads and discards undelivered events.
 */
#include "network/Network_EventDispatcher.h"

#include "core/Core_Object.h"

namespace Network {

// What a per-event thread carries: its own copy of the event.
struct EventDispatcher::PerEventBlock : Core::Base {
    SessionEvent event;
    DispatchFunction function = nullptr;
    EventDispatcher* dispatcher = nullptr;
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    Stop();
    // Per-event threads call back into this dispatcher when their handler
    // returns: wait for them before anything goes away.
    while (GetRunningCount() > 0)
        PAL::ThreadManager::Sleep(1);
    DiscardQueue();
}

// limit matters only when threaded is true: 0 gives a single thread that runs events one after
// another, while 4 lets up to four run at once. A failed creation releases the locks, so Start may
// be tried again; Stop leaves started set, so a stopped dispatcher is not restarted.
bool EventDispatcher::Start(DispatchFunction function, bool threaded, std::uint32_t limit,
                            int threadPriority, std::uint32_t idleMs) {
    if (function == nullptr || started)
        return false;
    queueMutex = threadManager.CreateMutex(0);
    inboxMutex = threadManager.CreateMutex(0);
    stopMutex = threadManager.CreateMutex(0);
    stopCondition = threadManager.CreateCondition();
    auto forgetLocks = [this] {
        threadManager.DestroyMutex(queueMutex);
        threadManager.DestroyMutex(inboxMutex);
        threadManager.DestroyMutex(stopMutex);
        threadManager.DestroyCondition(stopCondition);
        queueMutex = inboxMutex = stopMutex = nullptr;
        stopCondition = nullptr;
    };
    if (queueMutex == nullptr || inboxMutex == nullptr || stopMutex == nullptr ||
        stopCondition == nullptr) {
        forgetLocks();
        return false;
    }
    // The new thread may read dispatchFunction, idleSleep and threadLimit as soon as it exists, so
    // they are set before CreateThread.
    dispatchFunction = function;
    idleSleep = idleMs;
    if (!threaded) {
        mode = Polled;
        started = true;
        return true;
    }
    threadLimit = limit;
    mode = limit == 0 ? SingleThread : ThreadPerEvent;
    dispatchThread = threadManager.CreateThread(
        nullptr, mode == SingleThread ? &EventDispatcher::DispatchThread : &EventDispatcher::SpawnerThread,
        this, threadPriority, false);
    if (dispatchThread == nullptr) {
        forgetLocks();
        dispatchFunction = nullptr;
        mode = Polled;
        return false;
    }
    started = true;
    return true;
}

bool EventDispatcher::Post(const SessionEvent& event, PAL::Thread* poster) {
    if (IsStopping() || inboxMutex == nullptr || poster == nullptr || !poster->IsRunning())
        return false;
    if (!threadManager.LockMutex(inboxMutex))
        return false;
    // Tested again under the lock: SetStopping stores its flag under inboxMutex, so once it has
    // returned no event enters the inbox.
    if (IsStopping() || !poster->IsRunning()) {
        threadManager.UnlockMutex(inboxMutex);
        return false;
    }
    inbox.push_back(event);
    threadManager.UnlockMutex(inboxMutex);
    return true;
}

// All or nothing: the events go into the inbox and the list is cleared, or on false the caller's
// list is left as it was.
bool EventDispatcher::Append(EventList& events) {
    if (inboxMutex == nullptr || !threadManager.LockMutex(inboxMutex))
        return false;
    const bool accepted = !IsStopping();
    if (accepted) {
        for (const SessionEvent& event : events)
            inbox.push_back(event);
        events.clear();
    }
    threadManager.UnlockMutex(inboxMutex);
    return accepted;
}

void EventDispatcher::TakeInbox() {
    if (!threadManager.LockMutex(inboxMutex))
        return;
    while (!inbox.empty()) {
        queue.push_back(inbox.front());
        inbox.pop_front();
    }
    threadManager.UnlockMutex(inboxMutex);
}

// The caller holds queueMutex and has checked that queue is not empty. The handler gets a pointer
// to the front element, so that is popped only after it returns; events posted meanwhile go to
// inbox and leave queue alone.
void EventDispatcher::DispatchFirst() {
    dispatchingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    dispatchFunction(&queue.front());
    dispatchingThread.store(std::thread::id(), std::memory_order_relaxed);
    queue.pop_front();
}

void EventDispatcher::SetStopping() {
    // Under both mutexes: a Post that passed its first test sees it under
    // the inbox mutex, a dispatching thread under the queue mutex.
    threadManager.LockMutex(inboxMutex);
    stopping.store(true, std::memory_order_relaxed);
    threadManager.UnlockMutex(inboxMutex);
}

void EventDispatcher::Stop() {
    // Polled dispatch has no thread to end: it goes on taking posts.
    if (!started || mode == Polled || IsStopping())
        return;
    if (!threadManager.LockMutex(queueMutex))
        return;
    SetStopping();
    // Taken before the threads are told to stop and held up to the wait, so the dispatch thread
    // cannot set its flag between the test of dispatchEnded and the wait.
    threadManager.LockMutex(stopMutex);
    threadManager.StopAllThreads(false);
    threadManager.UnlockMutex(queueMutex);
    // The dispatch thread sets the flag as its last act: a wake-up without
    // it (or one that came before this wait) is told apart by the flag.
    while (!dispatchEnded)
        threadManager.WaitCondition(stopCondition, stopMutex);
    threadManager.UnlockMutex(stopMutex);
    dispatchThread = nullptr;
}

// Delivers at most one event per pass and checks the time between passes, so a slow handler can
// overrun maxMs, and maxMs 0 still gives one pass. idleMs counts from the start of the call, not
// from the last event: with maxMs 20 and idleMs 5, an empty queue at 3 ms is polled again, but at
// 6 ms it ends the call.
void EventDispatcher::ProcessEvents(std::uint32_t maxMs, std::uint32_t idleMs, int& processed,
                                    int& remaining) {
    stopwatch.Reset();
    stopwatch.Start();
    Core::Timer local;
    local.Start();
    double overshoot = 0.0;
    processed = 0;
    do {
        if (threadManager.LockMutex(queueMutex)) {
            TakeInbox();
            if (!queue.empty()) {
                DispatchFirst();
                ++processed;
                // What was posted meanwhile is queued too.
                TakeInbox();
                remaining = static_cast<int>(queue.size());
                threadManager.UnlockMutex(queueMutex);
            } else {
                threadManager.UnlockMutex(queueMutex);
                if (stopwatch.GetElapsed() >= idleMs)
                    return;
                if (local.GetElapsed() <= overshoot) {
                    PAL::ThreadManager::Sleep(0);
                } else {
                    // The sleep overran before: yield for as long as it did,
                    // so that the next sleep does not push past the budget.
                    local.Reset();
                    local.Start();
                    PAL::ThreadManager::Sleep(idleSleep);
                    // With idleSleep 1, a sleep that took 3 ms gives an overshoot of 2, and the
                    // next passes yield with Sleep(0) until 2 ms have gone by.
                    overshoot = local.GetElapsed() - idleSleep;
                    local.Reset();
                    local.Start();
                }
            }
        }
    } while (stopwatch.GetElapsed() < maxMs);
}

void EventDispatcher::DispatchAll() {
    if (dispatchFunction == nullptr || !threadManager.LockMutex(queueMutex))
        return;
    // The inbox is taken once, so events posted by the handlers wait for a later call and cannot
    // keep this loop going.
    TakeInbox();
    while (!queue.empty())
        DispatchFirst();
    threadManager.UnlockMutex(queueMutex);
}

std::size_t EventDispatcher::GetQueuedCount() {
    if (!threadManager.LockMutex(queueMutex))
        return 0;
    TakeInbox();
    const std::size_t count = queue.size();
    threadManager.UnlockMutex(queueMutex);
    return count;
}

std::uint32_t EventDispatcher::GetRunningCount() {
    if (!threadManager.LockMutex(queueMutex))
        return 0;
    const std::uint32_t count = runningCount;
    threadManager.UnlockMutex(queueMutex);
    return count;
}

void EventDispatcher::DispatchThread(PAL::Thread* thread) {
    static_cast<EventDispatcher*>(thread->GetUserData())->DispatchLoop(thread, false);
}

void EventDispatcher::SpawnerThread(PAL::Thread* thread) {
    static_cast<EventDispatcher*>(thread->GetUserData())->DispatchLoop(thread, true);
}

void EventDispatcher::DispatchLoop(PAL::Thread* thread, bool spawn) {
    for (;;) {
        if (!threadManager.LockMutex(queueMutex))
            continue;
        // Stop gives its order with queueMutex held, so testing under the same lock keeps further
        // events from being started afterwards; what is left stays in queue.
        if (!thread->IsRunning()) {
            threadManager.UnlockMutex(queueMutex);
            SignalDispatchEnded();
            return;
        }
        TakeInbox();
        if (!spawn && !queue.empty()) {
            DispatchFirst();
            threadManager.UnlockMutex(queueMutex);
            continue;
        }
        // With threadLimit 2 and three events queued, two get threads and the third stays in
        // queue, looked at again after each idleSleep, until RunEvent lowers the count.
        if (spawn && runningCount < threadLimit && !queue.empty()) {
            auto* block = new ("Network_Engine", __LINE__) PerEventBlock();
            block->event = queue.front();
            block->function = dispatchFunction;
            block->dispatcher = this;
            queue.pop_front();
            // Counted under queueMutex before the thread exists, so RunEvent cannot lower the
            // count before it is raised.
            ++runningCount;
            threadManager.UnlockMutex(queueMutex);
            if (threadManager.CreateThread(nullptr, &EventDispatcher::RunEvent, block, 0, true) ==
                nullptr) {
                // No thread for it: the event has left the queue, so it runs
                // here rather than being lost, and its count goes back.
                RunEvent(nullptr, block);
            }
            continue;
        }
        threadManager.UnlockMutex(queueMutex);
        PAL::ThreadManager::Sleep(idleSleep, thread);
    }
}

void EventDispatcher::SignalDispatchEnded() {
    threadManager.LockMutex(stopMutex);
    dispatchEnded = true;
    threadManager.SignalCondition(stopCondition, true);
    threadManager.UnlockMutex(stopMutex);
}

void EventDispatcher::RunEvent(PAL::Thread* thread) {
    RunEvent(thread, static_cast<PerEventBlock*>(thread->GetUserData()));
}

void EventDispatcher::RunEvent(PAL::Thread* thread, PerEventBlock* block) {
    block->function(&block->event);
    EventDispatcher& dispatcher = *block->dispatcher;
    // The copy goes before the count does: once the count is down the
    // dispatcher may go away.
    delete block;
    if (thread != nullptr)
        thread->SetUserData(nullptr);
    dispatcher.threadManager.LockMutex(dispatcher.queueMutex);
    --dispatcher.runningCount;
    dispatcher.threadManager.UnlockMutex(dispatcher.queueMutex);
}

// Releases the data of undelivered events only; DispatchFirst and RunEvent do not call FreeData on
// what they deliver.
void EventDispatcher::DiscardQueue() {
    for (Core::Deque<SessionEvent>* events : {&queue, &inbox}) {
        for (SessionEvent& event : *events) {
            if (event.data != nullptr)
                event.FreeData();
        }
        events->clear();
    }
}

} // namespace Network
