#pragma once

// Network::MessageHeader: the 8 bytes in front of every message the engine
// sends or receives, on streams and in datagrams alike.
//
//   offset 0  int32  type          chosen by the caller; the engine never reads it
//   offset 4  int32  total length  of the whole message, header included
//
// Both are little-endian on the wire. A message with an empty payload is
// 8 bytes long. Received lengths are outside input: a length below 8 or above
// MaxLength is refused by every reader (the stream is closed, the datagram
// dropped), so a peer can neither stall a stream nor make it grow unbounded.

#include <cstdint>

namespace Network {

struct MessageHeader {
    static constexpr std::uint32_t Size = 8;
    // The largest message accepted from a peer: 16 MiB. The game's largest
    // messages (world states) stay far below it; raise it only together with
    // the memory a connection may then hold while a message arrives.
    static constexpr std::uint32_t MaxLength = 16u * 1024u * 1024u;

    std::int32_t type = 0;
    std::int32_t totalLength = 0;

    // A total length a reader accepts: Size <= length <= MaxLength.
    static constexpr bool IsValidLength(std::uint32_t length) {
        return length >= Size && length <= MaxLength;
    }

    static void WriteInt32(std::uint8_t* at, std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        at[0] = static_cast<std::uint8_t>(bits);
        at[1] = static_cast<std::uint8_t>(bits >> 8);
        at[2] = static_cast<std::uint8_t>(bits >> 16);
        at[3] = static_cast<std::uint8_t>(bits >> 24);
    }
    static std::int32_t ReadInt32(const std::uint8_t* at) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) |
                                         static_cast<std::uint32_t>(at[1]) << 8 |
                                         static_cast<std::uint32_t>(at[2]) << 16 |
                                         static_cast<std::uint32_t>(at[3]) << 24);
    }

    // Writes {type, totalLength} at the start of a message buffer.
    static void Write(std::uint8_t* message, std::int32_t type, std::int32_t totalLength) {
        WriteInt32(message, type);
        WriteInt32(message + 4, totalLength);
    }
    // Reads the header at the start of at least Size bytes.
    static MessageHeader Read(const std::uint8_t* message) {
        return {ReadInt32(message), ReadInt32(message + 4)};
    }
    // The total length as the readers compare it: unsigned.
    static std::uint32_t ReadLength(const std::uint8_t* message) {
        return static_cast<std::uint32_t>(ReadInt32(message + 4));
    }
};

// Message buffers handed between the engine and its handlers. A handler that
// keeps a received message frees it with FreeMessage (the array release of
// the engine's allocation entry).
std::uint8_t* AllocateMessage(std::uint32_t size);
void FreeMessage(std::uint8_t* message);

} // namespace Network
