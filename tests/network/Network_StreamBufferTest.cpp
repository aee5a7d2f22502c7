/*
 * Feeds framed bytes to a stream buffer in pieces of chosen sizes and checks which whole messages
 * come out, how many bytes stay held and when the stream is given up. Small helpers build the
 * input by joining and slicing frames, and a table lists the cuts with the result expected after
 * each read. Completed messages are added to a list that the caller passes in and later releases
 * with FreeMessages. The last two tests look at the growth of the storage and at reading from a
 * real socket.
 */
#include "network/Network_MessageHeader.h"
#include "network/Network_StreamBuffer.h"

#include "NetworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Network::MessageHeader;
using NetworkTest::Frame;

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Takes the half-open range from..to, so neighbouring slices share a bound and lose nothing: 0 to
// 4 and 4 to 8 are the two halves of a header. The bound to must not exceed the size of bytes.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

// The length in the header counts the 8 header bytes too: "first" is framed with length 13 and
// gives back 13 - 8 = 5 characters. A length below 8 would wrap around in the unsigned
// subtraction, so this is for completed messages only.
std::string PayloadOf(const std::uint8_t* message) {
    const std::uint32_t length = MessageHeader::ReadLength(message);
    return std::string(reinterpret_cast<const char*>(message) + 8, length - 8);
}

// One row of the table. deliveredAfter is indexed by read and needs an entry for each; its numbers
// are running totals, so {1, 2} means one more message with each read.
struct CutCase {
    const char* name;
    std::vector<Bytes> reads;
    // Messages complete after each read.
    std::vector<std::size_t> deliveredAfter;
    std::vector<std::string> payloads;
    // True when the last Append has to return false.
    bool endsTheStream;
};

TEST(NetworkStreamBuffer, CutsTheStreamAsTheTableSays) {
    const Bytes first = Frame(1, "first");
    const Bytes second = Frame(2, "second message");
    const Bytes empty = Frame(3, "");
    const Bytes longer = Frame(4, std::string(300, 'x'));
    Bytes tooShort = Frame(5, "abc");
    // The length field lies at offset 4. A value of 4 is less than the header itself takes.
    MessageHeader::WriteInt32(tooShort.data() + 4, 4);
    Bytes tooLong = Frame(6, "abc");
    // One more than the largest length allowed, so the case sits right at the limit.
    MessageHeader::WriteInt32(tooLong.data() + 4, static_cast<std::int32_t>(MessageHeader::MaxLength + 1));
    Bytes negative = Frame(7, "abc");
    // In 32 bits, -20 has the same pattern as the unsigned value 4294967276.
    MessageHeader::WriteInt32(negative.data() + 4, -20);

    const CutCase cases[] = {
        {.name = "two messages in one read",
         .reads = {Join({first, second})},
         .deliveredAfter = {2},
         .payloads = {"first", "second message"},
         .endsTheStream = false},
        {.name = "one message over three reads",
         .reads = {Slice(longer, 0, 3), Slice(longer, 3, 100), Slice(longer, 100, longer.size())},
         .deliveredAfter = {0, 0, 1},
         .payloads = {std::string(300, 'x')},
         .endsTheStream = false},
        {.name = "a header split 4 + 4",
         .reads = {Slice(first, 0, 4), Slice(first, 4, 8), Slice(first, 8, first.size())},
         .deliveredAfter = {0, 0, 1},
         .payloads = {"first"},
         .endsTheStream = false},
        {.name = "an empty payload is whole with its header",
         .reads = {Slice(empty, 0, 4), Slice(empty, 4, 8)},
         .deliveredAfter = {0, 1},
         .payloads = {""},
         .endsTheStream = false},
        {.name = "a message and the start of the next",
         .reads = {Join({first, Slice(second, 0, 10)}), Slice(second, 10, second.size())},
         .deliveredAfter = {1, 2},
         .payloads = {"first", "second message"},
         .endsTheStream = false},
        {.name = "a length below 8 ends the stream",
         .reads = {Join({first, tooShort})},
         .deliveredAfter = {1},
         .payloads = {"first"},
         .endsTheStream = true},
        {.name = "a length above the cap ends the stream",
         .reads = {tooLong},
         .deliveredAfter = {0},
         .payloads = {},
         .endsTheStream = true},
        {.name = "a negative length ends the stream",
         .reads = {negative},
         .deliveredAfter = {0},
         .payloads = {},
         .endsTheStream = true},
    };
    // Each case gets a new buffer and list, so bytes held from one stream cannot leak into the
    // next.
    for (const CutCase& test : cases) {
        SCOPED_TRACE(test.name);
        Network::StreamBuffer buffer;
        Network::MessageList messages;
        bool valid = true;
        for (std::size_t read = 0; read < test.reads.size(); ++read) {
            // Only the result of the last Append is kept. That is enough because the rows with a
            // bad length have it in their last read.
            valid = buffer.Append(test.reads[read].data(),
                                  static_cast<std::uint32_t>(test.reads[read].size()), messages);
            // For example, "second message" makes a frame of 22 bytes. Cut at 10, the first read
            // completes only "first" and leaves a header and two payload bytes held; the other 12
            // bytes raise the total to 2.
            EXPECT_EQ(messages.size(), test.deliveredAfter[read]) << "after read " << read;
        }
        EXPECT_EQ(valid, !test.endsTheStream);
        // Must be an ASSERT: the loop below indexes payloads by the number of messages.
        ASSERT_EQ(messages.size(), test.payloads.size());
        for (std::size_t index = 0; index < messages.size(); ++index) {
            EXPECT_EQ(PayloadOf(messages[index]), test.payloads[index]);
            EXPECT_EQ(MessageHeader::ReadLength(messages[index]), 8 + test.payloads[index].size());
        }
        if (test.endsTheStream) {
            // Nothing is kept for a stream that cannot be framed any more.
            EXPECT_EQ(buffer.GetHeldBytes(), 0u);
            EXPECT_LE(buffer.GetCapacity(), 64u);
        } else {
            // The valid rows all end on a message boundary, so nothing may be left over.
            EXPECT_EQ(buffer.GetHeldBytes(), 0u);
        }
        // The list holds plain pointers, so the messages are released here, after the last look at
        // their payloads.
        Network::FreeMessages(messages);
    }
}

