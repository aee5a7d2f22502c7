#pragma once

// Network::Socket: one socket of a session's table (Network::Zel_Session).
//
// The session creates records, looks them up by the caller's key under its
// socket-table lock, and only its worker thread closes and frees them. An
// operation that keeps using a record after releasing the table lock holds
// a use (AddUse/ReleaseUse); the worker closes a record only when no use is
// held, after shutting the socket down so that a blocked call wakes up.
// Closing first would let Linux hand the descriptor number to the next new
// socket while another thread still sends on it.
//
// Flags (bit 0: the worker reads the socket and turns what arrives into
// events; bit 1: Send queues the message for the worker) and the option bits
// (Network::SocketOption) are the caller's.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "network/Network_Address.h"
#include "network/Network_Sockets.h"
#include "network/Network_StreamBuffer.h"
#include "pal/PAL_ThreadManager.h"

#include <atomic>
#include <cstdint>

namespace Network {

// Flags word of a socket.
enum SocketFlag : int {
    WorkerReads = 1,  // the worker watches the socket for reading
    QueuedSends = 2,  // Send queues a command for the worker
};

// Option bits, applied in this order after the socket is bound.
enum SocketOption : int {
    OptionBroadcast = 1,    // SO_BROADCAST
    OptionDebug = 2,        // SO_DEBUG (needs CAP_NET_ADMIN on Linux)
    OptionDontRoute = 4,    // SO_DONTROUTE
    OptionKeepAlive = 8,    // SO_KEEPALIVE
    OptionReuseAddress = 16, // SO_REUSEADDR
    OptionNoDelay = 32,     // TCP_NODELAY (stream sockets; fails on datagram ones)
    OptionNonBlocking = 64, // non-blocking mode
    OptionDontLinger = 128, // stream sockets: SO_LINGER {0, 0}; ignored on datagram ones
};

class Socket : public Core::Base {
public:
    // Opens the socket (when it is not open yet): socket, address reuse when
    // the option bits ask for it, bind to the bind address, getsockname into
    // the local address. False on failure, with nothing left open.
    bool Open(int socketType, const Address& bindAddress, int optionBits);
    // Applies the option bits in order; false at the first that fails.
    bool ApplyOptions(int optionBits);
    // Creates the receive and send mutexes on the session's manager.
    bool CreateMutexes(PAL::ThreadManager& manager);
    void DestroyMutexes(PAL::ThreadManager& manager);
    // Closes the handle when open; on success handle and type become invalid.
    bool CloseHandle();

    void AddUse() { useCount.fetch_add(1, std::memory_order_acq_rel); }
    void ReleaseUse() { useCount.fetch_sub(1, std::memory_order_acq_rel); }
    int GetUseCount() const { return useCount.load(std::memory_order_acquire); }

    bool IsOpen() const { return handle != Sockets::InvalidHandle; }
    bool IsNonBlocking() const { return (options & OptionNonBlocking) != 0; }
    int GetFlags() const { return flags.load(std::memory_order_relaxed); }

    Sockets::Handle handle = Sockets::InvalidHandle;
    // 1 stream, 2 datagram, -1 closed or never opened.
    std::int32_t type = -1;
    // Scratch buffers, grown on demand and never shrunk, each under its mutex.
    Core::Vector<std::uint8_t> receiveBuffer;
    Core::Vector<std::uint8_t> sendBuffer;
    PAL::Mutex* receiveMutex = nullptr;
    PAL::Mutex* sendMutex = nullptr;
    std::int32_t key = 0;
    // Replaced under the table's read lock, read by the worker under its
    // write lock, and by senders without it.
    std::atomic<int> flags{0};
    std::int32_t options = 0;
    // The bind address given to CreateSocket (an accepted connection: its
    // listening socket's).
    Address localAddress;
    bool accepted = false;
    bool connectPending = false;
    bool connected = false;
    // A close was requested: lookups skip the record from then on.
    bool closed = false;
    // listen succeeded on the socket: the worker accepts on it.
    std::atomic<bool> listening{false};
    // shutdown was called to wake the users of a record waiting to close.
    bool shutDown = false;
    Address peerAddress;
    // Reassembly of a connected stream; the worker's alone.
    StreamBuffer stream;
    // The queued sends bound for this stream (QueuedSends), under the table
    // lock: what waits (bytes counted with a per-message charge, messages),
    // when bytes last left or the wait began (Core::GetTime; 0 while nothing
    // waits on a connected socket), and whether the queue was given up (it
    // overflowed, stalled past the blocking time-out, or the stream failed):
    // then what waits is discarded and the close does not flush.
    std::uint64_t queuedBytes = 0;
    std::uint32_t queuedMessages = 0;
    double sendProgressTime = 0.0;
    bool sendsAbandoned = false;

private:
    std::atomic<int> useCount{0};
};

} // namespace Network
