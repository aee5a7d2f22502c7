// Sending and the synchronous Receive of a session (the worker's reading is
// in Network_SessionWorker.cpp).

#include "network/Network_Session.h"

#include "network/Network_LockGuards.h"
#include "network/Network_MessageHeader.h"

#include <cstring>

namespace Network {

namespace SessionMessagesDetail {

// Writes {type, size + 8} and the payload into a scratch buffer.
void Frame(Core::Vector<std::uint8_t>& buffer, int type, const void* data, std::uint32_t size) {
    const std::uint32_t total = size + MessageHeader::Size;
    // The buffer only grows and keeps its size between messages, so callers must send the computed
    // total, not buffer.size(). A payload of 5 bytes needs 13.
    if (buffer.size() < total)
        buffer.resize(total);
    MessageHeader::Write(buffer.data(), type, static_cast<std::int32_t>(total));
    if (size > 0)
        std::memcpy(buffer.data() + MessageHeader::Size, data, size);
}

} // namespace SessionMessagesDetail

// The record's flags and type pick the path: queue for the worker, one direct datagram, or a
// direct stream send that may wait. On the queued path true means only that the message was
// queued; its outcome arrives later as SendDone, and sent is left untouched.
bool Zel_Session::Send(int key, int type, const void* data, int size, const Address& address,
                       int* sent) {
    // The sign is tested before the cast, and the header is subtracted from the limit rather than
    // added to size, so the total computed below cannot overflow or exceed MaxLength.
    if (size < 0 || (size > 0 && data == nullptr) ||
        static_cast<std::uint32_t>(size) > MessageHeader::MaxLength - MessageHeader::Size)
        return false;
    // The use held from here on keeps the worker from closing the handle or freeing the record.
    // The paths below therefore set result instead of returning, so that the ReleaseUse at the end
    // is reached.
    Socket* record = AcquireLive(key);
    if (record == nullptr)
        return false;
    PAL::ThreadManager& threads = Threads();
    const auto payloadSize = static_cast<std::uint32_t>(size);
    const std::uint32_t total = payloadSize + MessageHeader::Size;
    bool result = false;

    if ((record->GetFlags() & QueuedSends) != 0) {
        // Allocated and filled before the table lock is taken, so the copying does not hold up the
        // worker's command phase.
        std::uint8_t* message = AllocateMessage(total);
        MessageHeader::Write(message, type, static_cast<std::int32_t>(total));
        if (payloadSize > 0)
            std::memcpy(message + MessageHeader::Size, data, payloadSize);
        ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Write);
        Socket* target = guard.IsLocked() ? FindQueueTarget(record, key, address) : nullptr;
        // FinishSendCommand subtracts this same amount, the command's size plus
        // QueuedMessageCharge; the two must stay equal or queuedBytes drifts. The fixed part makes
        // many tiny messages count towards the limit too.
        const std::uint64_t charge = std::uint64_t{total} + QueuedMessageCharge;
        if (!guard.IsLocked()) {
            // The test on queuedMessages lets a message into an empty queue whatever its size, so
            // one larger than the limit can still be sent.
            FreeMessage(message);
        } else if (target != nullptr && target->queuedMessages > 0 &&
                   target->queuedBytes + charge > GetSendQueueLimit()) {
            // A peer that lets this much wait is not reading: it goes, and
            // nothing more piles up for it.
            FreeMessage(message);
            AbandonSendsLocked(target);
        } else {
            // The event owns the buffer from here on. Datagram commands always have a null target,
            // so they are not counted and the worker finds their socket by key.
            sendCommands.push_back(
                SessionEvent::Make(SendCommand, this, handler, key, target, address, message));
            if (target != nullptr) {
                target->queuedBytes += charge;
                ++target->queuedMessages;
            }
            result = true;
        }
    } else if (record->type == Sockets::DatagramType) {
        // sendBuffer is shared by the callers sending on this record, so the mutex must cover both
        // the framing and the send.
        MutexGuard guard(threads, record->sendMutex);
        if (guard.IsLocked()) {
            SessionMessagesDetail::Frame(record->sendBuffer, type, data, payloadSize);
            const long count = Sockets::SendTo(record->handle, record->sendBuffer.data(), total,
                                               address.GetSockAddr());
            // A negative count is the failure. The value stored in sent includes the 8 header
            // bytes.
            if (count >= 0) {
                result = true;
                if (sent != nullptr)
                    *sent = static_cast<int>(count);
            }
        }
    } else if (record->type == Sockets::StreamType) {
        bool connected = false;
        Address peer;
        Socket* connection = nullptr;
        {
            // Only the lookup runs under the table lock, because the send below can wait for the
            // peer. The accepted connection gets its own use before the lock is released;
            // otherwise the worker could free it in between.
            ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Read);
            connected = record->connected;
            peer = record->peerAddress;
            if (!connected && guard.IsLocked()) {
                connection = FindConnection(key, address);
                if (connection != nullptr)
                    connection->AddUse();
            }
        }
        // A connected socket sends only to its own peer; another address gives no target and the
        // call returns false.
        Socket* target = connected ? (address == peer ? record : nullptr) : connection;
        if (target != nullptr) {
            std::uint32_t left = 0;
            {
                // Held until the whole message has left, so bytes of two senders cannot mix on the
                // stream.
                MutexGuard guard(threads, target->sendMutex);
                if (guard.IsLocked()) {
                    SessionMessagesDetail::Frame(target->sendBuffer, type, data, payloadSize);
                    left = SendWhole(target, target->sendBuffer.data(), total);
                }
            }
            // With a total of 20, left == 20 succeeds, 12 closes the connection and 0 fails but
            // keeps it. A mutex that could not be locked also leaves 0.
            result = left == total;
            if (result && sent != nullptr)
                *sent = static_cast<int>(left);
            // A message that left in part would break the peer's framing:
            // the connection goes. One of which no byte left changes nothing
            // on the stream, and the connection stays.
            if (!result && left > 0) {
                // Accepted connections share their listener's key, so the peer address is needed
                // to tell them apart.
                if (target->accepted)
                    CloseConnection(key, target->peerAddress, false);
                else
                    CloseSocket(key, false);
            }
        }
        if (connection != nullptr)
            connection->ReleaseUse();
    }
    record->ReleaseUse();
    return result;
}

