/*
 * Runs the life of a network session: it resolves the local host, starts the dispatcher and
 * worker, keeps the table of sockets and shuts all of it down again. Operations find a record by
 * key under the table lock, then either act on it while holding a use or queue a command for the
 * worker. A close marks the record closed at once, which hides it from lookups, while its removal
 * comes later. Start must succeed before the other operations, and Stop takes the threads,
 * records, commands and locks apart in a fixed order. Events reach the handler through
 * DispatchEvent, which also settles who frees a message.
 */
#include "network/Network_Session.h"

#include "network/Network_Broadcast.h"
#include "network/Network_LockGuards.h"
#include "network/Network_MessageHeader.h"
#include "network/Network_Settings.h"

#include <arpa/inet.h>

namespace Network {

Zel_Session::Zel_Session() = default;

Zel_Session::~Zel_Session() {
    Stop();
}

bool Zel_Session::ResolveLocalHost() {
    char buffer[256] = {};
    // Asking for 255 of the 256 zeroed bytes leaves the last one zero, so the name is terminated
    // even when it fills the request.
    if (!Sockets::GetHostName(buffer, 255))
        return false;
    hostName = Core::String(buffer);
    const Core::String& pinned = Settings::GetLocalHost();
    in_addr address{};
    if (!pinned.empty()) {
        if (inet_aton(pinned.c_str(), &address) == 0 && !Sockets::ResolveHost(pinned.c_str(), address))
            return false;
    } else if (!Sockets::ResolveHost(buffer, address)) {
        return false;
    }
    localAddress = Address();
    localAddress.GetSockAddr().sin_addr = address;
    // The address was written straight into the socket structure, so the text has to be derived
    // again before it is copied below.
    localAddress.UpdateText();
    localAddressText = localAddress.GetText();
    return true;
}

bool Zel_Session::Start(const Core::String& sessionName, const Core::String& sessionPassword,
                        bool isPasswordProtected, EventHandler eventHandler, int priority,
                        bool threadedDispatch, std::uint32_t maxDispatchThreads,
                        std::uint32_t dispatchIdleMs, std::uint32_t selectTimeoutMs) {
    // A failure here or in the dispatcher's start leaves started false. Once started is set it is
    // never cleared, so neither a later failure nor a Stop makes room for a second start.
    if (started || !ResolveLocalHost())
        return false;
    if (!dispatcher.Start(&Zel_Session::DispatchEvent, threadedDispatch, maxDispatchThreads, priority,
                          dispatchIdleMs))
        return false;
    // The dispatcher cannot start twice: whatever happens now, this session
    // has had its one start.
    started = true;
    PAL::ThreadManager& threads = Threads();
    tableLock = threads.CreateReadWriteLock();
    stopMutex = threads.CreateMutex(0);
    stopCondition = threads.CreateCondition();
    // Shared by both failure paths below; it ends the dispatcher too, whose thread would otherwise
    // go on running for a session that never started.
    auto undo = [&] {
        threads.DestroyReadWriteLock(tableLock);
        threads.DestroyMutex(stopMutex);
        threads.DestroyCondition(stopCondition);
        tableLock = nullptr;
        stopMutex = nullptr;
        stopCondition = nullptr;
        dispatcher.Stop();
        running.store(false);
    };
    if (tableLock == nullptr || stopMutex == nullptr || stopCondition == nullptr) {
        undo();
        return false;
    }
    // Everything the worker reads is in place before it starts.
    handler = eventHandler;
    threadPriority = priority;
    name = sessionName;
    password = sessionPassword;
    selectTimeout = selectTimeoutMs;
    passwordProtected = isPasswordProtected;
    workerEnded = false;
    // Set before the thread is made because the worker may already run before CreateThread
    // returns; undo sets it back when no thread could be made.
    running.store(true);
    workerThread = threads.CreateThread(nullptr, &Zel_Session::WorkerThread, this, priority, false);
    if (workerThread == nullptr) {
        undo();
        return false;
    }
    SessionEvent event = SessionEvent::Make(SessionStarted, this, handler, -1, nullptr, Address());
    DispatchEvent(&event);
    return true;
}

// Works in phases that must keep their order: end the threads, mark the records closed, wait for
// uses to drain, free records and commands, dispatch what is queued, destroy the locks, then
// report SessionStopped.
bool Zel_Session::Stop() {
    // From inside a handler that holds the queue mutex Stop could only wait
    // for itself: refused, the caller stops the session after dispatching.
    if (dispatcher.IsDispatchingOnThisThread() || !running.exchange(false))
        return false;
    PAL::ThreadManager& threads = Threads();

    // The announcement and worker threads end first; each sets its flag
    // under the stop mutex as its last act.
    threads.LockMutex(stopMutex);
    if (broadcastThread != nullptr)
        threads.StopThread(broadcastThread, false);
    threads.StopThread(workerThread, false);
    // Waiting on the condition gives up the stop mutex, which the ending threads need to set their
    // flags. The loop tests the flags again after each wake-up, and the announcement flag counts
    // only when that thread was made.
    while (!workerEnded || (broadcastThread != nullptr && !broadcastEnded))
        threads.WaitCondition(stopCondition, stopMutex);
    threads.UnlockMutex(stopMutex);
    workerThread = nullptr;
    broadcastThread = nullptr;
    // Freed only after the wait above, when no announcement thread is left that could read it.
    delete broadcastData;
    broadcastData = nullptr;

    // No new use can start on a closed record. Uses still held (a Send or
    // Receive on another thread) end once their socket is shut down.
    {
        ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Write);
        for (SocketList* list : {&sockets, &connections}) {
            for (Socket* record : *list) {
                record->closed = true;
                // A shutdown wakes a thread blocked on the socket but keeps the handle valid for
                // it; the handle itself is closed in FreeRecord, once the use count is zero.
                if (record->GetUseCount() > 0 && record->IsOpen())
                    Sockets::Shutdown(record->handle);
            }
        }
    }
    // The read lock is dropped between passes because a user may need the write lock before it can
    // release its use, as Connect does when it records its peer. Holding the lock throughout would
    // leave both sides waiting.
    for (;;) {
        bool inUse = false;
        {
            ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Read);
            for (SocketList* list : {&sockets, &connections}) {
                for (Socket* record : *list)
                    inUse = inUse || record->GetUseCount() > 0;
            }
        }
        if (!inUse)
            break;
        PAL::ThreadManager::Sleep(1);
    }

    EventList made;
    {
        ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Write);
        for (Socket* record : sockets) {
            // The event takes the key and peer address from the record, so it is made before the
            // record is freed.
            made.push_back(SessionEvent::Make(SocketClosed, this, handler, record->key, nullptr,
                                              record->peerAddress));
            FreeRecord(record);
        }
        sockets.clear();
        for (Socket* record : connections) {
            made.push_back(SessionEvent::Make(ConnectionClosed, this, handler, record->key, nullptr,
                                              record->peerAddress));
            FreeRecord(record);
        }
        connections.clear();
        // A CloseSocket or CloseConnection call that waits is spinning on this marker, and with
        // the worker gone nothing else would set it.
        for (SessionEvent& command : closeCommands) {
            if (command.done != nullptr)
                command.done->store(true);
        }
        closeCommands.clear();
        connectCommands.clear();
        // Send commands carry a message buffer that must be freed with them; the close and connect
        // commands are made with null data, so clearing their lists is enough.
        for (SessionEvent& command : sendCommands)
            command.FreeData();
        sendCommands.clear();
        listening = false;
    }
    // Queued behind what the worker posted, so the handler hears every
    // message before the closes.
    if (!dispatcher.Append(made)) {
        for (SessionEvent& event : made)
            DispatchEvent(&event);
    }
    // The dispatch thread has to end before this thread takes over the queue. The locks are
    // destroyed only after DispatchAll, because handlers run there may still call operations that
    // take the table lock.
    dispatcher.Stop();
    dispatcher.DispatchAll();

    threads.DestroyReadWriteLock(tableLock);
    threads.DestroyMutex(stopMutex);
    threads.DestroyCondition(stopCondition);
    tableLock = nullptr;
    stopMutex = nullptr;
    stopCondition = nullptr;

    SessionEvent event = SessionEvent::Make(SessionStopped, this, handler, -1, nullptr, Address());
    DispatchEvent(&event);
    return true;
}

