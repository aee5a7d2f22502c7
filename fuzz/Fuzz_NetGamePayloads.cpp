// What a peer of the network game sends, through the game protocol's raw
// payload readers: announcements, join requests, player records, texts,
// group creations, data packets and the two-id packets. A reader either
// refuses the payload or hands back fields that lie within it.
//
// Input: byte 0 chooses the reader (modulo 7); the rest is the payload.

#include "FuzzSupport.h"

#include "framework/Orvane_ZelBroadcast.h"
#include "framework/Orvane_ZelPlayer.h"
#include "network/game/Orvane_NetProtocol.h"

#include <cstdlib>
#include <string>

namespace {

namespace Protocol = Orvane::NetProtocol;

// Stops the run at the first field that does not fit its payload, in every build type.
void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Copies by length, so zero bytes inside a packet are kept, and the copy stays whole when the
// writer is cleared for the next packet.
std::string Payload(const Protocol::PacketWriter& writer) {
    return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    Protocol::PacketWriter writer;
    Protocol::AnnouncementInfo info;
    info.address = Network::Address("127.0.0.1", 3000);
    info.maxPlayers = 4;
    info.players = 1;
    info.hostName = "alpha";
    info.networkId = "cadrith";
    Protocol::WriteAnnouncement(info, writer);
    // The byte that chooses the reader is built by count because a plain "\0" literal would
    // convert to an empty string, and the payload's own first byte would then choose.
    seeds.Add("announcement", std::string(1, '\0') + Payload(writer));

    Orvane::ZelPlayer player("dana", true, false, Network::Address("127.0.0.1", 5000));
    player.SetID(3);
    // The one writer serves every seed. Without clearing it, a packet would follow the previous
    // one's bytes and its reader would start at the wrong place.
    writer.Clear();
    Protocol::WriteJoinRequest("secret", player, writer);
    seeds.Add("join-request", std::string(1, '\1') + Payload(writer));
    writer.Clear();
    writer.Record(player);
    seeds.Add("player-record", std::string(1, '\2') + Payload(writer));
    writer.Clear();
    Protocol::WriteText(3, Protocol::AllPlayersTarget, "hello", writer);
    seeds.Add("text", std::string(1, '\3') + Payload(writer));
    writer.Clear();
    Protocol::WriteGroupCreated(3, 9, "red", {1, 2, 3}, writer);
    seeds.Add("group-created", std::string(1, '\4') + Payload(writer));
    writer.Clear();
    const std::uint8_t bytes[] = {1, 2, 3};
    // The size is given apart from the pointer, so it has to agree with the three bytes of the
    // array above.
    Protocol::WriteData({.sender = 3, .group = 1, .value = 7, .size = 3, .bytes = bytes}, writer);
    seeds.Add("data", std::string(1, '\5') + Payload(writer));
    writer.Clear();
    Protocol::WriteIdPair(3, 44, writer);
    seeds.Add("id-pair", std::string(1, '\6') + Payload(writer));
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An input needs at least the choosing byte. With that byte alone the payload is empty, a
    // length each reader must cope with as well.
    if (size == 0 || size > (1u << 20))
        return 0;
    const std::uint8_t* payload = data + 1;
    const auto length = static_cast<std::uint32_t>(size - 1);
    // Every byte value reaches a reader: 9 gives 2, the player record, and 13 gives 6, the id pair
    // in the default case.
    switch (data[0] % 7) {
    case 0: {
        Orvane::ZelBroadcast record;
        // The lengths of both names and the fixed part must add up to no more than the payload, so
        // a name cannot be longer than the bytes that came. Bytes left over are allowed.
        if (Protocol::ReadAnnouncement(payload, length, record))
            Check(record.hostName.size() + record.networkId.size() + Protocol::AnnouncementFixedSize <=
                  length);
        break;
    }
    case 1: {
        Core::String password;
        Orvane::ZelPlayer player;
        // Password and name are summed, not checked one by one: each might fit alone while the two
        // together overrun the payload.
        if (Protocol::ReadJoinRequest(payload, length, password, player))
            Check(password.size() + player.GetName().size() + Protocol::JoinRequestFixedSize <= length);
        break;
    }
    case 2: {
        Orvane::ZelPlayer player;
        std::uint32_t used = 0;
        // The bytes the reader says it took must equal the size the player now gives for its own
        // record, so reading and measuring have to agree on the layout.
        if (player.ReadRecord(payload, length, &used))
            Check(used == player.GetRecordSize() && used <= length);
        break;
    }
    case 3: {
        std::uint32_t sender = 0;
        std::uint32_t target = 0;
        Core::String text;
        if (Protocol::ReadText(payload, length, sender, target, text))
            Check(text.size() + Protocol::TextFixedSize <= length);
        break;
    }
    case 4: {
        std::uint32_t sender = 0;
        std::uint32_t group = 0;
        Core::String name;
        Core::Vector<std::uint32_t> members;
        // An equality here, unlike the other readers: the member ids, four bytes each, must fill
        // the payload to its end. The seed's "red" with three members needs the fixed part plus 3
        // + 12 bytes.
        if (Protocol::ReadGroupCreated(payload, length, sender, group, name, members))
            Check(name.size() + Protocol::GroupCreatedFixedSize + 4 * members.size() == length);
        break;
    }
    case 5: {
        Protocol::DataFields fields;
        if (Protocol::ReadData(payload, length, fields)) {
            // Added in 64 bits, since a claimed size near 4 GiB could wrap round in 32 bits to a
            // small sum and pass.
            Check(Protocol::DataFixedSize + static_cast<std::uint64_t>(fields.size) <= length);
            // With no data there is no last byte, and size - 1 would not be a valid index.
            if (fields.size > 0) {
                // Touch the last byte: it must lie inside the payload.
                volatile std::uint8_t last = fields.bytes[fields.size - 1];
                (void)last;
            }
        }
        break;
    }
    default: {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        // Both ids have a fixed width, so the length is all there is to compare.
        if (Protocol::ReadIdPair(payload, length, first, second))
            Check(length >= Protocol::IdPairSize);
        break;
    }
    }
    return 0;
}
