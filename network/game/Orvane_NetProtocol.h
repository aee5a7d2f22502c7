#pragma once

// The network game's protocol: the packet types hosts and clients exchange,
// the byte layout of every raw payload, and bounds-checked writers and
// readers for them.
//
// Every packet is one message of the network engine: the 8-byte header
// {int32 type, int32 total length} (Network_MessageHeader.h), then the
// payload. Integers are 32-bit little-endian, flags single bytes, strings
// end with a zero byte, and fields follow each other with no gaps (the
// announcement's name length sits at the unaligned offset 25). Payloads of
// object packets (ObjectCreated, ObjectUpdate, WorldState) are written with
// an Orvane::NetworkFile instead, where a string is a u32 length and bytes.
//
// Reliable packets use the stream between client and host (host key 2,
// client key 3), unreliable ones datagrams (host key 4, client key 5); the
// two sockets of a side share one port, so one player address serves both.
//
// Received payloads are outside input: every reader checks each field
// against the bytes left and refuses a short or unterminated payload.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"

#include <cstdint>
#include <string_view>

namespace Orvane {

class ZelBroadcast;
class ZelPlayer;

// The message type of each packet. Sender -> receiver, socket, payload:
enum class NetPacketType : std::int32_t {
    Announcement = 0,      // host -> LAN, broadcast datagram: announcement
    JoinRequest = 1,       // joining client -> host, stream: password, player record
    JoinReply = 2,         // host -> joining client, stream: int32 code
    PlayerJoined = 3,      // host -> clients, stream: player record
    PlayerLeft = 4,        // host -> clients, stream: player record
    GroupCreated = 5,      // client -> host, stream: sender, group id, name, member ids
    GroupDestroyed = 6,    // client -> host, stream: sender, group id
    ObjectCreated = 7,     // host -> clients, stream: file {layer, template, object}
    ObjectDestroyed = 8,   // either side (host relays), stream: owner, serial
    ObjectUpdate = 9,      // host -> clients per tick, datagram: file {count, owner, serial, update}
    Text = 10,             // either side (host relays): sender, target, text
    Data = 11,             // either side (host relays), stream: sender, group, value, size, bytes
    LevelName = 12,        // host -> clients per tick, datagram: level name
    WorldState = 13,       // host -> one client, stream: file {count, objects}
    KeyboardInput = 14,    // client -> host per tick, datagram: id, key records
    MouseInput = 15,       // client -> host per tick, datagram: id, mouse block
    WorldStateRequest = 16, // client -> host, stream: id
    Ping = 17,             // host -> remote players every frame, host key 4: host's id
    PingReply = 18,        // client -> host, client key 5: the client's id
    // Not a packet: the number of types. A new type goes before it, and the
    // packet table (Orvane_NetworkGamePacketTable.cpp) does not build until
    // the type has its row there.
    Count,
};

constexpr std::int32_t ToWire(NetPacketType type) {
    return static_cast<std::int32_t>(type);
}

namespace NetProtocol {

// Socket keys of the network game (0 to 2 are the engine's: announcement,
// discovery, listening).
constexpr int HostDatagramKey = 4;
constexpr int ClientStreamKey = 3;
constexpr int ClientDatagramKey = 5;
// Option bits of the game's datagram sockets: non-blocking.
constexpr int DatagramOptions = 0x40;

// JoinReply codes; 1 or more is the new player's id. A client treats 0 or
// more as success.
constexpr std::int32_t RefusedFull = -1;
constexpr std::int32_t RefusedPassword = -2;
constexpr std::int32_t RefusedDuplicateId = -3;
constexpr std::int32_t RefusedByApplication = -4;

// The target id of a text to all players: the id of "All_Players" in every
// process (the first group made).
constexpr std::uint32_t AllPlayersTarget = 1;

// Announcement: address 16, player limit 4, players 4, password flag 1,
// n = name length + 1 at offset 25, the name at 29, then the identifier
// and its zero. Size = name length + identifier length + 31.
constexpr std::uint32_t AnnouncementLengthOffset = 25;
constexpr std::uint32_t AnnouncementNameOffset = 29;
constexpr std::uint32_t AnnouncementFixedSize = 31;
// Join request: password and its zero, then the record. Size = password
// length + name length + 23.
constexpr std::uint32_t JoinRequestFixedSize = 23;
// Text: sender, target, text and its zero. Size = text length + 9.
constexpr std::uint32_t TextFixedSize = 9;
// GroupCreated: sender, group id, name and its zero, 4 bytes per member.
constexpr std::uint32_t GroupCreatedFixedSize = 9;
// GroupDestroyed and ObjectDestroyed: two ids.
constexpr std::uint32_t IdPairSize = 8;
// JoinReply, WorldStateRequest, Ping, PingReply: one id or code.
constexpr std::uint32_t IdSize = 4;
// Data: sender, group, value, size, then the bytes.
constexpr std::uint32_t DataFixedSize = 16;
// KeyboardInput and MouseInput: the player id, then the device's bytes.
constexpr std::uint32_t InputHeaderSize = 4;

void PutU32(std::uint8_t* at, std::uint32_t value);
std::uint32_t GetU32(const std::uint8_t* at);

// Appends fields to a byte vector (kept, so a reused writer only grows).
class PacketWriter {
public:
    // Starts a new payload; the storage is kept.
    void Clear() { bytes.clear(); }
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void U8(std::uint8_t value) { bytes.push_back(value); }
    void Address(const Network::Address& address);
    // The characters and a terminating zero.
    void CString(std::string_view text);
    void Bytes(const void* data, std::uint32_t size);
    // A player's record (ZelPlayer::WriteRecord).
    void Record(const ZelPlayer& player);

