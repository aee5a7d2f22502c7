// The session's worker thread: one turn is a command phase under the table's
// write lock (closes, connects, sends; the sets to wait on), the posting of
// what that phase made, a wait on poll, and the handling of what is ready.

#include "network/Network_Session.h"

#include "network/Network_LockGuards.h"
#include "network/Network_MessageHeader.h"

#include <algorithm>

namespace Network {

namespace SessionWorkerDetail {

// A readable record and what the command phase saw of it under the lock.
struct Watched {
    Socket* record;
    bool connected;
    Address peer;
};

template <typename List>
bool Holds(const List& list, const Socket* record) {
    return std::find(list.begin(), list.end(), record) != list.end();
}

} // namespace SessionWorkerDetail

void Zel_Session::WorkerThread(PAL::Thread* thread) {
    static_cast<Zel_Session*>(thread->GetUserData())->WorkerLoop(thread);
}

void Zel_Session::PostOrFree(SessionEvent& event, PAL::Thread* thread) {
    if (!dispatcher.Post(event, thread) && event.data != nullptr)
        event.FreeData();
}

void Zel_Session::WorkerLoop(PAL::Thread* thread) {
    using SessionWorkerDetail::Watched;
    PAL::ThreadManager& threads = Threads();
    Core::Timer stopwatch;
    stopwatch.Start();
    double overshoot = 0.0;
    Sockets::PollSets sets;
    Core::Vector<Watched> readable;
    SocketList writable;
    SocketList errorWatched;
    EventList made;
    Core::Vector<Socket*> candidates;
    std::size_t rotation = 0;

    for (;;) {
        ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Write);
        if (!thread->IsRunning()) {
            guard.Unlock();
            threads.LockMutex(stopMutex);
            workerEnded = true;
            threads.SignalCondition(stopCondition, true);
            threads.UnlockMutex(stopMutex);
            return;
        }
        if (!guard.IsLocked()) {
            // The turn is skipped; the next one tries again.
            PAL::ThreadManager::Sleep(1, thread);
            continue;
        }
        sets.Clear();
        readable.clear();
        writable.clear();
        errorWatched.clear();
        made.clear();

        RunCloseCommands(made);
        RunConnectCommands(made, sets, writable, errorWatched);
        RunSendCommands(made, sets, writable);
        // The sockets to read. One set holds 64; when more wait, the turns
        // take them in rotation so that none is starved.
        candidates.clear();
        for (SocketList* list : {&sockets, &connections}) {
            for (Socket* record : *list) {
                if (record->closed || !record->IsOpen() || (record->GetFlags() & WorkerReads) == 0)
                    continue;
                // A stream that neither listens nor is connected has nothing
                // to read (poll reports it as hung up).
                if (record->type == Sockets::StreamType && !record->connected &&
                    !record->listening.load())
                    continue;
                candidates.push_back(record);
            }
        }
        const std::size_t first = candidates.empty() ? 0 : rotation % candidates.size();
        for (std::size_t index = 0; index < candidates.size(); ++index) {
            Socket* record = candidates[(first + index) % candidates.size()];
            if (!sets.Add(Sockets::PollSets::Read, record->handle))
                break;
            readable.push_back({record, record->connected, record->peerAddress});
        }
        rotation = candidates.size() > Sockets::PollSets::SetCapacity ? first + readable.size() : 0;
        guard.Unlock();
        for (SessionEvent& event : made)
            PostOrFree(event, thread);

        if (sets.IsEmpty()) {
            if (stopwatch.GetElapsed() <= overshoot) {
                PAL::ThreadManager::Sleep(0);
            } else {
                stopwatch.Reset();
                stopwatch.Start();
                PAL::ThreadManager::Sleep(selectTimeout, thread);
                overshoot = stopwatch.GetElapsed() - selectTimeout;
                stopwatch.Reset();
                stopwatch.Start();
            }
            continue;
        }
        // The time-out is rebuilt every turn from the session's setting.
        if (sets.Wait(static_cast<int>(selectTimeout)) <= 0)
            continue;
        for (const Watched& watched : readable) {
            if (sets.IsReady(Sockets::PollSets::Read, watched.record->handle))
                HandleReadable(watched.record, watched.connected, watched.peer, thread);
        }
        for (Socket* record : writable) {
            if (sets.IsReady(Sockets::PollSets::Write, record->handle))
                HandleWritable(record, thread);
        }
        for (Socket* record : errorWatched) {
            if (record->connectPending && sets.IsReady(Sockets::PollSets::Error, record->handle))
                HandleConnectFailed(record, thread);
        }
    }
}

