// The game protocol's payloads, byte for byte, and the refusal of short or
// unterminated ones.

#include "framework/Orvane_ZelBroadcast.h"
#include "framework/Orvane_ZelPlayer.h"
#include "network/game/Orvane_NetProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace NetProtocolTests {

using Orvane::NetProtocol::PacketWriter;

// Copies the payload, so a test can index it, spoil single bytes and keep it apart from the
// writer.
std::vector<std::uint8_t> Bytes(const PacketWriter& writer) {
    return std::vector<std::uint8_t>(writer.Data(), writer.Data() + writer.Size());
}

// The name lengths fix the size of the payload: 29 bytes before the host name, 5 + 1 for "alpha"
// and 7 + 1 for "cadrith", 43 in all. The tests below rely on these offsets, so changing a name
// here shifts them.
Orvane::NetProtocol::AnnouncementInfo SampleAnnouncement() {
    Orvane::NetProtocol::AnnouncementInfo info;
    info.address = Network::Address("127.0.0.1", 4321);
    info.maxPlayers = 4;
    info.players = 2;
    info.passwordProtected = true;
    info.hostName = "alpha";    // 5 characters
    info.networkId = "cadrith"; // 7 characters
    return info;
}

// The address takes bytes 0 to 15, the two player counts 16 to 23 and the password flag byte 24.
// That single byte pushes the length field to 25, so it has to be read bytewise and not through an
// aligned pointer.
TEST(NetProtocol, AnAnnouncementKeepsItsNameLengthAtTheUnalignedOffset25) {
    PacketWriter writer;
    Orvane::NetProtocol::WriteAnnouncement(SampleAnnouncement(), writer);
    const std::vector<std::uint8_t> bytes = Bytes(writer);
    ASSERT_EQ(bytes.size(), 43u);
    EXPECT_EQ(Orvane::NetProtocol::GetU32(&bytes[16]), 4u);
    EXPECT_EQ(Orvane::NetProtocol::GetU32(&bytes[20]), 2u);
    EXPECT_EQ(bytes[24], 1);
    // The length includes the closing zero: 5 + 1 = 6. The identifier therefore starts at 29 + 6 =
    // 35.
    EXPECT_EQ(Orvane::NetProtocol::GetU32(&bytes[25]), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[29])), "alpha");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[35])), "cadrith");
    // Family 2, then the port in network order.
    EXPECT_EQ(bytes[0], 2);
    // 4321 is 16 * 256 + 225, so the high byte 16 comes first and 225 follows.
    EXPECT_EQ(bytes[2], 4321 >> 8);
    EXPECT_EQ(bytes[3], 4321 & 0xFF);
}

TEST(NetProtocol, AnAnnouncementReadsBackIntoASessionRecordOfAgeZero) {
    PacketWriter writer;
    Orvane::NetProtocol::WriteAnnouncement(SampleAnnouncement(), writer);
    Orvane::ZelBroadcast record;
    // A non-zero age beforehand shows that reading resets it and does not merely leave the
    // default.
    record.age = 3.0f;
    ASSERT_TRUE(Orvane::NetProtocol::ReadAnnouncement(writer.Data(), writer.Size(), record));
    EXPECT_EQ(record.hostName, Core::String("alpha"));
    EXPECT_EQ(record.networkId, Core::String("cadrith"));
    EXPECT_EQ(record.address, Network::Address("127.0.0.1", 4321));
    EXPECT_EQ(record.address.GetText(), Core::String("127.0.0.1"));
    EXPECT_EQ(record.maxPlayers, 4u);
    EXPECT_EQ(record.players, 2u);
    EXPECT_TRUE(record.passwordProtected);
    EXPECT_EQ(record.age, 0.0f);
}

// Each case spoils one thing of a good announcement.
struct SpoiltAnnouncement {
    const char* what;
    std::uint32_t keep;        // bytes kept of the 43
    // 64 bits wide, so that -1 can mean "leave the field alone" while 0xFFFFFFF0 still fits as a
    // positive value.
    std::int64_t nameLength;   // replaces n at offset 25 when not negative
    int zeroAt;                // writes a non-zero byte here when not negative
};

