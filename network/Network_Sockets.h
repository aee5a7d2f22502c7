#pragma once

// Network::Sockets: the thin layer between the network engine and the POSIX
// socket calls. Nothing above it includes a socket header but this one and
// Network_Address.h, and nothing above it reads errno.
//
// What it settles for the whole engine:
// - Errors come back as a kind (LastError): would-block for EAGAIN,
//   EWOULDBLOCK and EINPROGRESS; reset for ECONNRESET, ECONNREFUSED and
//   EPIPE; aborted for ECONNABORTED; everything else is "other".
// - Stream sends use MSG_NOSIGNAL: a closed peer is an error, not SIGPIPE.
// - Option values are ints; "don't linger" is SO_LINGER {0, 0}.
// - Accepted sockets are set non-blocking explicitly (Linux does not pass
//   the listening socket's mode on).
// - Readiness is waited for with poll. PollSets keeps select's shape (a read,
//   a write and an error set) and its limit of 64 sockets per set as a count.
// - Host names resolve through getaddrinfo, addresses format through
//   inet_ntop; both are thread-safe.

#include "core/Core_String.h"

#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>

namespace Network::Sockets {

using Handle = int;
constexpr Handle InvalidHandle = -1;

// The socket types of the engine: 1 stream (TCP), 2 datagram (UDP).
constexpr int StreamType = 1;
constexpr int DatagramType = 2;

enum class ErrorKind {
    None,
    WouldBlock, // EAGAIN, EWOULDBLOCK, EINPROGRESS
    Reset,      // ECONNRESET, ECONNREFUSED, EPIPE
    Aborted,    // ECONNABORTED
    Other,
};

ErrorKind MapError(int errorNumber);
// The kind of the calling thread's last socket error (errno).
ErrorKind LastError();

// A new socket of the engine's type (1 or 2), AF_INET, protocol 0; close on
// exec. InvalidHandle on failure.
Handle Open(int type);
bool Bind(Handle socket, const sockaddr_in& address);
bool Close(Handle socket);
// Ends both directions; wakes a thread blocked in a call on the socket.
void Shutdown(Handle socket);
bool Listen(Handle socket, int backlog);
// True when connected at once; false otherwise, LastError() telling
// whether the connect is in progress (WouldBlock).
bool Connect(Handle socket, const sockaddr_in& address);
// An accepted connection, already non-blocking, and its peer; InvalidHandle
// on failure (peer then holds what the call returned, or zeros).
Handle Accept(Handle socket, sockaddr_in& peer);

// Byte counts, or -1 on error (LastError() tells which). Stream sends never
// raise SIGPIPE; dontWait makes one send non-blocking on a blocking socket.
long Send(Handle socket, const void* data, std::size_t size, bool dontWait = false);
long SendTo(Handle socket, const void* data, std::size_t size, const sockaddr_in& to);
long Receive(Handle socket, void* data, std::size_t size);
long ReceiveFrom(Handle socket, void* data, std::size_t size, sockaddr_in& from);

// Bytes waiting (FIONREAD): on a stream all that is buffered, on a datagram
// socket the size of the first datagram (0 for an empty one).
bool PendingBytes(Handle socket, std::uint32_t& count);
bool GetLocalName(Handle socket, sockaddr_in& address);
// SO_ACCEPTCONN: the socket listens.
bool IsListening(Handle socket);
// SO_ERROR, which reading also clears: 0 when none.
int TakePendingError(Handle socket);

bool SetIntOption(Handle socket, int level, int name, int value);
bool SetNonBlocking(Handle socket, bool nonBlocking);
// SO_LINGER {0, 0}: close returns at once and unsent data still goes out.
bool SetDontLinger(Handle socket);

// Waits up to timeoutMs for the socket to become readable or writable;
// true when it did (an error or hang-up counts, the next call reports it).
bool WaitReadable(Handle socket, int timeoutMs);
bool WaitWritable(Handle socket, int timeoutMs);

// The first IPv4 address of a host name (getaddrinfo, AF_INET).
bool ResolveHost(const char* host, in_addr& out);
// Dotted-decimal text of an IPv4 address (inet_ntop).
Core::String FormatIPv4(const in_addr& address);
// gethostname; false when it fails or does not fit.
bool GetHostName(char* buffer, std::size_t size);

// select's three sets over poll. Each set holds at most SetCapacity sockets:
// Add refuses the 65th, so a socket beyond it simply waits for a later turn.
class PollSets {
public:
    static constexpr std::size_t SetCapacity = 64;
    enum Set { Read = 0, Write = 1, Error = 2 };

    void Clear();
    // False when the set already holds SetCapacity sockets. A socket may be
    // in several sets; adding it twice to one set counts once.
    bool Add(Set set, Handle socket);
    std::size_t GetCount(Set set) const { return counts[set]; }
    bool IsEmpty() const { return counts[Read] + counts[Write] + counts[Error] == 0; }

    // Waits up to timeoutMs: the number of ready sockets, 0 on time-out, -1
    // on error.
    int Wait(int timeoutMs);
    // After Wait: whether the socket is ready for the set. Readable counts a
    // hang-up or error (a read then reports it), writable counts an error (a
    // failed connect shows as writable with SO_ERROR set), the error set
    // means urgent data.
    bool IsReady(Set set, Handle socket) const;

private:
    struct Entry {
        Handle socket;
        bool member[3];
    };
    Entry entries[SetCapacity * 3];
    pollfd polled[SetCapacity * 3];
    std::size_t entryCount = 0;
    std::size_t counts[3] = {0, 0, 0};
};

} // namespace Network::Sockets