// Picks the stream record a queued message is counted against. Send calls it with the table's
// write lock held, which keeps the connection list and the flags read here stable.
Socket* Zel_Session::FindQueueTarget(Socket* record, int key, const Address& address) {
    if (record->type != Sockets::StreamType || record->sendsAbandoned)
        return nullptr;
    if (record->connected)
        return address == record->peerAddress ? record : nullptr;
    if (record->connectPending)
        return record; // the address is checked against the peer once connected
    Socket* connection = FindConnection(key, address);
    return connection != nullptr && !connection->sendsAbandoned ? connection : nullptr;
}

// Returns the bytes that left, which is less than length after an error or time-out. The caller
// holds sendMutex. Each wait gets the full blocking time-out again, so a slow peer that keeps
// taking bytes is not cut off.
std::uint32_t Zel_Session::SendWhole(Socket* record, const std::uint8_t* message,
                                     std::uint32_t length) {
    std::uint32_t done = 0;
    while (done < length) {
        const long count = Sockets::Send(record->handle, message + done, length - done, true);
        if (count > 0) {
            done += static_cast<std::uint32_t>(count);
            continue;
        }
        if (count < 0 && Sockets::LastError() == Sockets::ErrorKind::WouldBlock &&
            Sockets::WaitWritable(record->handle, GetBlockingTimeout()))
            continue;
        break;
    }
    return done;
}

// Shared by the worker and Receive. The result is a new message owned by the caller, or null; from
// is written only with a message, and received stays as passed in if the mutex cannot be locked.
std::uint8_t* Zel_Session::ReadDatagram(Socket* record, Address& from, long& received) {
    std::uint32_t pending = 0;
    Sockets::PendingBytes(record->handle, pending);
    // Keeps the buffer from being empty, so even an empty datagram can be read and taken off the
    // socket.
    if (pending < 1)
        pending = 1;
    MutexGuard guard(Threads(), record->receiveMutex);
    if (!guard.IsLocked())
        return nullptr;
    if (record->receiveBuffer.size() < pending)
        record->receiveBuffer.resize(pending);
    sockaddr_in senderName{};
    received = Sockets::ReceiveFrom(record->handle, record->receiveBuffer.data(),
                                    record->receiveBuffer.size(), senderName);
    // The header's length is outside input: the message must lie inside
    // the datagram.
    std::uint8_t* message =
        received <= 0 ? nullptr
                      : TakeDatagramMessage(record->receiveBuffer.data(), static_cast<std::uint32_t>(received));
    if (message == nullptr)
        return nullptr;
    from = Address();
    from.GetSockAddr() = senderName;
    from.GetSockAddr().sin_family = AF_INET;
    from.UpdateText();
    return message;
}

