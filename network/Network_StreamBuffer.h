#pragma once

// Network::StreamBuffer: cuts the byte stream of one connected stream socket
// back into whole messages (see Network_MessageHeader.h).
//
// Bytes are kept from the first one not yet part of a delivered message;
// every complete message is copied into a buffer of its own, exactly its
// total length, header included. The storage grows only by what is pending
// and never shrinks while its socket lives. A header whose total length is
// below 8 or above MessageHeader::MaxLength ends the stream: nothing after
// it could be framed, and waiting for it would stall the connection or let
// it grow without bound.
//
// Each stream socket record owns one; only the thread that reads the socket
// (the session's worker) touches it.

#include "core/Core_Allocator.h"
#include "network/Network_Sockets.h"

#include <cstdint>

namespace Network {

using MessageList = Core::Vector<std::uint8_t*>;

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Reads what is pending on the socket and cuts it; appends each whole
    // message to out, in order. True when the connection has ended: nothing
    // pending on a readable socket (the peer closed), a read of 0, a reset or
    // abort, or a header with an invalid length. Other read errors add
    // nothing and give false.
    bool Receive(Sockets::Handle socket, MessageList& out);

    // Cuts bytes that arrived some other way (tests, the fuzz target): false
    // when a header with an invalid length was met (the stream must end).
    bool Append(const std::uint8_t* bytes, std::uint32_t count, MessageList& out);

    // Forgets everything (the socket's handle may be reused).
    void Clear();

    std::uint32_t GetHeldBytes() const { return end; }
    std::uint32_t GetCapacity() const { return capacity; }

private:
    // Room for count more bytes behind the data held.
    void Reserve(std::uint32_t count);
    // Cuts the messages between 0 and end; false on an invalid length.
    bool Cut(MessageList& out);

    std::uint8_t* storage = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t end = 0;
    // First byte not yet consumed (the payload start once a header is read).
    std::uint32_t parse = 0;
    std::uint32_t messageLength = 0;
    bool headerSeen = false;
};

// The message a datagram carries: its first total-length bytes, copied into
// a buffer of their own. Null (the datagram is dropped) when the datagram is
// shorter than a header, or the header's length is invalid or longer than
// the datagram.
std::uint8_t* TakeDatagramMessage(const std::uint8_t* datagram, std::uint32_t received);

// Frees every message of the list (FreeMessage) and empties it.
void FreeMessages(MessageList& messages);

} // namespace Network
