/*
 * Keeps an IPv4 endpoint in network byte order and converts at its edges: the port and address
 * accessors swap bytes, while comparison and the wire copies use the stored bytes directly. Both
 * constructors go through ResolveAddress, which fills the socket address and, when given a host,
 * the text. Later changes of port or address leave the text alone until UpdateText is called.
 */
#include "network/Network_Address.h"

#include "network/Network_Sockets.h"

#include <arpa/inet.h>
#include <cstring>

namespace Network {

Address::Address() {
    ResolveAddress(nullptr, 0, *this);
}

Address::Address(const char* host, int port) {
    ResolveAddress(host, port, *this);
}

bool Address::operator==(const Address& other) const {
    return address.sin_port == other.address.sin_port &&
           address.sin_addr.s_addr == other.address.sin_addr.s_addr;
}

std::uint16_t Address::GetPort() const {
    return ntohs(address.sin_port);
}

void Address::SetPort(std::uint16_t port) {
    address.sin_port = htons(port);
}

std::uint32_t Address::GetIPv4() const {
    return ntohl(address.sin_addr.s_addr);
}

void Address::SetIPv4(std::uint32_t hostOrder) {
    address.sin_addr.s_addr = htonl(hostOrder);
}

void Address::UpdateText() {
    text = Sockets::FormatIPv4(address.sin_addr);
}

void Address::WriteWire(std::uint8_t* out) const {
    out[0] = AF_INET & 0xFF;
    out[1] = (AF_INET >> 8) & 0xFF;
    // Copied without a swap, since sin_port is already in network order: port 80 goes out as the
    // bytes 0x00, 0x50.
    std::memcpy(out + 2, &address.sin_port, 2);
    std::memcpy(out + 4, &address.sin_addr.s_addr, 4);
    std::memset(out + 8, 0, 8);
}

void Address::ReadWire(const std::uint8_t* in, Address& out) {
    out.address = sockaddr_in{};
    out.address.sin_family = AF_INET;
    std::memcpy(&out.address.sin_port, in + 2, 2);
    std::memcpy(&out.address.sin_addr.s_addr, in + 4, 4);
    out.UpdateText();
}

bool ResolveAddress(const char* host, int port, Address& out) {
    sockaddr_in& address = out.GetSockAddr();
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    // Read unsigned: every port from 1 to 65535 is a port of its own.
    const auto portBits = static_cast<std::uint16_t>(static_cast<unsigned>(port) & 0xFFFFu);
    // Only the low 16 bits are left by now: 70000 has become 4464, and 65536 has become 0.
    address.sin_port = htons(portBits);
    if (host == nullptr)
        return true;

    out.SetText(host);
    bool found = true;
    in_addr_t parsed = inet_addr(host);
    if (parsed == INADDR_NONE) {
        in_addr resolved{};
        found = Sockets::ResolveHost(host, resolved);
        if (found)
            parsed = resolved.s_addr;
    }
    // Still all ones (failure, or the text "255.255.255.255"): any address.
    address.sin_addr.s_addr = parsed == INADDR_NONE ? INADDR_ANY : parsed;
    // A failed lookup returns false with the port, the host text and the any-address already
    // stored in out.
    return found;
}

} // namespace Network
