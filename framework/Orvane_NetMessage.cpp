#include "framework/Orvane_NetMessage.h"

#include "network/Network_MessageHeader.h"

namespace Orvane {

std::int32_t NetDataMessage::GetCode() const {
    // A JoinResult points at the four bytes of the reply code.
    return data != nullptr ? Network::MessageHeader::ReadInt32(data) : 0;
}

} // namespace Orvane
