#include "NetworkTestSupport.h"

#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NetworkTest {

int FreeUdpPort() {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

std::vector<std::uint8_t> Frame(std::int32_t type, const std::string& payload) {
    std::vector<std::uint8_t> message(Network::MessageHeader::Size + payload.size());
    Network::MessageHeader::Write(message.data(), type, static_cast<std::int32_t>(message.size()));
    std::copy(payload.begin(), payload.end(), message.begin() + Network::MessageHeader::Size);
    return message;
}

} // namespace NetworkTest