void Zel_Session::RunCloseCommands(EventList& made) {
    for (auto command = closeCommands.begin(); command != closeCommands.end();) {
        SocketList& list = command->flag ? connections : sockets;
        auto found = std::find_if(list.begin(), list.end(), [&](const Socket* record) {
            return record->key == command->key &&
                   (!command->flag || record->peerAddress == command->address);
        });
        if (found == list.end()) {
            if (command->done != nullptr)
                command->done->store(true);
            command = closeCommands.erase(command);
            continue;
        }
        Socket* record = *found;
        if (record->queuedMessages > 0 && !record->sendsAbandoned && record->IsOpen() &&
            record->connected) {
            // What was queued before the close leaves first (a refusal's
            // reply, a last record); a peer that stops reading meanwhile is
            // given up by the stall rule of the send phase.
            ++command;
            continue;
        }
        if (record->GetUseCount() > 0) {
            // Someone still uses the descriptor: wake a blocked call and try
            // again on a later turn. Closing now would free the number for
            // reuse under the user's feet.
            if (!record->shutDown && record->IsOpen()) {
                Sockets::Shutdown(record->handle);
                record->shutDown = true;
            }
            ++command;
            continue;
        }
        if (!record->CloseHandle()) {
            ++command;
            continue;
        }
        // Sends still counted against the record go with it.
        for (auto send = sendCommands.begin(); send != sendCommands.end();)
            send = send->socket == record ? FinishSendCommand(send, true, made) : std::next(send);
        made.push_back(SessionEvent::Make(command->flag ? ConnectionClosed : SocketClosed, this,
                                          handler, record->key, nullptr, record->peerAddress));
        list.erase(found);
        FreeRecord(record);
        if (command->done != nullptr)
            command->done->store(true);
        command = closeCommands.erase(command);
    }
}

void Zel_Session::RunConnectCommands(EventList& made, Sockets::PollSets& sets, SocketList& writable,
                                     SocketList& errorWatched) {
    for (auto command = connectCommands.begin(); command != connectCommands.end();) {
        Socket* record = FindLive(command->key);
        auto fail = [&] {
            made.push_back(SessionEvent::Make(Connected, this, handler, command->key, nullptr,
                                              command->address, nullptr, true));
            return connectCommands.erase(command);
        };
        if (record == nullptr) {
            command = fail();
            continue;
        }
        if (!record->connectPending) {
            record->connectPending = true;
            const bool begun =
                record->IsOpen() &&
                (Sockets::Connect(record->handle, command->address.GetSockAddr()) ||
                 Sockets::LastError() == Sockets::ErrorKind::WouldBlock);
            if (!begun) {
                record->connectPending = false;
                command = fail();
                continue;
            }
        }
        // A connect ends writable (SO_ERROR tells success from failure).
        if (!SessionWorkerDetail::Holds(writable, record) &&
            sets.Add(Sockets::PollSets::Write, record->handle)) {
            writable.push_back(record);
            if (sets.Add(Sockets::PollSets::Error, record->handle))
                errorWatched.push_back(record);
        }
        ++command;
    }
}

