#pragma once

// Network::Address: an IPv4 endpoint, the value with which every part of the
// network engine and the network game API names a peer, a sender or a bind
// address.
//
// The first 16 bytes are exactly a sockaddr_in (family, port and address in
// network byte order, 8 zero bytes) and go to bind, connect, sendto and accept
// as such; the text beside them is the dotted form or the host text the
// address was built from (it may be empty). Two addresses are equal when port
// and IPv4 address are equal: family, zero bytes and text are not compared.
//
// Packets carry the 16 bytes as WriteWire writes them: family 2 as a
// little-endian u16, port and address in network order, then 8 zero bytes.

#include "core/Core_String.h"

#include <cstdint>
#include <netinet/in.h>

namespace Network {

class Address {
public:
    static constexpr std::uint32_t WireSize = 16;

    // Any address, port 0, empty text.
    Address();
    // Built with ResolveAddress from the two.
    Address(const char* host, int port);

    bool operator==(const Address& other) const;
    bool operator!=(const Address& other) const { return !(*this == other); }

    const sockaddr_in& GetSockAddr() const { return address; }
    sockaddr_in& GetSockAddr() { return address; }

    // Port in host byte order (0: any port).
    std::uint16_t GetPort() const;
    void SetPort(std::uint16_t port);
    // IPv4 address in host byte order (0: any address; 0x7F000001: 127.0.0.1).
    std::uint32_t GetIPv4() const;
    void SetIPv4(std::uint32_t hostOrder);

    const Core::String& GetText() const { return text; }
    void SetText(std::string_view newText) { text = Core::String(newText); }
    // Replaces the text with the dotted-decimal form of the IPv4 address.
    void UpdateText();

    // The 16-byte wire form (see above), and its reading: port and address
    // are taken as they stand; the family and the zero bytes are an
    // address's own (2 and zeros), whatever the bytes hold there, since
    // Linux takes a family of 0 in a connect as a disconnect that succeeds.
    // The text is not carried; the read address gets its dotted form.
    void WriteWire(std::uint8_t* out) const;
    static void ReadWire(const std::uint8_t* in, Address& out);

private:
    sockaddr_in address{};
    Core::String text;
};

// Builds out from a host text (or null) and a port:
// - the 16 bytes are cleared and the family set to 2;
// - the low 16 bits of port are read unsigned: 0 means any port, 1 to 65535
//   are used as they are;
// - without host text the IPv4 address is any and the text is left as it
//   was; with one, the text becomes the host text and the address its
//   numeric parse (inet_addr forms), else its first IPv4 address through
//   getaddrinfo; text that neither parses nor resolves gives the any-address.
//   "255.255.255.255" gives the any-address too (its parse equals the
//   all-ones failure value).
// Returns true when the host text was absent, parsed or resolved.
bool ResolveAddress(const char* host, int port, Address& out);

} // namespace Network
