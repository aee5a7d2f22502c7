// The announcement of a hosting session: key 0 and its thread.

#include "network/Network_Broadcast.h"

#include "network/Network_LockGuards.h"
#include "network/Network_MessageHeader.h"
#include "network/Network_Session.h"
#include "network/Network_Settings.h"

#include <arpa/inet.h>
#include <cstring>

namespace Network {

Zel_Broadcast_Data::~Zel_Broadcast_Data() {
    if (threads != nullptr)
        threads->DestroyMutex(mutex);
    FreeMessage(datagram);
}

std::uint32_t Zel_Session::GetBroadcastDestination(std::uint32_t local, int scope) {
    switch (scope) {
    case 1:
        return local | 0x000000FFu;
    case 2:
        return local | 0x0000FFFFu;
    case 3:
        return local | 0x00FFFFFFu;
    default:
        return 0xFFFFFFFFu;
    }
}

bool Zel_Session::StartBroadcast(std::uint16_t port, int scope, std::uint32_t intervalMs, int type,
                                 const void* payload, int size, int priority) {
    // The sign test comes before the cast, which would turn a negative size into a huge one.
    // Comparing with MaxLength minus Size keeps the later sum of payload and header within
    // MaxLength.
    if (broadcastThread != nullptr || !IsRunning() || size < 0 || (size > 0 && payload == nullptr) ||
        static_cast<std::uint32_t>(size) > MessageHeader::MaxLength - MessageHeader::Size)
        return false;
    Socket* record = CreateSocket(BroadcastKey, Sockets::DatagramType, Address(), 0, DiscoveryOptions);
    if (record == nullptr)
        return false;

    Address destination;
    const Core::String& setting = Settings::GetBroadcastAddress();
    in_addr configured{};
    // A configured address that inet_aton can parse takes precedence over scope; an empty or
    // unparsable setting falls back to it.
    if (!setting.empty() && inet_aton(setting.c_str(), &configured) != 0)
        destination.GetSockAddr().sin_addr = configured;
    else
        destination.SetIPv4(GetBroadcastDestination(localAddress.GetIPv4(), scope));
    destination.SetPort(port);
    destination.UpdateText();

    PAL::ThreadManager& threads = Threads();
    auto* data = new ("Network_Engine", __LINE__) Zel_Broadcast_Data();
    data->session = this;
    data->socket = record;
    data->threads = &threads;
    data->interval = intervalMs;
    data->destination = destination;
    const auto total = static_cast<std::uint32_t>(size) + MessageHeader::Size;
    data->datagram = AllocateMessage(total);
    data->capacity = total;
    MessageHeader::Write(data->datagram, type, static_cast<std::int32_t>(total));
    if (size > 0)
        std::memcpy(data->datagram + MessageHeader::Size, payload, static_cast<std::size_t>(size));
    data->mutex = threads.CreateMutex(0);
    {
        ReadWriteGuard guard(threads, tableLock, ReadWriteGuard::Write);
        record->peerAddress = destination;
    }
    record->AddUse(); // released by the thread when it ends
    // Cleared before the thread exists: clearing it afterwards could erase the true that a thread
    // ending early has already stored.
    broadcastEnded = false;
    PAL::Thread* thread = data->mutex == nullptr
                              ? nullptr
                              : threads.CreateThread(nullptr, &Zel_Session::BroadcastThread, data,
                                                     priority, false);
    if (thread == nullptr) {
        // Undoes the steps above: the use taken for the thread goes back, the destructor of data
        // releases the mutex and the datagram, and the key-0 socket is closed.
        record->ReleaseUse();
        delete data;
        CloseSocket(BroadcastKey, false);
        return false;
    }
    broadcastData = data;
    broadcastThread = thread;
    return true;
}

bool Zel_Session::SetBroadcastData(const void* payload, std::uint32_t size) {
    if (broadcastThread == nullptr || broadcastData == nullptr || (size > 0 && payload == nullptr) ||
        size > MessageHeader::MaxLength - MessageHeader::Size)
        return false;
    Zel_Broadcast_Data& data = *broadcastData;
    MutexGuard guard(Threads(), data.mutex);
    if (!guard.IsLocked())
        return false;
    const std::uint32_t total = size + MessageHeader::Size;
    // Read before the buffer may be replaced, because data keeps the message type nowhere but in
    // the old header.
    const std::int32_t type = MessageHeader::Read(data.datagram).type;
    // The buffer grows but never shrinks: after a start with 100 payload bytes, an update of 20
    // reuses it and one of 101 allocates anew. The length in the header, not capacity, decides how
    // much is sent.
    if (total > data.capacity) {
        std::uint8_t* larger = AllocateMessage(total);
        FreeMessage(data.datagram);
        data.datagram = larger;
        data.capacity = total;
    }
    MessageHeader::Write(data.datagram, type, static_cast<std::int32_t>(total));
    if (size > 0)
        std::memcpy(data.datagram + MessageHeader::Size, payload, size);
    return true;
}

void Zel_Session::BroadcastThread(PAL::Thread* thread) {
    auto* data = static_cast<Zel_Broadcast_Data*>(thread->GetUserData());
    PAL::ThreadManager& threads = *data->threads;
    for (;;) {
        if (threads.LockMutex(data->mutex)) {
            if (!thread->IsRunning()) {
                threads.UnlockMutex(data->mutex);
                break;
            }
            // Sent with the mutex held, so SetBroadcastData cannot free or rewrite the datagram
            // during the send.
            if (data->socket->IsOpen() && data->datagram != nullptr)
                Sockets::SendTo(data->socket->handle, data->datagram,
                                MessageHeader::ReadLength(data->datagram),
                                data->destination.GetSockAddr());
            threads.UnlockMutex(data->mutex);
        }
        // With an interval of 0 the result of Sleep is ignored, and the loop ends through the
        // IsRunning test above.
        if (!PAL::ThreadManager::Sleep(data->interval, thread) && data->interval > 0)
            break;
    }
    Zel_Session& session = *data->session;
    // Everything that needs data comes before broadcastEnded is set, as the session may free data
    // after that.
    data->socket->ReleaseUse();
    thread->SetUserData(nullptr);
    threads.LockMutex(session.stopMutex);
    session.broadcastEnded = true;
    threads.SignalCondition(session.stopCondition, true);
    threads.UnlockMutex(session.stopMutex);
}

} // namespace Network