void Zel_Session::RunSendCommands(EventList& made, Sockets::PollSets& sets, SocketList& writable) {
    const double now = Core::GetTime();
    // Whether the target is polled for writing this turn: a full set leaves
    // the rest for a later turn.
    const auto watch = [&](Socket* target) {
        if (SessionWorkerDetail::Holds(writable, target))
            return true;
        if (!sets.Add(Sockets::PollSets::Write, target->handle))
            return false;
        writable.push_back(target);
        return true;
    };
    for (auto command = sendCommands.begin(); command != sendCommands.end();) {
        if (Socket* target = command->socket; target != nullptr) {
            // A stream message counted against its record when it was
            // queued: it goes there, even while a close waits for it.
            if (target->sendsAbandoned || !target->IsOpen() ||
                (!target->connected && !target->connectPending)) {
                command = FinishSendCommand(command, true, made);
                continue;
            }
            if (!target->connected) {
                ++command; // waits for its connect, unwatched
                continue;
            }
            if (target->sendProgressTime == 0.0) {
                target->sendProgressTime = now;
            } else if (now - target->sendProgressTime >= GetBlockingTimeout()) {
                // Nothing left for the blocking time-out: the peer does
                // not read. It goes as any closed peer does.
                AbandonSendsLocked(target);
                command = FinishSendCommand(command, true, made);
                continue;
            }
            // A peer left out of a full set had no chance to take
            // anything: its wait is not held against it.
            if (!watch(target))
                target->sendProgressTime = now;
            ++command;
            continue;
        }
        Socket* record = FindLive(command->key);
        Socket* target = record;
        if (record != nullptr && record->type == Sockets::StreamType && !record->connected) {
            if (record->connectPending) {
                ++command; // waits for its connect, unwatched
                continue;
            }
            // A listening socket: the newest accepted connection with the
            // address.
            target = nullptr;
            for (Socket* connection : connections) {
                if (connection->key == command->key && !connection->closed &&
                    connection->peerAddress == command->address)
                    target = connection;
            }
        } else if (record != nullptr && record->type == Sockets::StreamType &&
                   !(record->peerAddress == command->address)) {
            target = nullptr;
        }
        if (target == nullptr) {
            command = FinishSendCommand(command, true, made);
            continue;
        }
        watch(target);
        ++command;
    }
}

void Zel_Session::HandleReadable(Socket* record, bool connected, const Address& peer,
                                 PAL::Thread* thread) {
    if (record->listening.load()) {
        AcceptConnection(record, thread);
        return;
    }
    if (record->type == Sockets::StreamType) {
        if (!connected)
            return;
        MessageList messages;
        const bool ended = record->stream.Receive(record->handle, messages);
        for (std::uint8_t* message : messages) {
            SessionEvent event = SessionEvent::Make(MessageReceived, this, handler, record->key,
                                                    record, peer, message);
            PostOrFree(event, thread);
        }
        if (ended)
            CloseEnded(record);
        return;
    }
    // A datagram socket. Empty datagrams, resets (an ICMP answer to an
    // earlier send) and other errors are ignored: no stranger can close it.
    Address sender;
    long received = 0;
    std::uint8_t* message = ReadDatagram(record, sender, received);
    if (message == nullptr)
        return;
    SessionEvent event =
        SessionEvent::Make(MessageReceived, this, handler, record->key, record, sender, message);
    PostOrFree(event, thread);
}

void Zel_Session::AcceptConnection(Socket* listener, PAL::Thread* thread) {
    sockaddr_in peerName{};
    const Sockets::Handle accepted = Sockets::Accept(listener->handle, peerName);
    Address peer;
    peer.GetSockAddr() = peerName;
    peer.GetSockAddr().sin_family = AF_INET;
    peer.UpdateText();
    if (accepted == Sockets::InvalidHandle) {
        SessionEvent failed = SessionEvent::Make(ConnectionAccepted, this, handler, listener->key,
                                                 nullptr, peer, nullptr, true);
        PostOrFree(failed, thread);
        return;
    }
    auto* connection = new ("Network_Engine", __LINE__) Socket();
    connection->handle = accepted;
    connection->type = Sockets::StreamType;
    connection->key = listener->key;
    connection->flags.store(listener->GetFlags());
    connection->options = listener->options;
    connection->localAddress = listener->localAddress;
    connection->accepted = true;
    connection->connected = true;
    connection->peerAddress = peer;
    if (!connection->CreateMutexes(Threads())) {
        FreeRecord(connection);
        SessionEvent failed = SessionEvent::Make(ConnectionAccepted, this, handler, listener->key,
                                                 nullptr, peer, nullptr, true);
        PostOrFree(failed, thread);
        return;
    }
    {
        ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Write);
        connections.push_back(connection);
    }
    SessionEvent event =
        SessionEvent::Make(ConnectionAccepted, this, handler, listener->key, connection, peer);
    PostOrFree(event, thread);
}

