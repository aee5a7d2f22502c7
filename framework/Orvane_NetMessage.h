#pragma once

// Orvane::NetMessage and its four kinds of content: what the network game
// tells the application, through the one callback given to ZelNet::Start.
//
// A message lives for the call only (unless the callback keeps a counted
// reference); its player, sender and data pointers are valid only during
// the call. The callback runs on the thread that drives the network game,
// in the middle of the operation or packet that produced the message, and
// may call back into the network game (a Stop asked there takes effect when
// the event processing returns).

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"

#include <cstdint>

namespace Orvane {

class ZelPlayer;

enum NetMessageKind : std::int32_t {
    SessionHosted = 0,  // NetSessionMessage: the host's address
    SessionJoined = 1,  // NetSessionMessage: the host's address
    AcceptPlayer = 2,   // NetPlayerMessage: a joining player; the answer admits it
    JoinResult = 3,     // NetDataMessage: data points at the int32 reply code
    PlayerArrived = 4,  // NetPlayerMessage: already a member of "All_Players"
    PlayerDeparted = 5, // NetPlayerMessage: still a member
    TextReceived = 6,   // NetTextMessage
    DataReceived = 7,   // NetDataMessage
    SessionLost = 8,    // NetSessionMessage: the host's address
};

class NetMessage : public Core::Object {
public:
    explicit NetMessage(std::int32_t kind) : kind(kind) {}
    std::int32_t GetKind() const { return kind; }
    std::uint32_t GetSize() const override { return sizeof(NetMessage); }

    std::int32_t kind;
};

class NetSessionMessage : public NetMessage {
public:
    NetSessionMessage(std::int32_t kind, const Network::Address& address)
        : NetMessage(kind), address(address) {}
    std::uint32_t GetSize() const override { return sizeof(NetSessionMessage); }

    Network::Address address;
};

class NetPlayerMessage : public NetMessage {
public:
    NetPlayerMessage(std::int32_t kind, ZelPlayer* player) : NetMessage(kind), player(player) {}
    ZelPlayer* GetPlayer() const { return player; }
    std::uint32_t GetSize() const override { return sizeof(NetPlayerMessage); }

    // Not counted.
    ZelPlayer* player;
};

class NetTextMessage : public NetMessage {
public:
    NetTextMessage(std::int32_t kind, const Core::String& text, ZelPlayer* sender)
        : NetMessage(kind), text(text), sender(sender) {}
    const Core::String& GetText() const { return text; }
    ZelPlayer* GetSender() const { return sender; }
    std::uint32_t GetSize() const override { return sizeof(NetTextMessage); }

    Core::String text;
    // Not counted.
    ZelPlayer* sender;
};

class NetDataMessage : public NetMessage {
public:
    NetDataMessage(std::int32_t kind, std::uint32_t value, std::uint32_t size,
                   const std::uint8_t* data, ZelPlayer* sender)
        : NetMessage(kind), value(value), size(size), data(data), sender(sender) {}
    std::uint32_t GetSize() const override { return sizeof(NetDataMessage); }
    // The reply code of a JoinResult (0 without the four bytes).
    std::int32_t GetCode() const;

    std::uint32_t value;
    // Bytes at data; data belongs to the received packet (null when 0).
    std::uint32_t size;
    const std::uint8_t* data;
    // Not counted; null for a JoinResult.
    ZelPlayer* sender;
};

// The application's message function: the answer matters for AcceptPlayer.
using NetMessageCallback = bool (*)(NetMessage* message);

} // namespace Orvane
