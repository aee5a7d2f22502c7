/*
 * Wraps the Linux IPv4 socket calls in small functions that report failure through their return
 * value, with the cause mostly left in errno for LastError to translate. Sends and receives
 * restart when a signal interrupts them, so callers don't see EINTR from those. PollSets offers
 * three select-like sets on top of poll: Clear, then Add for each socket, then Wait, then IsReady.
 * Its entries and polled arrays run in parallel, the same index meaning the same socket in both.
 */
#include "network/Network_Sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Network::Sockets {

// EINPROGRESS counts as WouldBlock because a non-blocking connect reports it while the connection
// is still being made.
ErrorKind MapError(int errorNumber) {
    switch (errorNumber) {
    case 0:
        return ErrorKind::None;
    // Where both names have the same value, as on Linux, a second case label would not compile,
    // hence the preprocessor check.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINPROGRESS:
        return ErrorKind::WouldBlock;
    case ECONNRESET:
    case ECONNREFUSED:
    case EPIPE:
        return ErrorKind::Reset;
    case ECONNABORTED:
        return ErrorKind::Aborted;
    default:
        return ErrorKind::Other;
    }
}

// Call it straight after the failing call, since another library call may overwrite errno.
ErrorKind LastError() {
    return MapError(errno);
}

Handle Open(int type) {
    const int kind = type == StreamType ? SOCK_STREAM : type == DatagramType ? SOCK_DGRAM : -1;
    if (kind < 0) {
        // No system call has run at this point, so errno is set by hand to give LastError a cause.
        errno = EINVAL;
        return InvalidHandle;
    }
    // SOCK_CLOEXEC keeps the descriptor from leaking into programs started through exec.
    return ::socket(AF_INET, kind | SOCK_CLOEXEC, 0);
}

bool Bind(Handle socket, const sockaddr_in& address) {
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool Close(Handle socket) {
    // Linux releases the descriptor even when close reports EINTR: never retry.
    return ::close(socket) == 0 || errno == EINTR;
}

void Shutdown(Handle socket) {
    ::shutdown(socket, SHUT_RDWR);
}

bool Listen(Handle socket, int backlog) {
    return ::listen(socket, backlog) == 0;
}

bool Connect(Handle socket, const sockaddr_in& address) {
    int result;
    do {
        result = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

Handle Accept(Handle socket, sockaddr_in& peer) {
    peer = sockaddr_in{};
    socklen_t length = sizeof peer;
    // Linux doesn't pass the listening socket's non-blocking mode on to the accepted one, so it is
    // requested here, in the same step as close-on-exec.
    const Handle accepted =
        ::accept4(socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return accepted < 0 ? InvalidHandle : accepted;
}

long Send(Handle socket, const void* data, std::size_t size, bool dontWait) {
    // MSG_NOSIGNAL turns a write to a broken connection into an EPIPE error; without it SIGPIPE
    // would end the process by default. MSG_DONTWAIT makes this one call non-blocking and leaves
    // the socket's mode unchanged.
    const int flags = MSG_NOSIGNAL | (dontWait ? MSG_DONTWAIT : 0);
    long sent;
    do {
        sent = ::send(socket, data, size, flags);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

long SendTo(Handle socket, const void* data, std::size_t size, const sockaddr_in& to) {
    long sent;
    do {
        sent = ::sendto(socket, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                        sizeof to);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

// On a stream, 0 means that the peer has finished sending; a negative result is an error, which
// may simply be that no data is waiting on a non-blocking socket.
long Receive(Handle socket, void* data, std::size_t size) {
    long received;
    do {
        received = ::recv(socket, data, size, 0);
    } while (received < 0 && errno == EINTR);
    return received;
}

long ReceiveFrom(Handle socket, void* data, std::size_t size, sockaddr_in& from) {
    from = sockaddr_in{};
    socklen_t length = sizeof from;
    long received;
    do {
        received = ::recvfrom(socket, data, size, 0, reinterpret_cast<sockaddr*>(&from), &length);
    } while (received < 0 && errno == EINTR);
    return received;
}

// For a UDP socket Linux reports the size of the next datagram, not the total waiting. On failure
// count is left untouched.
bool PendingBytes(Handle socket, std::uint32_t& count) {
    int pending = 0;
    if (::ioctl(socket, FIONREAD, &pending) != 0 || pending < 0)
        return false;
    count = static_cast<std::uint32_t>(pending);
    return true;
}

bool GetLocalName(Handle socket, sockaddr_in& address) {
    // Read into a local first, so that address changes only on success.
    sockaddr_in name{};
    socklen_t length = sizeof name;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&name), &length) != 0 ||
        name.sin_family != AF_INET)
        return false;
    address = name;
    return true;
}

bool IsListening(Handle socket) {
    int value = 0;
    socklen_t length = sizeof value;
    return ::getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &value, &length) == 0 && value != 0;
}

// Reading SO_ERROR also clears it, so a second call normally returns 0. After a non-blocking
// connect becomes writable, 0 means it succeeded. If the query itself fails, its errno is returned
// instead.
int TakePendingError(Handle socket) {
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &value, &length) != 0)
        return errno;
    return value;
}

bool SetIntOption(Handle socket, int level, int name, int value) {
    return ::setsockopt(socket, level, name, &value, sizeof value) == 0;
}

bool SetNonBlocking(Handle socket, bool nonBlocking) {
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0)
        return false;
    // Only O_NONBLOCK changes and the other status flags are carried over; the second fcntl is
    // skipped when the mode is already right.
    const int wanted = nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return wanted == flags || ::fcntl(socket, F_SETFL, wanted) == 0;
}

bool SetDontLinger(Handle socket) {
    // The first 0 turns lingering off: close returns at once and the kernel goes on delivering
    // unsent data in the background.
    const linger value{0, 0};
    return ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &value, sizeof value) == 0;
}