TEST(NetworkStreamBuffer, StorageGrowsOnlyByWhatArrives) {
    // A header that promises 1 MiB, then 100 bytes of it: the buffer holds
    // the bytes that came, not the promise.
    Bytes header(8);
    // The promised length is 1048576 bytes, header included.
    MessageHeader::Write(header.data(), 1, 1 << 20);
    Network::StreamBuffer buffer;
    Network::MessageList messages;
    // An unfinished message is no error: Append returns true and delivers nothing.
    EXPECT_TRUE(buffer.Append(header.data(), 8, messages));
    const Bytes some(100, 7);
    EXPECT_TRUE(buffer.Append(some.data(), 100, messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(buffer.GetHeldBytes(), 108u);
    // The bound is exact. Storage that doubled from 8 bytes would reach 128 and fail here.
    EXPECT_LE(buffer.GetCapacity(), 108u);
}

TEST(NetworkStreamBuffer, ReceiveReadsASocketAndReportsItsEnd) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const Bytes both = Join({Frame(1, "a"), Frame(2, "bb")});
    // Both frames, 9 and 10 bytes, are in the socket before the first Receive, which has to
    // deliver the two in one call.
    ASSERT_EQ(write(pair[1], both.data(), both.size()), static_cast<ssize_t>(both.size()));
    Network::StreamBuffer buffer;
    Network::MessageList messages;
    // The result reads the other way round from Append: true means that the stream has ended,
    // false that it goes on.
    EXPECT_FALSE(buffer.Receive(pair[0], messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(PayloadOf(messages[1]), "bb");
    // The list is used again below and expected to be empty, so the first two messages have to be
    // gone from it by then.
    Network::FreeMessages(messages);

    close(pair[1]);
    EXPECT_TRUE(buffer.Receive(pair[0], messages)); // readable, nothing pending: closed
    EXPECT_TRUE(messages.empty());
    close(pair[0]);
}

} // namespace
