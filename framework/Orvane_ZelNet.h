#pragma once

// Orvane::ZelNet and Orvane::ZelPlayer: what the game objects and the game
// ask of the network game.
//
// This is the local face only, kept until the network game itself (sessions,
// the game protocol, ticks, discovery) lands behind the same operations: it
// opens no socket and sends nothing. It knows its role (not networked, host
// or client), its local player and the players it was told of, which is all
// a game object reads: whether it is a replica, who owns it, and whose
// keyboard and mouse drive it.
//
// Players are counted; the network object owns its list. Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <cstdint>

namespace Orvane {

class ZelPlayer : public Core::Object {
public:
    // keyboard and mouse drive this player: the game's own for the local
    // player on the host, remote ones fed from the network otherwise.
    ZelPlayer(std::uint32_t id, const Core::String& name, Core::Ref<Input::Keyboard> keyboard,
              Core::Ref<Input::Mouse> mouse);

    std::uint32_t GetID() const { return id; }
    const Core::String& GetName() const { return name; }
    Input::Keyboard* GetKeyboard() const { return keyboard.Get(); }
    Input::Mouse* GetMouse() const { return mouse.Get(); }

    int PushToScript(lua_State* state) override;
    const char* GetClassName() const override { return "Orvane::ZelPlayer"; }
    std::uint32_t GetSize() const override { return sizeof(ZelPlayer); }

private:
    std::uint32_t id;
    Core::String name;
    Core::Ref<Input::Keyboard> keyboard;
    Core::Ref<Input::Mouse> mouse;
};

class ZelNet {
public:
    enum class Role { None, Server, Client };

    ZelNet() = default;
    ZelNet(const ZelNet&) = delete;
    ZelNet& operator=(const ZelNet&) = delete;

    // Enters a network game in role with local as this side's player (the
    // player list starts with it). False when a game runs already, for
    // Role::None or without a player.
    bool Begin(Role role, Core::Ref<ZelPlayer> local);
    // Ends the network game and forgets the players; false when none ran.
    bool Stop();
    // Another player of the running game; ignored without a game, for null
    // and for an id already listed.
    void AddPlayer(Core::Ref<ZelPlayer> player);

    // A local player exists and this side hosts or is a client.
    bool IsNetworkGame() const { return role != Role::None && localPlayer; }
    bool IsServer() const { return role == Role::Server; }
    ZelPlayer* GetLocalPlayer() const { return localPlayer.Get(); }
    // The player with that id, or null.
    ZelPlayer* FindPlayer(std::uint32_t id) const;

private:
    Role role = Role::None;
    Core::Ref<ZelPlayer> localPlayer;
    Core::Vector<Core::Ref<ZelPlayer>> players;
};

// The strings of network data: a u32 length, then the bytes without
// terminator (nothing more for an empty string).
void WriteString(Core::File& file, const Core::String& text);
// Reads a length and that many bytes; a length of 0 leaves text unchanged.
// A length beyond the bytes left is refused: text unchanged, file failed.
void ReadString(Core::File& file, Core::String& text);

} // namespace Orvane
