#pragma once

// Network::SessionEvent: what a session hands to its handler (a connection
// accepted, a connect ended, a message received, a send done, a socket
// closed, the session started or stopped), and the commands its operations
// queue for the worker thread (connect, send, close), which never reach a
// handler.
//
// A received message travels as one buffer of exactly its total length,
// header included, owned by the event (data); payload points 8 bytes into
// it. Copies of an event share the buffer. After the handler of a
// MessageReceived event returns true (or when there is no handler) the
// engine frees it; a handler that returns false keeps it and later frees it
// with Network::FreeMessage.

#include "network/Network_Address.h"

#include <atomic>
#include <cstdint>

namespace Network {

class Socket;
class Zel_Session;
struct SessionEvent;

// The values are part of the engine's interface: 0 to 8 reach handlers, 9 to
// 11 are the worker's commands.
enum EventKind : std::int32_t {
    SessionStarted = 0,     // Start, at once on its caller
    ConnectionAccepted = 1, // worker: socket = the new connection (null on failure)
    Connected = 2,          // worker: a queued connect ended (socket null on failure)
    MessageReceived = 3,    // worker or Receive: one whole message
    SendDone = 4,           // worker: a queued send was performed (or failed)
    SocketCreated = 5,      // CreateSocket, at once on its caller
    SocketClosed = 6,       // worker or Stop: a socket was closed and removed
    ConnectionClosed = 7,   // worker or Stop: an accepted connection was closed and removed
    SessionStopped = 8,     // Stop, at once on its caller
    ConnectCommand = 9,
    SendCommand = 10,
    CloseCommand = 11,
};

// The session's handler. Its result matters only for MessageReceived: true
// lets the engine free the message, false keeps it for the handler.
using EventHandler = bool (*)(SessionEvent* event);

struct SessionEvent {
    EventHandler handler = nullptr;
    // Whole message (header included) of a MessageReceived event or a send
    // command, or null.
    std::uint8_t* data = nullptr;
    // Total length from the message header; 0 without data.
    std::uint32_t size = 0;
    std::int32_t kind = SessionStarted;
    Zel_Session* session = nullptr;
    // Socket key; -1 for the session's own events.
    std::int32_t key = -1;
    Socket* socket = nullptr;
    // Peer, sender or destination.
    Address address;
    // Message type from the header; -1 without data.
    std::int32_t type = -1;
    std::uint8_t* payload = nullptr;
    std::int32_t payloadSize = 0;
    // Error flag: the operation failed. In a close command: it closes an
    // accepted connection.
    bool flag = false;

    // Commands only. A waiting close sets this when the worker is done.
    std::atomic<bool>* done = nullptr;
    // A send command: bytes already sent (a stream message may leave in
    // several steps). In a stream send command, socket is the record the
    // message was counted against when it was queued (null when none was
    // found then: the worker looks the destination up and fails it).
    std::uint32_t sentBytes = 0;

    static SessionEvent Make(std::int32_t kind, Zel_Session* session, EventHandler handler,
                             std::int32_t key, Socket* socket, const Address& address,
                             std::uint8_t* data = nullptr, bool flag = false);
    // Takes a message buffer: size, type, payload and payload size come from
    // its header. Null clears them.
    void SetData(std::uint8_t* message);
    // Frees the data (FreeMessage) and clears the fields that describe it.
    void FreeData();
};

} // namespace Network
