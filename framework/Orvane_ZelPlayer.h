#pragma once

// Orvane::ZelPlayer: one participant of a network game. The running network
// game keeps every player of the session in its group "All_Players"; game
// objects name their owner by its id and read its keyboard and mouse.
//
// The player record is the wire form of a player (in join requests and in
// the host's player-joined and player-left packets), all fields packed:
//
//   offset 0   u32       id (0 in a join request)
//   offset 4   u8        1 for the host's player, else 0
//   offset 5   16 bytes  the player's address (Network::Address wire form)
//   offset 21  n + 1     the name and its terminating zero
//
// so a record is RecordSize(name) = name length + 22 bytes.
//
// Counted (Core::Ref). Main thread only: the network game's handlers, which
// feed the remote keyboard and mouse, run on the thread that drives it.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "network/Network_Address.h"

#include <cstdint>

namespace Orvane {

class ZelPlayer : public Core::Object {
public:
    // The fixed part of a record: id, host flag, address, the name's zero.
    static constexpr std::uint32_t RecordFixedSize = 4 + 1 + Network::Address::WireSize + 1;
    static constexpr std::uint32_t NameOffset = 4 + 1 + Network::Address::WireSize;

    // Empty name, id 0, not local, not host, the any-address.
    ZelPlayer() = default;
    // Id 0 until the host gives one; not synchronised.
    ZelPlayer(const Core::String& name, bool isLocal, bool isHost, const Network::Address& address);

    std::uint32_t GetID() const { return id; }
    void SetID(std::uint32_t newId) { id = newId; }
    const Core::String& GetName() const { return name; }
    bool IsLocal() const { return isLocal; }
    bool IsHost() const { return isHost; }
    const Network::Address& GetAddress() const { return address; }
    void SetAddress(const Network::Address& newAddress) { address = newAddress; }

    // The host's own player reads the game's keyboard and mouse; every other
    // player the devices the network feeds (null on a client).
    Input::Keyboard* GetKeyboard() const;
    Input::Mouse* GetMouse() const;
    // The devices the network feeds (the host gives one pair to every
    // player that joins).
    void SetDevices(Core::Ref<Input::Keyboard> newKeyboard, Core::Ref<Input::Mouse> newMouse);

    // Client's local player: a world state has been handled.
    bool IsSynchronised() const { return synchronised; }
    void SetSynchronised(bool value) { synchronised = value; }
    // Host: the last round trip of this remote player, milliseconds.
    double GetPingTime() const { return pingTime; }
    void SetPingTime(double milliseconds) { pingTime = milliseconds; }

    // Bytes of this player's record.
    std::uint32_t GetRecordSize() const { return RecordSize(name); }
    static std::uint32_t RecordSize(const Core::String& name) {
        return static_cast<std::uint32_t>(name.size()) + RecordFixedSize;
    }
    // Writes the record into out, which holds at least GetRecordSize bytes.
    void WriteRecord(std::uint8_t* out) const;
    // Reads a record of at most size bytes (outside input): id, host flag,
    // address (Network::Address::ReadWire: port and IPv4 address, its text
    // refreshed) and name; the local flag, devices and flags stay. False,
    // with the player unchanged, when the record is short or its name has
    // no terminator within size. used receives the bytes the record took.
    bool ReadRecord(const std::uint8_t* in, std::uint32_t size, std::uint32_t* used = nullptr);

    int PushToScript(lua_State* state) override;
    const char* GetClassName() const override { return "Orvane::ZelPlayer"; }
    std::uint32_t GetSize() const override { return sizeof(ZelPlayer); }

    static const BindingTable scriptBindings;

private:
    Core::Ref<Input::Keyboard> keyboard;
    Core::Ref<Input::Mouse> mouse;
    Core::String name;
    std::uint32_t id = 0;
    bool isLocal = false;
    bool isHost = false;
    Network::Address address;
    bool synchronised = false;
    double pingTime = 0.0;
};

} // namespace Orvane