    const std::uint8_t* Data() const { return bytes.data(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(bytes.size()); }

private:
    Core::Vector<std::uint8_t> bytes;
};

// Reads fields from a received payload. A read past the end, or a string
// without its zero within the payload, fails the reader; a failed reader
// reads nothing more and leaves its targets unchanged.
class PacketReader {
public:
    PacketReader(const std::uint8_t* data, std::uint32_t size)
        : data(data), size(data != nullptr ? size : 0) {}

    bool U32(std::uint32_t& value);
    bool I32(std::int32_t& value);
    bool U8(std::uint8_t& value);
    bool Address(Network::Address& address);
    bool CString(Core::String& text);
    // Points at the next count bytes and steps over them.
    bool Bytes(const std::uint8_t*& at, std::uint32_t count);
    // A player's record (ZelPlayer::ReadRecord).
    bool Record(ZelPlayer& player);

    std::uint32_t Position() const { return position; }
    std::uint32_t Remaining() const { return size - position; }
    const std::uint8_t* Current() const { return data + position; }
    bool Failed() const { return failed; }

private:
    bool Take(std::uint32_t count);

    const std::uint8_t* data;
    std::uint32_t size;
    std::uint32_t position = 0;
    bool failed = false;
};

// The announcement's fields.
struct AnnouncementInfo {
    Network::Address address;
    std::uint32_t maxPlayers = 0;
    std::uint32_t players = 0;
    bool passwordProtected = false;
    Core::String hostName;
    Core::String networkId;
};
void WriteAnnouncement(const AnnouncementInfo& info, PacketWriter& out);
// Fills a session record (age 0) from an announcement. False, with record
// unchanged, when the payload is shorter than 29 bytes, n does not fit, the
// name's zero is not where n says, or the identifier has no zero within the
// payload. The address is read as Network::Address::ReadWire reads it.
bool ReadAnnouncement(const std::uint8_t* payload, std::uint32_t size, ZelBroadcast& record);

// Join request: the password with its zero, then the player's record.
void WriteJoinRequest(std::string_view password, const ZelPlayer& player, PacketWriter& out);
bool ReadJoinRequest(const std::uint8_t* payload, std::uint32_t size, Core::String& password,
                     ZelPlayer& player);

// Text: sender id, target id, the text with its zero.
void WriteText(std::uint32_t sender, std::uint32_t target, std::string_view text,
               PacketWriter& out);
bool ReadText(const std::uint8_t* payload, std::uint32_t size, std::uint32_t& sender,
              std::uint32_t& target, Core::String& text);

// GroupCreated: sender, group id, name with its zero, the member ids.
void WriteGroupCreated(std::uint32_t sender, std::uint32_t groupId, std::string_view name,
                       const Core::Vector<std::uint32_t>& members, PacketWriter& out);
// The member ids are the whole 4-byte words after the name; a payload with
// a partial word at the end is refused.
bool ReadGroupCreated(const std::uint8_t* payload, std::uint32_t size, std::uint32_t& sender,
                      std::uint32_t& groupId, Core::String& name,
                      Core::Vector<std::uint32_t>& members);

// Two ids (GroupDestroyed: sender, group; ObjectDestroyed: owner, serial).
void WriteIdPair(std::uint32_t first, std::uint32_t second, PacketWriter& out);
bool ReadIdPair(const std::uint8_t* payload, std::uint32_t size, std::uint32_t& first,
                std::uint32_t& second);
// One id or code (JoinReply, WorldStateRequest, Ping, PingReply, and the
// first field of KeyboardInput and MouseInput).
bool ReadId(const std::uint8_t* payload, std::uint32_t size, std::uint32_t& id);

// Data: sender, group, value, size, the bytes (at points into the payload,
// null for size 0).
struct DataFields {
    std::uint32_t sender = 0;
    std::uint32_t group = 0;
    std::uint32_t value = 0;
    std::uint32_t size = 0;
    const std::uint8_t* bytes = nullptr;
};
void WriteData(const DataFields& fields, PacketWriter& out);
bool ReadData(const std::uint8_t* payload, std::uint32_t size, DataFields& fields);

} // namespace NetProtocol
} // namespace Orvane