// Each case breaks a different check. 28 bytes cut the length field, which ends at byte 28; 32 cut
// the name; 42 drop the last zero. A length of 0xFFFFFFF0 added to 29 wraps to 13 in 32 bits, so a
// plain sum would seem to fit. A length of 3 puts the expected zero on the "p" of "alpha", and
// byte 34 is the zero that closes the name.
TEST(NetProtocol, AShortOrMalformedAnnouncementIsRefusedAndLeavesTheRecord) {
    const SpoiltAnnouncement cases[] = {
        {.what = "shorter than 29 bytes", .keep = 28, .nameLength = -1, .zeroAt = -1},
        {.what = "name cut off", .keep = 32, .nameLength = -1, .zeroAt = -1},
        {.what = "identifier without its zero", .keep = 42, .nameLength = -1, .zeroAt = -1},
        {.what = "n beyond the payload", .keep = 43, .nameLength = 0xFFFFFFF0, .zeroAt = -1},
        {.what = "n of zero", .keep = 43, .nameLength = 0, .zeroAt = -1},
        {.what = "n shorter than the name", .keep = 43, .nameLength = 3, .zeroAt = -1},
        {.what = "no zero after the name", .keep = 43, .nameLength = -1, .zeroAt = 34},
    };
    for (const SpoiltAnnouncement& spoilt : cases) {
        PacketWriter writer;
        Orvane::NetProtocol::WriteAnnouncement(SampleAnnouncement(), writer);
        std::vector<std::uint8_t> bytes = Bytes(writer);
        if (spoilt.nameLength >= 0)
            Orvane::NetProtocol::PutU32(&bytes[25], static_cast<std::uint32_t>(spoilt.nameLength));
        if (spoilt.zeroAt >= 0)
            bytes[static_cast<std::size_t>(spoilt.zeroAt)] = 'x';
        Orvane::ZelBroadcast record;
        record.hostName = "untouched";
        // The buffer keeps its 43 bytes and only the size passed in shrinks, so the reader has to
        // go by that size. The host name set before the call shows whether a refused payload wrote
        // to the record.
        EXPECT_FALSE(Orvane::NetProtocol::ReadAnnouncement(bytes.data(), spoilt.keep, record))
            << spoilt.what;
        EXPECT_EQ(record.hostName, Core::String("untouched")) << spoilt.what;
    }
}

// The 22 fixed bytes are 4 for the id, 1 for the host flag, 16 for the address and 1 for the zero
// after the name. With "dana" that makes 26, and the name starts at 4 + 1 + 16 = 21.
TEST(NetProtocol, APlayerRecordIsTheNameLengthPlus22Bytes) {
    Orvane::ZelPlayer player("dana", true, true, Network::Address("127.0.0.1", 5000));
    player.SetID(7);
    PacketWriter writer;
    writer.Record(player);
    const std::vector<std::uint8_t> bytes = Bytes(writer);
    ASSERT_EQ(bytes.size(), 26u);
    EXPECT_EQ(player.GetRecordSize(), 26u);
    EXPECT_EQ(Orvane::NetProtocol::GetU32(&bytes[0]), 7u);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[21])), "dana");

    Orvane::ZelPlayer read;
    std::uint32_t used = 0;
    ASSERT_TRUE(read.ReadRecord(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &used));
    // The reader reports how many bytes the record took, here the whole buffer.
    EXPECT_EQ(used, 26u);
    EXPECT_EQ(read.GetID(), 7u);
    EXPECT_TRUE(read.IsHost());
    EXPECT_FALSE(read.IsLocal()); // the wire does not carry it
    EXPECT_EQ(read.GetName(), Core::String("dana"));
    EXPECT_EQ(read.GetAddress(), Network::Address("127.0.0.1", 5000));
    EXPECT_EQ(read.GetAddress().GetText(), Core::String("127.0.0.1"));
}

// 25 bytes hold all of "dana" but not its zero, 21 end just before the name, and a null pointer is
// refused even with a size that would be enough. The name "kept" must survive all three.
TEST(NetProtocol, ARecordWithoutItsZeroLeavesThePlayerAlone) {
    Orvane::ZelPlayer player("dana", false, false, Network::Address("127.0.0.1", 5000));
    PacketWriter writer;
    writer.Record(player);
    std::vector<std::uint8_t> bytes = Bytes(writer);
    Orvane::ZelPlayer read("kept", false, false, Network::Address());
    EXPECT_FALSE(read.ReadRecord(bytes.data(), 25));
    EXPECT_FALSE(read.ReadRecord(bytes.data(), 21));
    EXPECT_FALSE(read.ReadRecord(nullptr, 26));
    EXPECT_EQ(read.GetName(), Core::String("kept"));
}

