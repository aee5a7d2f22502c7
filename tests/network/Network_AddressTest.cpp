#include "network/Network_Address.h"
#include "network/Network_Sockets.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

using Network::Address;

// A host text that neither parses nor resolves, without asking a name
// server: a label longer than 63 characters cannot even be put into a DNS
// query, so the resolver refuses it before anything leaves the machine.
const std::string unresolvable = std::string(70, 'a') + ".test";

struct ResolveCase {
    const char* name;
    const char* host; // null: no host text
    int port;
    std::uint32_t expectedAddress; // host order
    std::uint16_t expectedPort;
    bool expectedFound;
};

TEST(NetworkAddress, ResolvesHostTextsAndPortsAsTheTableSays) {
    const ResolveCase cases[] = {
        {.name = "no host", .host = nullptr, .port = 0, .expectedAddress = 0, .expectedPort = 0, .expectedFound = true},
        {.name = "numeric", .host = "127.0.0.1", .port = 3000, .expectedAddress = 0x7F000001, .expectedPort = 3000, .expectedFound = true},
        {.name = "short numeric form", .host = "127.1", .port = 1, .expectedAddress = 0x7F000001, .expectedPort = 1, .expectedFound = true},
        {.name = "localhost", .host = "localhost", .port = 80, .expectedAddress = 0x7F000001, .expectedPort = 80, .expectedFound = true},
        // Ports above 32767 are ports of their own, not "any".
        {.name = "high port", .host = "127.0.0.2", .port = 40000, .expectedAddress = 0x7F000002, .expectedPort = 40000, .expectedFound = true},
        {.name = "top port", .host = "127.0.0.2", .port = 65535, .expectedAddress = 0x7F000002, .expectedPort = 65535, .expectedFound = true},
        // Only the low 16 bits of the argument count.
        {.name = "port wraps", .host = "127.0.0.2", .port = 65536 + 7, .expectedAddress = 0x7F000002, .expectedPort = 7, .expectedFound = true},
        // Its parse equals the all-ones failure value: any address (parsed
        // only, nothing is sent).
        {.name = "all ones", .host = "255.255.255.255", .port = 9, .expectedAddress = 0, .expectedPort = 9, .expectedFound = true},
        {.name = "unresolvable", .host = unresolvable.c_str(), .port = 5, .expectedAddress = 0, .expectedPort = 5, .expectedFound = false},
    };
    for (const ResolveCase& test : cases) {
        SCOPED_TRACE(test.name);
        Address address;
        address.SetText("before");
        EXPECT_EQ(Network::ResolveAddress(test.host, test.port, address), test.expectedFound);
        EXPECT_EQ(address.GetSockAddr().sin_family, AF_INET);
        EXPECT_EQ(address.GetIPv4(), test.expectedAddress);
        EXPECT_EQ(address.GetPort(), test.expectedPort);
        EXPECT_EQ(address.GetSockAddr().sin_port, htons(test.expectedPort));
        // The host text is kept, even when it did not resolve; without one
        // the text stays as it was.
        EXPECT_EQ(std::string(address.GetText()), test.host != nullptr ? test.host : "before");
    }
}

TEST(NetworkAddress, EqualityComparesPortAndAddressOnly) {
    Address a("127.0.0.1", 3000);
    Address b = a;
    b.SetText("another text");
    b.GetSockAddr().sin_family = 0;
    std::memset(b.GetSockAddr().sin_zero, 0x55, sizeof b.GetSockAddr().sin_zero);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == Address("127.0.0.1", 3001));
    EXPECT_FALSE(a == Address("127.0.0.2", 3000));
}

TEST(NetworkAddress, WireFormIsFamilyLittleEndianThenNetworkOrderThenZeros) {
    const Address address("127.0.0.1", 0x1234);
    std::uint8_t wire[Address::WireSize];
    std::memset(wire, 0xEE, sizeof wire);
    address.WriteWire(wire);
    const std::uint8_t expected[Address::WireSize] = {2, 0, 0x12, 0x34, 127, 0, 0, 1,
                                                      0, 0, 0,    0,    0,   0, 0, 0};
    EXPECT_EQ(std::memcmp(wire, expected, sizeof wire), 0);

    Address read;
    Address::ReadWire(wire, read);
    EXPECT_TRUE(read == address);
    EXPECT_EQ(std::string(read.GetText()), "127.0.0.1");
}

