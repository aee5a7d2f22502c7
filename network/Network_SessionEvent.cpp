/*
 * Allocates and frees message buffers and builds the events that carry them. Make passes its data
 * through SetData, and FreeData releases the buffer and then calls SetData with null, so the
 * fields describing a message change together with the pointer.
 */
#include "network/Network_SessionEvent.h"

#include "network/Network_MessageHeader.h"

namespace Network {

std::uint8_t* AllocateMessage(std::uint32_t size) {
    return new ("Network_Engine", __LINE__) std::uint8_t[size == 0 ? 1 : size];
}

void FreeMessage(std::uint8_t* message) {
    delete[] message;
}

SessionEvent SessionEvent::Make(std::int32_t kind, Zel_Session* session, EventHandler handler,
                                std::int32_t key, Socket* socket, const Address& address,
                                std::uint8_t* data, bool flag) {
    SessionEvent event;
    event.kind = kind;
    event.session = session;
    event.handler = handler;
    event.key = key;
    event.socket = socket;
    event.address = address;
    event.flag = flag;
    event.SetData(data);
    return event;
}

void SessionEvent::SetData(std::uint8_t* message) {
    data = message;
    if (message == nullptr) {
        size = 0;
        type = -1;
        payload = nullptr;
        payloadSize = 0;
        return;
    }
    // The buffer must hold a full header whose length is at least 8. A totalLength of 20 gives a
    // size of 20 and a payloadSize of 12.
    const MessageHeader header = MessageHeader::Read(message);
    size = static_cast<std::uint32_t>(header.totalLength);
    type = header.type;
    payload = message + MessageHeader::Size;
    payloadSize = header.totalLength - static_cast<std::int32_t>(MessageHeader::Size);
}

void SessionEvent::FreeData() {
    FreeMessage(data);
    SetData(nullptr);
}

} // namespace Network