// Leaves the pointer in whatever list holds it, so the caller must drop it from there under the
// same write lock; Stop clears each list right after its loop.
void Zel_Session::FreeRecord(Socket* record) {
    record->CloseHandle();
    record->DestroyMutexes(Threads());
    delete record;
}

// A closed record can share its key with a live one while it waits for removal. If key 5 was
// closed and created again, the old record is skipped and the new one returned.
Socket* Zel_Session::FindLive(int key) {
    for (Socket* record : sockets) {
        if (record->key == key && !record->closed)
            return record;
    }
    return nullptr;
}

Socket* Zel_Session::AcquireLive(int key) {
    ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Read);
    if (!guard.IsLocked())
        return nullptr;
    Socket* record = FindLive(key);
    // The use is counted before the read lock is released; otherwise the record could be freed
    // between the lookup and the count. A caller that gets a record must call ReleaseUse on every
    // path.
    if (record != nullptr)
        record->AddUse();
    return record;
}

// Accepted connections share their listener's key, so the peer address is what tells them apart.
Socket* Zel_Session::FindConnection(int key, const Address& peer) {
    for (Socket* record : connections) {
        if (record->key == key && !record->closed && record->peerAddress == peer)
            return record;
    }
    return nullptr;
}

Socket* Zel_Session::CreateSocket(int key, int type, const Address& bindAddress, int flags,
                                  int options) {
    if (!IsRunning())
        return nullptr;
    PAL::ThreadManager& threads = Threads();
    // Held from the key test to the insertion, so two callers cannot both find the same key free.
    ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Write);
    if (!guard.IsLocked() || FindLive(key) != nullptr)
        return nullptr;
    auto* record = new ("Network_Engine", __LINE__) Socket();
    record->key = key;
    bool made = record->Open(type, bindAddress, options) && record->CreateMutexes(threads);
    if (made) {
        record->localAddress = bindAddress;
        record->flags.store(flags);
        record->options = options;
        made = record->ApplyOptions(options);
    }
    // A record that failed to open or configure is inserted as well, since its removal goes
    // through the same close command as any other.
    sockets.push_back(record);
    if (!made) {
        // Taken out as every closed record is: the key is free at once, and
        // the worker removes the record and reports it.
        QueueCloseLocked(record, nullptr);
        return nullptr;
    }
    // Released before the handler runs on this thread, because the handler may call operations
    // that take the table lock.
    guard.Unlock();
    SessionEvent event = SessionEvent::Make(SocketCreated, this, handler, key, nullptr, Address());
    DispatchEvent(&event);
    // A handler that stopped the session has taken the record with it.
    return IsRunning() ? record : nullptr;
}