namespace SocketsDetail {

bool WaitFor(Handle socket, short events, int timeoutMs) {
    pollfd entry{socket, events, 0};
    int result;
    do {
        result = ::poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    // A time-out and a poll failure both give false. An error or hang-up on the socket gives true,
    // as poll reports those without being asked, and the next read or write then shows the cause.
    return result > 0;
}

} // namespace SocketsDetail

bool WaitReadable(Handle socket, int timeoutMs) {
    return SocketsDetail::WaitFor(socket, POLLIN, timeoutMs);
}

bool WaitWritable(Handle socket, int timeoutMs) {
    return SocketsDetail::WaitFor(socket, POLLOUT, timeoutMs);
}

bool ResolveHost(const char* host, in_addr& out) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type stops getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &results) != 0 || results == nullptr)
        return false;
    bool found = false;
    for (const addrinfo* result = results; result != nullptr; result = result->ai_next) {
        if (result->ai_family == AF_INET && result->ai_addr != nullptr &&
            result->ai_addrlen >= sizeof(sockaddr_in)) {
            // The address is copied out because freeaddrinfo releases the whole list below.
            out = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
            found = true;
            break;
        }
    }
    ::freeaddrinfo(results);
    return found;
}

Core::String FormatIPv4(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address, text, sizeof text) == nullptr)
        return Core::String();
    return Core::String(text);
}

bool GetHostName(char* buffer, std::size_t size) {
    if (size == 0 || ::gethostname(buffer, size) != 0)
        return false;
    // POSIX leaves it open whether a truncated name is terminated, so the last byte is forced to
    // zero.
    buffer[size - 1] = '\0';
    return true;
}

void PollSets::Clear() {
    entryCount = 0;
    counts[Read] = counts[Write] = counts[Error] = 0;
}

// A socket has one entry however many sets it joins: adding it to Read and then Write leaves one
// entry and raises both counts to 1. Adding it twice to the same set succeeds without counting
// again, even when that set is full.
bool PollSets::Add(Set set, Handle socket) {
    for (std::size_t index = 0; index < entryCount; ++index) {
        Entry& entry = entries[index];
        if (entry.socket != socket)
            continue;
        if (entry.member[set])
            return true;
        if (counts[set] >= SetCapacity)
            return false;
        entry.member[set] = true;
        ++counts[set];
        return true;
    }
    if (counts[set] >= SetCapacity)
        return false;
    Entry& entry = entries[entryCount++];
    entry.socket = socket;
    // Clear resets only the counts, so a reused entry may still carry old memberships.
    entry.member[Read] = entry.member[Write] = entry.member[Error] = false;
    entry.member[set] = true;
    ++counts[set];
    return true;
}

// Returns poll's own result: the number of ready sockets, 0 on time-out, negative on failure,
// including an interruption by a signal.
int PollSets::Wait(int timeoutMs) {
    for (std::size_t index = 0; index < entryCount; ++index) {
        const Entry& entry = entries[index];
        short events = 0;
        if (entry.member[Read])
            events |= POLLIN;
        if (entry.member[Write])
            events |= POLLOUT;
        if (entry.member[Error])
            events |= POLLPRI;
        polled[index] = pollfd{entry.socket, events, 0};
    }
    const int result = ::poll(polled, entryCount, timeoutMs);
    if (result <= 0) {
        // After a time-out or failure, IsReady then answers false for each socket.
        for (std::size_t index = 0; index < entryCount; ++index)
            polled[index].revents = 0;
    }
    return result;
}

// Valid between Wait and the next Clear or Add, because it reads the results by entry index. A
// socket that isn't in the given set is reported as not ready.
bool PollSets::IsReady(Set set, Handle socket) const {
    for (std::size_t index = 0; index < entryCount; ++index) {
        if (entries[index].socket != socket || !entries[index].member[set])
            continue;
        const short ready = polled[index].revents;
        switch (set) {
        case Read:
            // Hang-up and error count as readable and writable, so the caller tries the operation
            // and learns the cause. With POLLHUP alone, Read and Write give true and Error gives
            // false.
            return (ready & (POLLIN | POLLHUP | POLLERR)) != 0;
        case Write:
            return (ready & (POLLOUT | POLLERR | POLLHUP)) != 0;
        case Error:
            return (ready & POLLPRI) != 0;
        }
    }
    return false;
}

} // namespace Network::Sockets