// The address field of a record is read whatever family it names: the
// player is read whole, its address IPv4.
TEST(NetProtocol, ARecordWithAnotherAddressFamilyIsRead) {
    Orvane::ZelPlayer player("dana", false, true, Network::Address("127.0.0.1", 5000));
    player.SetID(7);
    PacketWriter writer;
    writer.Record(player);
    std::vector<std::uint8_t> bytes = Bytes(writer);
    // The address follows the id and the host flag, so its family starts at byte 5. The port and
    // the IPv4 address behind it stay as written.
    bytes[5] = 10; // AF_INET6
    Orvane::ZelPlayer read("kept", false, false, Network::Address());
    ASSERT_TRUE(read.ReadRecord(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_EQ(read.GetName(), Core::String("dana"));
    EXPECT_EQ(read.GetID(), 7u);
    EXPECT_TRUE(read.IsHost());
    EXPECT_EQ(read.GetAddress(), Network::Address("127.0.0.1", 5000));
    // The family in the result is set to IPv4 and not copied from the packet, which is also why
    // the address still compares equal.
    EXPECT_EQ(read.GetAddress().GetSockAddr().sin_family, AF_INET);
}

// The fixed part is 23 bytes: the zero after the password and the 22 of a player record. With
// "abc" and "dana" that gives 3 + 4 + 23 = 30.
TEST(NetProtocol, AJoinRequestIsThePasswordThenTheRecord) {
    Orvane::ZelPlayer player("dana", true, false, Network::Address("127.0.0.1", 5000));
    PacketWriter writer;
    Orvane::NetProtocol::WriteJoinRequest("abc", player, writer);
    EXPECT_EQ(writer.Size(), 3u + 4u + Orvane::NetProtocol::JoinRequestFixedSize);
    ASSERT_EQ(writer.Size(), 30u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.Data())), "abc");

    Core::String password;
    Orvane::ZelPlayer read;
    ASSERT_TRUE(Orvane::NetProtocol::ReadJoinRequest(writer.Data(), writer.Size(), password, read));
    EXPECT_EQ(password, Core::String("abc"));
    EXPECT_EQ(read.GetName(), Core::String("dana"));
    // No id was set on the sending player, so the record carries 0.
    EXPECT_EQ(read.GetID(), 0u);
    // One byte less removes the zero after the player's name, which makes the record inside the
    // request incomplete.
    EXPECT_FALSE(Orvane::NetProtocol::ReadJoinRequest(writer.Data(), 29, password, read));
}

// The zero alone marks the end of the password, so the record of 26 bytes starts at byte 1 and the
// total is 27.
TEST(NetProtocol, AnEmptyPasswordIsOneZeroByte) {
    Orvane::ZelPlayer player("dana", true, false, Network::Address());
    PacketWriter writer;
    Orvane::NetProtocol::WriteJoinRequest("", player, writer);
    EXPECT_EQ(writer.Size(), 27u);
    EXPECT_EQ(writer.Data()[0], 0);
}

// Sender and target take 4 bytes each, then come the 5 characters and a zero: 14.
TEST(NetProtocol, ATextOfFiveCharactersHas14Bytes) {
    PacketWriter writer;
    Orvane::NetProtocol::WriteText(3, Orvane::NetProtocol::AllPlayersTarget, "hello", writer);
    ASSERT_EQ(writer.Size(), 14u);
    std::uint32_t sender = 0;
    std::uint32_t target = 0;
    Core::String text;
    ASSERT_TRUE(Orvane::NetProtocol::ReadText(writer.Data(), writer.Size(), sender, target, text));
    EXPECT_EQ(sender, 3u);
    // The target for all players travels as the plain value 1.
    EXPECT_EQ(target, 1u);
    EXPECT_EQ(text, Core::String("hello"));
    // 13 bytes lose the closing zero, and 7 end inside the target field.
    EXPECT_FALSE(Orvane::NetProtocol::ReadText(writer.Data(), 13, sender, target, text));
    EXPECT_FALSE(Orvane::NetProtocol::ReadText(writer.Data(), 7, sender, target, text));
}