bool Zel_Session::OpenDiscoverySocket(std::uint16_t port) {
    return CreateSocket(DiscoveryKey, Sockets::DatagramType, Address(nullptr, port), WorkerReads,
                        DiscoveryOptions) != nullptr;
}

bool Zel_Session::CloseDiscoverySocket(bool wait) {
    return CloseSocket(DiscoveryKey, wait);
}

bool Zel_Session::Listen(const Address& bindAddress, int listenBacklog, int, int) {
    if (listening)
        return false;
    if (CreateSocket(ListenKey, Sockets::StreamType, bindAddress, WorkerReads, OptionNonBlocking) ==
        nullptr)
        return false;
    backlog = listenBacklog;
    if (!StartListening(ListenKey, listenBacklog)) {
        // Frees key 2 at once, so a later Listen can try again.
        CloseSocket(ListenKey, false);
        return false;
    }
    listening = true;
    return true;
}

bool Zel_Session::StopListening(bool wait) {
    if (!CloseSocket(ListenKey, wait))
        return false;
    listening = false;
    return true;
}

bool Zel_Session::StartListening(int key, int listenBacklog) {
    Socket* record = AcquireLive(key);
    if (record == nullptr)
        return false;
    const bool listened = record->IsOpen() && Sockets::Listen(record->handle, listenBacklog);
    // Set only after the system call succeeded, so the flag never runs ahead of the socket's real
    // state.
    if (listened)
        record->listening.store(true);
    record->ReleaseUse();
    return listened;
}

// Holds a use of the record throughout, so it stays valid while a blocking connect waits without
// the table lock.
bool Zel_Session::Connect(int key, const Address& address) {
    Socket* record = AcquireLive(key);
    if (record == nullptr)
        return false;
    PAL::ThreadManager& threads = Threads();
    bool result = false;
    if (record->IsNonBlocking()) {
        ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Write);
        // Only the key is compared, so a second connect for the same key is refused even when it
        // names another address.
        bool queued = false;
        for (const SessionEvent& command : connectCommands)
            queued = queued || command.key == key;
        if (guard.IsLocked() && !queued) {
            connectCommands.push_back(
                SessionEvent::Make(ConnectCommand, this, handler, key, nullptr, address));
            result = true;
        }
    } else if (record->IsOpen()) {
        // A blocking connect, bounded: a host that never answers fails the
        // connect after the blocking time-out instead of hanging its caller.
        const Sockets::Handle socket = record->handle;
        // The socket is made non-blocking just for the attempt. A connect that would block is
        // waited for until the socket is writable, but a failed connect also makes it writable, so
        // the pending error must be 0 as well. Blocking mode is then restored.
        if (Sockets::SetNonBlocking(socket, true)) {
            result = Sockets::Connect(socket, address.GetSockAddr());
            if (!result && Sockets::LastError() == Sockets::ErrorKind::WouldBlock)
                result = Sockets::WaitWritable(socket, GetBlockingTimeout()) &&
                         Sockets::TakePendingError(socket) == 0;
            Sockets::SetNonBlocking(socket, false);
        }
        if (result) {
            ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Write);
            record->connected = true;
            record->peerAddress = address;
        }
    }
    record->ReleaseUse();
    return result;
}