void Zel_Session::HandleWritable(Socket* record, PAL::Thread* thread) {
    if (record->connectPending) {
        if (Sockets::TakePendingError(record->handle) != 0) {
            HandleConnectFailed(record, thread);
            return;
        }
        Address peer;
        {
            ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Write);
            record->connectPending = false;
            record->connected = true;
            auto command = std::find_if(connectCommands.begin(), connectCommands.end(),
                                        [&](const SessionEvent& c) { return c.key == record->key; });
            if (command != connectCommands.end()) {
                record->peerAddress = command->address;
                connectCommands.erase(command);
            }
            peer = record->peerAddress;
        }
        SessionEvent event = SessionEvent::Make(Connected, this, handler, record->key, record, peer);
        PostOrFree(event, thread);
        return;
    }

    EventList made;
    {
        ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Write);
        SendQueued(record, made);
    }
    for (SessionEvent& event : made)
        PostOrFree(event, thread);
}

Zel_Session::CommandList::iterator Zel_Session::FinishSendCommand(CommandList::iterator command,
                                                                  bool failed, EventList& made) {
    made.push_back(SessionEvent::Make(SendDone, this, handler, command->key, nullptr,
                                      command->address, nullptr, failed));
    if (Socket* target = command->socket; target != nullptr) {
        target->queuedBytes -= std::min<std::uint64_t>(
            target->queuedBytes, std::uint64_t{command->size} + QueuedMessageCharge);
        if (target->queuedMessages > 0)
            --target->queuedMessages;
        if (target->queuedMessages == 0)
            target->sendProgressTime = 0.0;
    }
    command->FreeData();
    return sendCommands.erase(command);
}

void Zel_Session::SendQueued(Socket* record, EventList& made) {
    // The record's commands in queue order. A stream message may leave in
    // several steps; it stays first in line until it is whole, so messages
    // never interleave. A stream takes as many as its buffer holds; a
    // datagram socket one per turn (its socket may block).
    const bool stream = record->type == Sockets::StreamType;
    for (auto command = sendCommands.begin(); command != sendCommands.end();) {
        const bool mine =
            command->socket != nullptr
                ? command->socket == record
                : command->key == record->key &&
                      (record->accepted || (stream && record->connected)
                           ? command->address == record->peerAddress
                           : true);
        if (!mine) {
            ++command;
            continue;
        }
        if (!record->IsOpen() || command->data == nullptr || record->sendsAbandoned) {
            command = FinishSendCommand(command, true, made);
            continue;
        }
        if (!stream) {
            const bool failed = Sockets::SendTo(record->handle, command->data, command->size,
                                                command->address.GetSockAddr()) < 0;
            FinishSendCommand(command, failed, made);
            return;
        }
        if (!record->connected || !(command->address == record->peerAddress)) {
            command = FinishSendCommand(command, true, made);
            continue;
        }
        const long sent = Sockets::Send(record->handle, command->data + command->sentBytes,
                                        command->size - command->sentBytes, true);
        if (sent > 0) {
            command->sentBytes += static_cast<std::uint32_t>(sent);
            record->sendProgressTime = Core::GetTime();
            if (command->sentBytes < command->size)
                return; // the buffer is full; the rest on a later turn
            command = FinishSendCommand(command, false, made);
            continue;
        }
        if (sent < 0 && Sockets::LastError() == Sockets::ErrorKind::WouldBlock)
            return; // the stall rule of the send phase watches the wait
        // A message that left in part would break the peer's framing, and a
        // failed stream is gone: the connection goes with what waits for it.
        command = FinishSendCommand(command, true, made);
        AbandonSendsLocked(record);
    }
}

void Zel_Session::HandleConnectFailed(Socket* record, PAL::Thread* thread) {
    Address target;
    {
        ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Write);
        record->connectPending = false;
        record->connected = false;
        target = record->peerAddress;
        for (auto command = connectCommands.begin(); command != connectCommands.end();) {
            if (command->key == record->key) {
                target = command->address;
                command = connectCommands.erase(command);
            } else {
                ++command;
            }
        }
    }
    SessionEvent event =
        SessionEvent::Make(Connected, this, handler, record->key, nullptr, target, nullptr, true);
    PostOrFree(event, thread);
}

void Zel_Session::CloseEnded(Socket* record) {
    ReadWriteGuard guard(Threads(), tableLock, ReadWriteGuard::Write);
    if (guard.IsLocked())
        AbandonSendsLocked(record);
}

} // namespace Network