// What a peer writes in the family and the zero bytes is not taken: a read
// address is an IPv4 one with zeros, so that no socket call sees another
// family (Linux takes a connect to family 0 as a disconnect that succeeds).
TEST(NetworkAddress, ReadingTheWireFormTakesPortAndAddressWhateverTheFamily) {
    std::uint8_t wire[Address::WireSize] = {10, 0, 0x12, 0x34, 127, 0, 0, 9,
                                            1,  2, 3,    4,    5,   6, 7, 8};
    Address read("127.0.0.1", 1);
    Address::ReadWire(wire, read);
    EXPECT_EQ(read.GetSockAddr().sin_family, AF_INET);
    EXPECT_EQ(read.GetPort(), 0x1234);
    EXPECT_EQ(read.GetIPv4(), 0x7F000009u);
    EXPECT_EQ(std::string(read.GetText()), "127.0.0.9");
    const std::uint8_t zeros[8] = {};
    EXPECT_EQ(std::memcmp(read.GetSockAddr().sin_zero, zeros, sizeof zeros), 0);
}

TEST(NetworkAddress, UpdateTextGivesTheDottedForm) {
    Address address("localhost", 1);
    address.UpdateText();
    EXPECT_EQ(std::string(address.GetText()), "127.0.0.1");
}

TEST(NetworkSockets, ErrnoValuesMapToTheEnginesKinds) {
    using Network::Sockets::ErrorKind;
    struct Case {
        int errorNumber;
        ErrorKind expected;
    };
    const Case cases[] = {
        {.errorNumber = 0, .expected = ErrorKind::None},
        {.errorNumber = EAGAIN, .expected = ErrorKind::WouldBlock},
        {.errorNumber = EWOULDBLOCK, .expected = ErrorKind::WouldBlock},
        {.errorNumber = EINPROGRESS, .expected = ErrorKind::WouldBlock},
        {.errorNumber = ECONNRESET, .expected = ErrorKind::Reset},
        {.errorNumber = ECONNREFUSED, .expected = ErrorKind::Reset},
        {.errorNumber = EPIPE, .expected = ErrorKind::Reset},
        {.errorNumber = ECONNABORTED, .expected = ErrorKind::Aborted},
        {.errorNumber = EBADF, .expected = ErrorKind::Other},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.errorNumber);
        EXPECT_EQ(Network::Sockets::MapError(test.errorNumber), test.expected);
    }
}

TEST(NetworkSockets, EachPollSetTakesAtMost64Sockets) {
    using Network::Sockets::PollSets;
    PollSets sets;
    for (int socket = 100; socket < 100 + 64; ++socket)
        EXPECT_TRUE(sets.Add(PollSets::Read, socket));
    EXPECT_FALSE(sets.Add(PollSets::Read, 500));
    // The cap is per set: the same sockets still join the write set.
    EXPECT_TRUE(sets.Add(PollSets::Write, 100));
    EXPECT_TRUE(sets.Add(PollSets::Write, 500));
    // Adding a member again counts once.
    EXPECT_TRUE(sets.Add(PollSets::Read, 100));
    EXPECT_EQ(sets.GetCount(PollSets::Read), 64u);
    EXPECT_EQ(sets.GetCount(PollSets::Write), 2u);
    sets.Clear();
    EXPECT_TRUE(sets.IsEmpty());
}

TEST(NetworkSockets, AnAcceptedSocketIsNonBlockingAndAClosedPeerIsNoSignal) {
    namespace Sockets = Network::Sockets;
    const Sockets::Handle listener = Sockets::Open(Sockets::StreamType);
    ASSERT_NE(listener, Sockets::InvalidHandle);
    Address bindAddress("127.0.0.1", 0);
    ASSERT_TRUE(Sockets::Bind(listener, bindAddress.GetSockAddr()));
    ASSERT_TRUE(Sockets::Listen(listener, 1));
    sockaddr_in name{};
    ASSERT_TRUE(Sockets::GetLocalName(listener, name));
    EXPECT_TRUE(Sockets::IsListening(listener));

    const Sockets::Handle client = Sockets::Open(Sockets::StreamType);
    ASSERT_TRUE(Sockets::Connect(client, name));
    ASSERT_TRUE(Sockets::WaitReadable(listener, 2000));
    sockaddr_in peer{};
    const Sockets::Handle accepted = Sockets::Accept(listener, peer);
    ASSERT_NE(accepted, Sockets::InvalidHandle);
    EXPECT_EQ(ntohl(peer.sin_addr.s_addr), 0x7F000001u);

    // Nothing to read: a non-blocking socket says so instead of waiting.
    char byte = 0;
    EXPECT_EQ(Sockets::Receive(accepted, &byte, 1), -1);
    EXPECT_EQ(Sockets::LastError(), Sockets::ErrorKind::WouldBlock);

    // Writing to a peer that has gone is an error, not a SIGPIPE.
    Sockets::Close(client);
    long result = 0;
    for (int attempt = 0; attempt < 100 && result >= 0; ++attempt)
        result = Sockets::Send(accepted, "x", 1);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Sockets::LastError(), Sockets::ErrorKind::Reset);
    Sockets::Close(accepted);
    Sockets::Close(listener);
}

} // namespace
