#pragma once

// Orvane::NetPayload: a bounded reader over the raw payload of a network
// game packet, and the fields of the packets the packet handlers take
// apart. Raw payloads carry little-endian u32 values, single-byte flags and
// zero-terminated strings.
//
// Payloads are outside input. Every read is checked against the bytes left;
// a string with no terminator inside the payload is refused; a packet that
// does not hold its fields is refused whole (the Parse functions return
// false and their result is not to be used). A negative payload size reads
// as an empty payload.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"

#include <cstdint>

namespace Orvane {

class NetPayload {
public:
    NetPayload(const void* data, std::int32_t size);

    bool ReadU32(std::uint32_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadU8(std::uint8_t& value);
    bool ReadBytes(void* out, std::uint32_t count);
    // A zero-terminated string; the terminator is consumed. False (nothing
    // read) when no zero byte lies within the payload.
    bool ReadString(Core::String& text);
    bool Skip(std::uint32_t count);

    const std::uint8_t* Here() const { return data + position; }
    std::uint32_t Remaining() const { return size - position; }
    std::uint32_t GetPosition() const { return position; }

private:
    const std::uint8_t* data;
    std::uint32_t size;
    std::uint32_t position = 0;
};

// The fields of the raw packets, as the handlers read them.
namespace NetPackets {

// Ping, PingReply, WorldStateRequest, JoinReply: one 4-byte value.
bool ParseValue(const void* payload, std::int32_t size, std::uint32_t& value);

// GroupDestroyed {sender, group id}; ObjectDestroyed {owner, serial}.
struct PairFields {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};
bool ParsePair(const void* payload, std::int32_t size, PairFields& out);

// GroupCreated: sender, group id, name, then one member id per 4 bytes (a
// trailing partial id is not a member).
struct GroupFields {
    std::uint32_t sender = 0;
    std::uint32_t groupId = 0;
    Core::String name;
    Core::Vector<std::uint32_t> members;
};
bool ParseGroupCreated(const void* payload, std::int32_t size, GroupFields& out);

// Text: sender, target id, the text.
struct TextFields {
    std::uint32_t sender = 0;
    std::uint32_t target = 0;
    Core::String text;
};
bool ParseText(const void* payload, std::int32_t size, TextFields& out);

// Data: sender, group id, value, data size, the data (16 + size bytes at
// least). data points into the payload (null when size is 0).
struct DataFields {
    std::uint32_t sender = 0;
    std::uint32_t groupId = 0;
    std::uint32_t value = 0;
    std::uint32_t size = 0;
    const std::uint8_t* data = nullptr;
};
bool ParseData(const void* payload, std::int32_t size, DataFields& out);

// KeyboardInput and MouseInput: sender, then the device's block (the rest
// of the payload, possibly empty).
struct InputFields {
    std::uint32_t sender = 0;
    const std::uint8_t* block = nullptr;
    std::uint32_t blockSize = 0;
};
bool ParseInput(const void* payload, std::int32_t size, InputFields& out);

// LevelName: the name.
bool ParseLevelName(const void* payload, std::int32_t size, Core::String& name);

} // namespace NetPackets

} // namespace Orvane
