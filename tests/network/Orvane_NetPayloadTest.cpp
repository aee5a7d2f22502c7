// The raw payloads of the network game's packets: every field checked
// against the payload, strings only with their terminator inside it.

#include "network/Orvane_NetPayload.h"

#include <gtest/gtest.h>

#include <string>

namespace NetPayloadTest {

using namespace Orvane::NetPackets;

// Little-endian u32 values, then raw bytes.
std::string Bytes(std::initializer_list<std::uint32_t> values, const std::string& tail = {}) {
    // Shifting fixes the byte order whatever the machine's own is: 258 becomes 02 01 00 00.
    std::string out;
    for (std::uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    return out + tail;
}

// The parsers take a signed size, which is why negative sizes are tested further down.
std::int32_t Size(const std::string& bytes) {
    return static_cast<std::int32_t>(bytes.size());
}

// The payload is a counted string, so it can hold zero bytes in the middle and at the end.
struct Case {
    const char* name;
    std::string payload;
    bool accepted;
};

TEST(NetPayloadText, AcceptsOnlyATextWhoseTerminatorLiesInThePayload) {
    // The explicit count in std::string("hello\0", 6) keeps the terminator; built from the literal
    // alone, the string would stop before it. The row cut in the target has 5 bytes where sender
    // and target need 8.
    const Case cases[] = {
        {.name = "whole", .payload = Bytes({2, 1}, std::string("hello\0", 6)), .accepted = true},
        {.name = "empty text", .payload = Bytes({2, 1}, std::string(1, '\0')), .accepted = true},
        {.name = "no terminator", .payload = Bytes({2, 1}, "hello"), .accepted = false},
        {.name = "no text", .payload = Bytes({2, 1}), .accepted = false},
        {.name = "cut in the target", .payload = Bytes({2}, "\x01"), .accepted = false},
        {.name = "empty", .payload = "", .accepted = false},
    };
    for (const Case& c : cases) {
        TextFields text;
        EXPECT_EQ(ParseText(c.payload.data(), Size(c.payload), text), c.accepted) << c.name;
        // The fields are compared only after a successful parse; nothing is expected of them after
        // a refusal.
        if (c.accepted) {
            EXPECT_EQ(text.sender, 2u) << c.name;
            EXPECT_EQ(text.target, 1u) << c.name;
        }
    }
    TextFields text;
    // Bytes behind the first terminator do not make the payload invalid, and the text ends before
    // them.
    const std::string whole = Bytes({2, 1}, std::string("hi\0junk", 7));
    ASSERT_TRUE(ParseText(whole.data(), Size(whole), text));
    EXPECT_EQ(std::string(text.text), "hi");
}

TEST(NetPayloadData, TheDataMustLieInsideThePayload) {
    // The header is four values, 16 bytes, the last being the size of the data. The huge size is
    // chosen for its overflow: 16 + 0xFFFFFFF0 is 0 in 32 bits, so a check that added the two
    // would let it pass.
    const Case cases[] = {
        {.name = "exact", .payload = Bytes({3, 1, 7, 4}, "abcd"), .accepted = true},
        {.name = "with slack", .payload = Bytes({3, 1, 7, 2}, "abcd"), .accepted = true},
        {.name = "no data", .payload = Bytes({3, 1, 7, 0}), .accepted = true},
        {.name = "one byte short", .payload = Bytes({3, 1, 7, 5}, "abcd"), .accepted = false},
        {.name = "huge size", .payload = Bytes({3, 1, 7, 0xFFFFFFF0u}, "abcd"), .accepted = false},
        {.name = "cut header", .payload = Bytes({3, 1, 7}), .accepted = false},
    };
    for (const Case& c : cases) {
        DataFields data;
        EXPECT_EQ(ParseData(c.payload.data(), Size(c.payload), data), c.accepted) << c.name;
    }
    DataFields data;
    const std::string none = Bytes({3, 1, 7, 0});
    ASSERT_TRUE(ParseData(none.data(), Size(none), data));
    // A size of 0 is accepted with a null pointer, so a reader has to look at the size before
    // using the data.
    EXPECT_EQ(data.data, nullptr);
}

TEST(NetPayloadInput, AShortOrNegativePayloadIsRefusedAndTheBlockIsTheRest) {
    InputFields input;
    const std::string keys = Bytes({2, 65, 1, 0});
    ASSERT_TRUE(ParseInput(keys.data(), Size(keys), input));
    EXPECT_EQ(input.sender, 2u);
    // Of the 16 bytes, 4 are the sender and the other 12 the block.
    EXPECT_EQ(input.blockSize, 12u);
    // The block points into the payload and is no copy, so it is valid only as long as the payload
    // is.
    EXPECT_EQ(input.block, reinterpret_cast<const std::uint8_t*>(keys.data()) + 4);
    // Four bytes are the least accepted: a sender with an empty block.
    const std::string idOnly = Bytes({2});
    ASSERT_TRUE(ParseInput(idOnly.data(), Size(idOnly), input));
    EXPECT_EQ(input.blockSize, 0u);
    EXPECT_FALSE(ParseInput(keys.data(), 3, input));
    // Converted to unsigned, -8 would look like a huge payload, so the sign has to be checked
    // before the size is compared. The null pointer below is refused in spite of a plausible size.
    EXPECT_FALSE(ParseInput(keys.data(), -8, input));
    EXPECT_FALSE(ParseInput(nullptr, 16, input));
}

TEST(NetPayloadGroups, AGroupNeedsItsHeaderAndTerminatedNameAndTakesOnlyWholeMemberIds) {
    GroupFields group;
    // 21 bytes: 8 of header, 4 of name with terminator, 8 for two member ids and one stray byte,
    // which is dropped without refusing the packet.
    const std::string whole = Bytes({2, 9}, std::string("abc\0", 4)) + Bytes({1, 2}) + "\x07";
    ASSERT_TRUE(ParseGroupCreated(whole.data(), Size(whole), group));
    EXPECT_EQ(std::string(group.name), "abc");
    EXPECT_EQ(group.members, (Core::Vector<std::uint32_t>{1, 2}));
    const std::string unterminated = Bytes({2, 9}, "abc");
    EXPECT_FALSE(ParseGroupCreated(unterminated.data(), Size(unterminated), group));
    const std::string cut = Bytes({2});
    EXPECT_FALSE(ParseGroupCreated(cut.data(), Size(cut), group));

    PairFields pair;
    const std::string eight = Bytes({4, 5});
    ASSERT_TRUE(ParsePair(eight.data(), Size(eight), pair));
    EXPECT_EQ(pair.second, 5u);
    // A pair needs all 8 bytes; unlike the member list, it has no part that may be cut.
    EXPECT_FALSE(ParsePair(eight.data(), 7, pair));
}

TEST(NetPayloadLevelName, ALevelNameNeedsItsTerminator) {
    Core::String name;
    const std::string whole("Level 2\0", 8);
    ASSERT_TRUE(ParseLevelName(whole.data(), Size(whole), name));
    EXPECT_EQ(std::string(name), "Level 2");
    // The terminator is still in memory just behind the 7 bytes passed, so this fails only if the
    // parser goes by the size and does not read on.
    EXPECT_FALSE(ParseLevelName(whole.data(), 7, name));
    EXPECT_FALSE(ParseLevelName(whole.data(), 0, name));
    std::uint32_t value = 0;
    // Only the size matters here: a value takes four bytes, so 3 are refused and 4 accepted
    // whatever they hold.
    EXPECT_FALSE(ParseValue(whole.data(), 3, value));
    EXPECT_TRUE(ParseValue(whole.data(), 4, value));
}

} // namespace NetPayloadTest