// Two ids of 4 bytes, "red" with its zero and two members of 4 bytes make 20. Numbers are written
// low byte first.
TEST(NetProtocol, AGroupOfTwoWithAThreeLetterNameHas20Bytes) {
    PacketWriter writer;
    Orvane::NetProtocol::WriteGroupCreated(2, 9, "red", {1, 2}, writer);
    const std::vector<std::uint8_t> bytes = Bytes(writer);
    ASSERT_EQ(bytes.size(), 20u);
    const std::vector<std::uint8_t> expected = {2, 0, 0, 0, 9, 0, 0, 0, 'r', 'e',
                                                'd', 0, 1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    std::uint32_t sender = 0;
    std::uint32_t group = 0;
    Core::String name;
    Core::Vector<std::uint32_t> members;
    // The payload has no member count. The reader takes it from what remains after the name: 20 -
    // 12 = 8 bytes, so two members.
    ASSERT_TRUE(Orvane::NetProtocol::ReadGroupCreated(bytes.data(), 20, sender, group, name, members));
    EXPECT_EQ(sender, 2u);
    EXPECT_EQ(group, 9u);
    EXPECT_EQ(name, Core::String("red"));
    EXPECT_EQ(members, (Core::Vector<std::uint32_t>{1, 2}));
    // A partial member id at the end is refused.
    EXPECT_FALSE(Orvane::NetProtocol::ReadGroupCreated(bytes.data(), 19, sender, group, name, members));
    // With 19 bytes, 7 remain after the name, which is not a multiple of 4. The two members from
    // the earlier read are still there after the refusal.
    EXPECT_EQ(members.size(), 2u);
}

// Four fields of 4 bytes come before the data, so 2 data bytes give 18. The size is the last of
// these fields, at byte 12.
TEST(NetProtocol, DataCarriesItsBytesAndRefusesASizeBeyondThePayload) {
    const std::uint8_t payload[] = {'x', 'y'};
    PacketWriter writer;
    Orvane::NetProtocol::WriteData({.sender = 4, .group = 1, .value = 77, .size = 2, .bytes = payload},
                                   writer);
    ASSERT_EQ(writer.Size(), 18u);
    Orvane::NetProtocol::DataFields fields;
    ASSERT_TRUE(Orvane::NetProtocol::ReadData(writer.Data(), writer.Size(), fields));
    EXPECT_EQ(fields.value, 77u);
    ASSERT_EQ(fields.size, 2u);
    EXPECT_EQ(std::memcmp(fields.bytes, "xy", 2), 0);

    std::vector<std::uint8_t> bytes(writer.Data(), writer.Data() + writer.Size());
    // Added to the 16 bytes of fields, this size would wrap to 15 in 32 bits and seem to fit into
    // 18, so the check must not depend on such a sum.
    Orvane::NetProtocol::PutU32(&bytes[12], 0xFFFFFFFFu);
    EXPECT_FALSE(Orvane::NetProtocol::ReadData(bytes.data(), 18, fields));
    EXPECT_EQ(fields.value, 77u);
}

// The first number uses 4 of the 6 bytes, so the second one fails and leaves its output at 99. The
// failure then sticks, so a caller can read several fields and ask once at the end whether all of
// them were there.
TEST(NetProtocol, AFailedReaderReadsNothingMore) {
    const std::uint8_t bytes[] = {1, 0, 0, 0, 2, 0};
    Orvane::NetProtocol::PacketReader reader(bytes, sizeof(bytes));
    std::uint32_t a = 0;
    std::uint32_t b = 99;
    std::uint8_t c = 0;
    EXPECT_TRUE(reader.U32(a));
    EXPECT_FALSE(reader.U32(b));
    EXPECT_EQ(b, 99u);
    EXPECT_TRUE(reader.Failed());
    EXPECT_FALSE(reader.U8(c)); // two bytes are left, but the reader failed
}

} // namespace NetProtocolTests

namespace NetProtocolTests {

TEST(NetProtocol, AnEmptyPayloadIsRefusedByEveryReader) {
    const std::uint8_t byte = 0;
    // Size 0 is tried with a null pointer and with a valid one, so a refusal cannot rest on the
    // null check alone. The cast gives both list entries the same type.
    for (const std::uint8_t* data : {static_cast<const std::uint8_t*>(nullptr), &byte}) {
        Core::String text = "kept";
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        Orvane::ZelPlayer player;
        Orvane::ZelBroadcast record;
        Core::Vector<std::uint32_t> members;
        Orvane::NetProtocol::DataFields fields;
        EXPECT_FALSE(Orvane::NetProtocol::ReadText(data, 0, a, b, text));
        EXPECT_FALSE(Orvane::NetProtocol::ReadJoinRequest(data, 0, text, player));
        EXPECT_FALSE(Orvane::NetProtocol::ReadGroupCreated(data, 0, a, b, text, members));
        EXPECT_FALSE(Orvane::NetProtocol::ReadAnnouncement(data, 0, record));
        EXPECT_FALSE(Orvane::NetProtocol::ReadData(data, 0, fields));
        EXPECT_FALSE(Orvane::NetProtocol::ReadIdPair(data, 0, a, b));
        EXPECT_FALSE(Orvane::NetProtocol::ReadId(data, 0, a));
        EXPECT_FALSE(player.ReadRecord(data, 0));
        // The text was passed to three of the readers, and none of them may have changed it before
        // refusing.
        EXPECT_EQ(text, Core::String("kept"));
    }
}

} // namespace NetProtocolTests
