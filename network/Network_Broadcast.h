#pragma once

// Network::Zel_Broadcast_Data: what a hosting session's announcement thread
// sends: the whole datagram (header and payload) under a mutex, the
// destination and the interval. The session owns it and frees it after the
// thread has ended; the thread holds a use of the key-0 socket record for
// as long as it runs, so the record outlives every send.

#include "core/Core_Object.h"
#include "network/Network_Address.h"
#include "pal/PAL_ThreadManager.h"

#include <cstdint>

namespace Network {

class Socket;
class Zel_Session;

class Zel_Broadcast_Data : public Core::Object {
public:
    ~Zel_Broadcast_Data() override;

    Zel_Session* session = nullptr;
    // The session's key-0 record.
    Socket* socket = nullptr;
    PAL::ThreadManager* threads = nullptr;
    // Guards datagram.
    PAL::Mutex* mutex = nullptr;
    // The whole message: header {type, total length} and payload; owned.
    std::uint8_t* datagram = nullptr;
    // Bytes allocated for datagram (at least its total length).
    std::uint32_t capacity = 0;
    std::uint32_t interval = 0;
    Address destination;
};

} // namespace Network