// Appends at least one message and returns true, or appends nothing and returns false.
bool Zel_Session::ReceiveStream(Socket* record, EventList& events, const Address& peer) {
    // A non-blocking socket gives up at once when nothing is pending; a
    // message that has begun is completed within the blocking time-out.
    int timeout = record->IsNonBlocking() ? 0 : GetBlockingTimeout();
    MutexGuard guard(Threads(), record->receiveMutex);
    if (!guard.IsLocked())
        return false;
    // What is pending now, then whatever completes a message begun in it.
    // A closed or reset stream, a bad header or the time-out end the wait.
    StreamBuffer cutter;
    // The cutter lives only for this call, so bytes it still held on return would be lost. The
    // loop therefore goes on while one whole message and, say, 5 bytes of the next are in hand.
    MessageList messages;
    bool ended = false;
    do {
        if (!Sockets::WaitReadable(record->handle, timeout)) {
            ended = true;
            break;
        }
        ended = cutter.Receive(record->handle, messages);
        timeout = GetBlockingTimeout();
    } while (!ended && (messages.empty() || cutter.GetHeldBytes() > 0));
    // Nothing is handed to events on this path, so the messages collected so far must be freed
    // here.
    if (ended) {
        FreeMessages(messages);
        return false;
    }
    for (std::uint8_t* message : messages)
        events.push_back(SessionEvent::Make(MessageReceived, this, handler, record->key, record, peer, message));
    return true;
}

// Returns true when at least one message was appended; the buffers then belong to the events in
// the list.
bool Zel_Session::Receive(int key, EventList& events) {
    Socket* record = AcquireLive(key);
    if (record == nullptr)
        return false;
    PAL::ThreadManager& threads = Threads();
    bool result = false;
    if ((record->GetFlags() & WorkerReads) != 0) {
        // The worker reads this socket; nothing here may touch it.
    } else if (record->type == Sockets::DatagramType) {
        int timeout = record->IsNonBlocking() ? 0 : GetBlockingTimeout();
        while (Sockets::WaitReadable(record->handle, timeout)) {
            Address sender;
            long received = 0;
            std::uint8_t* message = ReadDatagram(record, sender, received);
            // Only a socket error ends the loop here. A datagram without a valid message is
            // dropped and the wait starts again.
            if (received < 0)
                break;
            if (message != nullptr) {
                events.push_back(SessionEvent::Make(MessageReceived, this, handler, key, record,
                                                    sender, message));
                result = true;
                timeout = 0; // then only what is already pending
            }
        }
    } else if (record->type == Sockets::StreamType) {
        bool connected = false;
        Address peer;
        Core::Vector<Socket*> accepted;
        {
            ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Read);
            connected = record->connected;
            peer = record->peerAddress;
            if (!connected) {
                for (Socket* connection : connections) {
                    if (connection->key == key && !connection->closed) {
                        // Each listed connection is held by a use, so its handle stays valid while
                        // the passes below run without the table lock.
                        connection->AddUse();
                        accepted.push_back(connection);
                    }
                }
            }
        }
        if (connected) {
            result = ReceiveStream(record, events, peer);
        } else {
            // A listening socket: passes over its accepted connections until
            // one of them has something (non-blocking: one pass).
            Core::Timer waited;
            waited.Start();
            for (;;) {
                for (Socket* connection : accepted) {
                    std::uint32_t pending = 0;
                    // Checking for pending bytes first keeps a silent connection from using up the
                    // time-out while others have data. ReceiveStream stands left of the || so that
                    // it still runs once result is true.
                    if (Sockets::PendingBytes(connection->handle, pending) && pending > 0)
                        result = ReceiveStream(connection, events, connection->peerAddress) || result;
                }
                // The list is not refreshed between passes, so an empty one ends the call at once
                // and connections accepted meanwhile wait for the next Receive.
                if (result || record->IsNonBlocking() || accepted.empty() ||
                    waited.GetElapsed() >= GetBlockingTimeout())
                    break;
                PAL::ThreadManager::Sleep(1);
            }
            for (Socket* connection : accepted)
                connection->ReleaseUse();
        }
    }
    record->ReleaseUse();
    return result;
}

} // namespace Network
