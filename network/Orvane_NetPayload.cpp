/*
 * Walks a cursor over bytes it does not own and unpacks packet fields from them. Each Parse
 * function builds a fresh reader and takes the fields in wire order, stopping at the first that
 * does not fit, so earlier output fields may already be overwritten when it returns false. The
 * readers keep position at or below size, which is what lets Remaining subtract without wrapping.
 * Pointers left in DataFields and InputFields point into the payload and are good only as long as
 * it is.
 */
#include "network/Orvane_NetPayload.h"

#include <cstring>

namespace Orvane {

// Null bytes or a count of zero or less give size 0, so later reads of one byte or more are
// refused before data is touched.
NetPayload::NetPayload(const void* bytes, std::int32_t count)
    : data(static_cast<const std::uint8_t*>(bytes)),
      size(bytes != nullptr && count > 0 ? static_cast<std::uint32_t>(count) : 0) {}

bool NetPayload::ReadBytes(void* out, std::uint32_t count) {
    // Compared with the bytes left rather than by adding to position, since a huge count could
    // wrap the sum and pass.
    if (count > Remaining())
        return false;
    if (count != 0)
        std::memcpy(out, data + position, count);
    position += count;
    return true;
}

bool NetPayload::ReadU32(std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (!ReadBytes(bytes, 4))
        return false;
    // Built byte by byte, so neither the machine's byte order nor the payload's alignment matters:
    // 2C 01 00 00 gives 44 + 256 = 300.
    value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

bool NetPayload::ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw))
        return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool NetPayload::ReadU8(std::uint8_t& value) {
    return ReadBytes(&value, 1);
}

bool NetPayload::ReadString(Core::String& text) {
    const std::uint32_t left = Remaining();
    if (left == 0)
        return false;
    // The search stops at the payload's end, and a failed one leaves both position and text
    // unchanged.
    const void* end = std::memchr(data + position, 0, left);
    if (end == nullptr)
        return false;
    const auto length =
        static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(end) - (data + position));
    text.assign(reinterpret_cast<const char*>(data + position), length);
    // Steps over the terminator too: "ab" at position 4 has length 2 and leaves position at 7.
    position += length + 1;
    return true;
}

bool NetPayload::Skip(std::uint32_t count) {
    if (count > Remaining())
        return false;
    position += count;
    return true;
}

namespace NetPackets {

bool ParseValue(const void* payload, std::int32_t size, std::uint32_t& value) {
    NetPayload reader(payload, size);
    return reader.ReadU32(value);
}

bool ParsePair(const void* payload, std::int32_t size, PairFields& out) {
    NetPayload reader(payload, size);
    return reader.ReadU32(out.first) && reader.ReadU32(out.second);
}

bool ParseGroupCreated(const void* payload, std::int32_t size, GroupFields& out) {
    NetPayload reader(payload, size);
    if (!reader.ReadU32(out.sender) || !reader.ReadU32(out.groupId) || !reader.ReadString(out.name))
        return false;
    out.members.clear();
    // Bounded by the payload: one id per 4 bytes left.
    out.members.reserve(reader.Remaining() / 4);
    std::uint32_t id = 0;
    // The failed read that ends the loop is the normal way out. With 10 bytes left, two ids are
    // read and the last 2 bytes are ignored.
    while (reader.ReadU32(id))
        out.members.push_back(id);
    return true;
}

bool ParseText(const void* payload, std::int32_t size, TextFields& out) {
    NetPayload reader(payload, size);
    return reader.ReadU32(out.sender) && reader.ReadU32(out.target) && reader.ReadString(out.text);
}

bool ParseData(const void* payload, std::int32_t size, DataFields& out) {
    NetPayload reader(payload, size);
    if (!reader.ReadU32(out.sender) || !reader.ReadU32(out.groupId) ||
        !reader.ReadU32(out.value) || !reader.ReadU32(out.size))
        return false;
    // The data must lie within the payload: 16 + size bytes at least.
    if (out.size > reader.Remaining())
        return false;
    out.data = out.size != 0 ? reader.Here() : nullptr;
    return true;
}

bool ParseInput(const void* payload, std::int32_t size, InputFields& out) {
    NetPayload reader(payload, size);
    if (!reader.ReadU32(out.sender))
        return false;
    // A payload of just the sender gives blockSize 0 and a block pointing at the payload's end, so
    // blockSize must be checked before block is read.
    out.blockSize = reader.Remaining();
    out.block = reader.Here();
    return true;
}

bool ParseLevelName(const void* payload, std::int32_t size, Core::String& name) {
    NetPayload reader(payload, size);
    return reader.ReadString(name);
}

} // namespace NetPackets

} // namespace Orvane
