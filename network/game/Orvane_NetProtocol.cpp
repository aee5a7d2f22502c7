/*
 * Turns the fields of the game's payloads into bytes and back. Each Write function appends its
 * fields to a PacketWriter in wire order, and its Read counterpart walks the payload with a
 * PacketReader in the same order, so the two must change together. The reader keeps one position
 * and one lasting failure flag, so reads can be chained with || and stop at the first that does
 * not fit. Apart from ReadJoinRequest's player, the caller's targets are set only once the whole
 * read has succeeded.
 */
#include "network/game/Orvane_NetProtocol.h"

#include "framework/Orvane_ZelBroadcast.h"
#include "framework/Orvane_ZelPlayer.h"

#include <cstring>

namespace Orvane::NetProtocol {

// Shifting out single bytes fixes the wire order whatever the machine's own, and needs no
// alignment: 0x01020304 is stored as 04 03 02 01. The caller provides room for 4 bytes.
void PutU32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint32_t GetU32(const std::uint8_t* at) {
    // The casts come before the shifts because a byte is otherwise promoted to signed int, where a
    // top byte of 0x80 or more shifted by 24 reaches the sign bit.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// --- PacketWriter

void PacketWriter::U32(std::uint32_t value) {
    // Kept as an offset, not a pointer, since the resize may move the storage.
    const std::size_t at = bytes.size();
    bytes.resize(at + 4);
    PutU32(bytes.data() + at, value);
}

void PacketWriter::Address(const Network::Address& address) {
    const std::size_t at = bytes.size();
    bytes.resize(at + Network::Address::WireSize);
    address.WriteWire(bytes.data() + at);
}

void PacketWriter::CString(std::string_view text) {
    // The text must hold no zero byte of its own: PacketReader::CString ends at the first one and
    // would take the rest for the next field.
    Bytes(text.data(), static_cast<std::uint32_t>(text.size()));
    bytes.push_back(0);
}

void PacketWriter::Bytes(const void* data, std::uint32_t size) {
    // Returning before data is touched lets an empty field come with a null pointer, as in a
    // default DataFields.
    if (size == 0)
        return;
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

void PacketWriter::Record(const ZelPlayer& player) {
    const std::size_t at = bytes.size();
    // The room is made before the record is written, so GetRecordSize must agree with what
    // WriteRecord puts there.
    bytes.resize(at + player.GetRecordSize());
    player.WriteRecord(bytes.data() + at);
}

// --- PacketReader

bool PacketReader::Take(std::uint32_t count) {
    // Position never passes size, so the subtraction cannot wrap, while position + count could: at
    // position 16 of 20, a count of 0xFFFFFFFF would add up to 15 and pass. Take only checks; the
    // caller moves the position.
    if (failed || count > size - position) {
        failed = true;
        return false;
    }
    return true;
}

bool PacketReader::U32(std::uint32_t& value) {
    if (!Take(4))
        return false;
    value = GetU32(data + position);
    position += 4;
    return true;
}

bool PacketReader::I32(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!U32(bits))
        return false;
    // The bits are kept and only reread as signed: 0xFFFFFFFE comes out as -2, the RefusedPassword
    // code.
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool PacketReader::U8(std::uint8_t& value) {
    if (!Take(1))
        return false;
    value = data[position++];
    return true;
}

bool PacketReader::Address(Network::Address& address) {
    if (!Take(Network::Address::WireSize))
        return false;
    Network::Address::ReadWire(data + position, address);
    position += Network::Address::WireSize;
    return true;
}

bool PacketReader::CString(Core::String& text) {
    if (failed)
        return false;
    // Nothing left (an empty payload has no bytes at all): no terminator.
    if (position >= size) {
        failed = true;
        return false;
    }
    const auto* start = data + position;
    // The search is limited to the bytes left, so a string without its zero cannot run on past the
    // payload.
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(start, 0, size - position));
    if (end == nullptr) {
        failed = true;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(end - start));
    // The extra 1 steps over the zero: "ab" starting at position 4 leaves the position at 7.
    position += static_cast<std::uint32_t>(end - start) + 1;
    return true;
}

bool PacketReader::Bytes(const std::uint8_t*& at, std::uint32_t count) {
    if (!Take(count))
        return false;
    // Nothing is copied, so the pointer is good only as long as the payload's buffer.
    at = data + position;
    position += count;
    return true;
}

bool PacketReader::Record(ZelPlayer& player) {
    if (failed)
        return false;
    std::uint32_t used = 0;
    // A record's length is known only after parsing, so ReadRecord gets the bytes left as its
    // limit and reports how many it used. This bypasses Take, hence the separate check of failed
    // above.
    if (!player.ReadRecord(data + position, size - position, &used)) {
        failed = true;
        return false;
    }
    position += used;
    return true;
}

// --- Payloads

void WriteAnnouncement(const AnnouncementInfo& info, PacketWriter& out) {
    out.Address(info.address);
    out.U32(info.maxPlayers);
    out.U32(info.players);
    out.U8(info.passwordProtected ? 1 : 0);
    // For the name "Bob" this is 4, which puts the identifier at 29 + 4 = 33.
    out.U32(static_cast<std::uint32_t>(info.hostName.size()) + 1);
    out.CString(info.hostName);
    out.CString(info.networkId);
}

bool ReadAnnouncement(const std::uint8_t* payload, std::uint32_t size, ZelBroadcast& record) {
    // Also keeps size - AnnouncementNameOffset below from wrapping.
    if (payload == nullptr || size < AnnouncementNameOffset)
        return false;
    PacketReader reader(payload, size);
    ZelBroadcast read;
    std::uint8_t password = 0;
    std::uint32_t nameBytes = 0;
    if (!reader.Address(read.address) || !reader.U32(read.maxPlayers) || !reader.U32(read.players) ||
        !reader.U8(password) || !reader.U32(nameBytes))
        return false;
    read.passwordProtected = password != 0;
    // n counts the name and its zero; both must lie within the payload and
    // the zero must be where n says.
    if (nameBytes == 0 || nameBytes > size - AnnouncementNameOffset)
        return false;
    // CString stops at the first zero, so the position check catches one inside the name: with n =
    // 6 and the bytes "Bob", 0, "x", 0, the last byte is zero but the reader stops at 33 instead
    // of 35.
    if (payload[AnnouncementNameOffset + nameBytes - 1] != 0 || !reader.CString(read.hostName) ||
        reader.Position() != AnnouncementNameOffset + nameBytes)
        return false;
    if (!reader.CString(read.networkId))
        return false;
    read.age = 0.0f;
    record = read;
    return true;
}

void WriteJoinRequest(std::string_view password, const ZelPlayer& player, PacketWriter& out) {
    out.CString(password);
    out.Record(player);
}

bool ReadJoinRequest(const std::uint8_t* payload, std::uint32_t size, Core::String& password,
                     ZelPlayer& player) {
    PacketReader reader(payload, size);
    Core::String readPassword;
    // The record goes straight into the caller's player, so after a false its state is whatever
    // ReadRecord left. Only the password is held back.
    if (!reader.CString(readPassword) || !reader.Record(player))
        return false;
    password = readPassword;
    return true;
}

void WriteText(std::uint32_t sender, std::uint32_t target, std::string_view text,
               PacketWriter& out) {
    out.U32(sender);
    out.U32(target);
    out.CString(text);
}

bool ReadText(const std::uint8_t* payload, std::uint32_t size, std::uint32_t& sender,
              std::uint32_t& target, Core::String& text) {
    PacketReader reader(payload, size);
    std::uint32_t readSender = 0;
    std::uint32_t readTarget = 0;
    Core::String readText;
    if (!reader.U32(readSender) || !reader.U32(readTarget) || !reader.CString(readText))
        return false;
    sender = readSender;
    target = readTarget;
    text = readText;
    return true;
}

void WriteGroupCreated(std::uint32_t sender, std::uint32_t groupId, std::string_view name,
                       const Core::Vector<std::uint32_t>& members, PacketWriter& out) {
    out.U32(sender);
    out.U32(groupId);
    out.CString(name);
    // No count is sent: the reader works it out from the bytes left, so the ids must stay the last
    // field. Name "Red" with two members makes 20 bytes, 8 of them after the name.
    for (std::uint32_t member : members)
        out.U32(member);
}

bool ReadGroupCreated(const std::uint8_t* payload, std::uint32_t size, std::uint32_t& sender,
                      std::uint32_t& groupId, Core::String& name,
                      Core::Vector<std::uint32_t>& members) {
    PacketReader reader(payload, size);
    std::uint32_t readSender = 0;
    std::uint32_t readGroup = 0;
    Core::String readName;
    if (!reader.U32(readSender) || !reader.U32(readGroup) || !reader.CString(readName) ||
        reader.Remaining() % 4 != 0)
        return false;
    Core::Vector<std::uint32_t> readMembers;
    // Bounded by the bytes that arrived, not by a number the sender claims.
    readMembers.reserve(reader.Remaining() / 4);
    std::uint32_t member = 0;
    while (reader.Remaining() > 0 && reader.U32(member))
        readMembers.push_back(member);
    sender = readSender;
    groupId = readGroup;
    name = readName;
    // Replaces whatever the caller's list held; nothing is appended to it.
    members.swap(readMembers);
    return true;
}

void WriteIdPair(std::uint32_t first, std::uint32_t second, PacketWriter& out) {
    out.U32(first);
    out.U32(second);
}

bool ReadIdPair(const std::uint8_t* payload, std::uint32_t size, std::uint32_t& first,
                std::uint32_t& second) {
    PacketReader reader(payload, size);
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (!reader.U32(a) || !reader.U32(b))
        return false;
    first = a;
    second = b;
    return true;
}

bool ReadId(const std::uint8_t* payload, std::uint32_t size, std::uint32_t& id) {
    PacketReader reader(payload, size);
    // Bytes after the first 4 are ignored, so the id at the head of a longer payload can be read
    // too.
    return reader.U32(id);
}

void WriteData(const DataFields& fields, PacketWriter& out) {
    out.U32(fields.sender);
    out.U32(fields.group);
    out.U32(fields.value);
    out.U32(fields.size);
    out.Bytes(fields.bytes, fields.size);
}

bool ReadData(const std::uint8_t* payload, std::uint32_t size, DataFields& fields) {
    PacketReader reader(payload, size);
    DataFields read;
    if (!reader.U32(read.sender) || !reader.U32(read.group) || !reader.U32(read.value) ||
        !reader.U32(read.size))
        return false;
    // The size is the sender's claim, and Bytes tests it against what is left: in a 24-byte
    // payload 8 bytes follow the fixed fields, so a size of 9 is refused.
    if (read.size > 0 && !reader.Bytes(read.bytes, read.size))
        return false;
    fields = read;
    return true;
}

} // namespace Orvane::NetProtocol