// The marker lives on this stack and the queued command points to it, so a waiting call may not
// return before it is set; without wait the command gets null. The lock scope ends before the
// wait, because removing the record needs the write lock.
bool Zel_Session::CloseSocket(int key, bool wait) {
    std::atomic<bool> done{false};
    {
        ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Write);
        Socket* record = guard.IsLocked() ? FindLive(key) : nullptr;
        if (record == nullptr)
            return false;
        QueueCloseLocked(record, wait ? &done : nullptr);
    }
    // The worker, or Stop, always sets the marker of a queued close.
    while (wait && !done.load())
        PAL::ThreadManager::Sleep(0);
    return true;
}

bool Zel_Session::CloseConnection(int key, const Address& peer, bool wait) {
    std::atomic<bool> done{false};
    {
        ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Write);
        Socket* record = guard.IsLocked() ? FindConnection(key, peer) : nullptr;
        if (record == nullptr)
            return false;
        QueueCloseLocked(record, wait ? &done : nullptr);
    }
    while (wait && !done.load())
        PAL::ThreadManager::Sleep(0);
    return true;
}

// The record must still be live: marking it closed here is what keeps a second close from being
// queued. The command holds copies of the key and peer address rather than a pointer to the
// record.
void Zel_Session::QueueCloseLocked(Socket* record, std::atomic<bool>* done) {
    record->closed = true;
    SessionEvent command =
        SessionEvent::Make(CloseCommand, this, handler, record->key, nullptr, record->peerAddress);
    // The flag makes the worker look among the accepted connections.
    command.flag = record->accepted;
    command.done = done;
    closeCommands.push_back(command);
}

void Zel_Session::AbandonSendsLocked(Socket* record) {
    // Set even when the record is already closed; only the close command is skipped then, as one
    // is already queued.
    record->sendsAbandoned = true;
    if (!record->closed)
        QueueCloseLocked(record, nullptr);
}

bool Zel_Session::GetLocalAddress(int key, Address& out) {
    ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Read);
    Socket* record = guard.IsLocked() ? FindLive(key) : nullptr;
    if (record == nullptr)
        return false;
    // Starts from the address asked for at creation, which stays the answer when the system gives
    // no name. A socket bound to port 0 would report the port it was given, such as 50312.
    Address local = record->localAddress;
    sockaddr_in name{};
    if (record->IsOpen() && Sockets::GetLocalName(record->handle, name))
        local.GetSockAddr() = name;
    local.UpdateText();
    out = local;
    return true;
}

bool Zel_Session::GetPeerAddress(int key, Address& out) {
    ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Read);
    Socket* record = guard.IsLocked() ? FindLive(key) : nullptr;
    if (record == nullptr)
        return false;
    // Copied under the lock because Connect replaces the peer address under the write lock.
    out = record->peerAddress;
    return true;
}

bool Zel_Session::SetSocketFlags(int key, int flags) {
    // A read lock is enough: it keeps the record in the table, and the flags themselves are
    // atomic.
    ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Read);
    Socket* record = guard.IsLocked() ? FindLive(key) : nullptr;
    if (record == nullptr)
        return false;
    record->flags.store(flags);
    return true;
}

std::size_t Zel_Session::GetSocketCount() {
    ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Read);
    // Zero can also mean that the lock could not be taken.
    return guard.IsLocked() ? sockets.size() : 0;
}

std::size_t Zel_Session::GetConnectionCount() {
    ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Read);
    return guard.IsLocked() ? connections.size() : 0;
}

void Zel_Session::ProcessEvents(std::uint32_t maxMs, std::uint32_t idleMs, int& processed,
                                int& remaining) {
    dispatcher.ProcessEvents(maxMs, idleMs, processed, remaining);
}

// The handler's return value matters only for MessageReceived; for other kinds it is ignored and
// the event's data is left alone.
void Zel_Session::DispatchEvent(SessionEvent* event) {
    if (event->kind != MessageReceived) {
        if (event->handler != nullptr)
            event->handler(event);
        return;
    }
    // Without a handler nobody can take the buffer, so it is released. True from the handler
    // releases it too, while false hands ownership to the handler and the event forgets the
    // pointer.
    const bool release = event->handler == nullptr || event->handler(event);
    if (release)
        event->FreeData();
    else
        event->SetData(nullptr); // the handler keeps the buffer
}

// The events stay in the list afterwards; emptying it is left to the caller.
void Zel_Session::DispatchEventList(EventList& events) {
    for (SessionEvent& event : events)
        DispatchEvent(&event);
}

void Zel_Session::FreeEventList(EventList& events) {
    for (SessionEvent& event : events)
        event.FreeData();
    events.clear();
}

} // namespace Network
