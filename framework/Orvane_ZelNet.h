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
//
// The game holds the network game through this class: the operations the
// game calls each frame, at a level switch and from its script table are
// virtual, and the network game API (which builds on the framework from the
// network folder) derives from it and installs its creator with
// SetCreator. Until one is installed the game runs this local face, which
// refuses to start sessions. The framework never includes the network
// folder.

#include "core/Core_Allocator.h"
#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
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

class NetMessage;
class GameObject;

// One session announcement found by discovery (script table "ZelBroadcast"):
// the session's name, its address, the network id string of the game that
// announced it, and seven numbers whose meaning is the network layer's.
// A plain value, copied freely.
class ZelBroadcast {
public:
    const Core::String& GetName() const { return name; }
    const Core::String& GetAddress() const { return address; }
    const Core::String& GetNetworkID() const { return networkId; }

    Core::String name;
    Core::String address;
    Core::String networkId;
    std::int32_t numbers[7] = {};

    static const BindingTable scriptBindings;
};

class ZelNet {
public:
    enum class Role { None, Server, Client };
    // The game's message callback: the answer matters for join requests.
    using MessageCallback = bool (*)(const NetMessage& message);
    // Makes the network game object the game owns.
    using Creator = ZelNet* (*)();

    ZelNet() = default;
    virtual ~ZelNet() = default;
    // The creator the next game uses; null puts the local face back.
    static void SetCreator(Creator creator);
    static ZelNet* Create();
    ZelNet(const ZelNet&) = delete;
    ZelNet& operator=(const ZelNet&) = delete;

    // Enters a network game in role with local as this side's player (the
    // player list starts with it). False when a game runs already, for
    // Role::None or without a player.
    bool Begin(Role role, Core::Ref<ZelPlayer> local);
    // Ends the network game and forgets the players; false when none ran.
    virtual bool Stop();

    // --- What the game asks of the network game API.
    // Starts the one running network API as host or client with the game's
    // callback; false when one runs already. The local face cannot open a
    // session and refuses.
    virtual bool Start(bool host, MessageCallback callback, const Core::String& sessionName,
                       const Core::String& password, std::int32_t first, std::int32_t second,
                       std::int32_t ticksPerSecond, std::uint16_t broadcastPort,
                       std::uint16_t sessionPort);
    virtual bool HostSession(const Core::String& playerName, std::int32_t maxPlayers,
                             std::int32_t broadcastScope, float broadcastInterval);
    virtual bool JoinSession(const Core::String& playerName, const Core::String& address,
                             const Core::String& password);
    // Sends to every other member (server) or to the host (client); group
    // null means all players. The local face has nobody to send to.
    virtual bool SendToGroup(std::int32_t type, const void* data, std::int32_t size, void* group,
                             bool reliable);
    // Every remote player's keyboard, then the object's own per-frame work.
    virtual void UpdatePlayerInput(float) {}
    virtual void Update(float) {}
    // Forgets the registered network object templates (a level switch).
    virtual void ClearNetworkGameObjects() {}
    // Takes every networked object out of its layer (a lost session).
    virtual void RemoveAllNetObjects() {}
    // What a layer asks of the network game for a networked object: the
    // host makes it networked in its layer (identity, announcement to every
    // player) before the layer enters it, and takes it out again before the
    // layer erases it; a template by name for the layer to copy. The local
    // face is never in a network game and refuses them.
    virtual bool AddNetObject(GameObject*, std::uint32_t /*layerIndex*/, ZelPlayer* /*owner*/) {
        return false;
    }
    virtual bool RemoveNetObject(GameObject*) { return false; }
    virtual GameObject* FindNetworkGameObject(const Core::String&) const { return nullptr; }
    // A client listens for session announcements again.
    virtual void ListenForSessions() {}
    // The sessions discovery found so far.
    virtual const Core::Vector<ZelBroadcast>& GetSessions() const { return sessions; }
    // The id string that marks this game's sessions ("NetworkStart").
    void SetNetworkID(const Core::String& id) { networkId = id; }
    const Core::String& GetNetworkID() const { return networkId; }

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

protected:
    Core::Vector<ZelBroadcast> sessions;
    Core::String networkId;
};

// The messages the network game hands the game's callback, by kind.
class NetMessage {
public:
    enum Kind : std::int32_t {
        SessionHosted = 0,
        SessionJoined = 1,
        JoinRequest = 2,
        JoinReply = 3,
        PlayerJoined = 4,
        PlayerLeft = 5,
        Text = 6,
        Data = 7,
        SessionLost = 8,
    };
    explicit NetMessage(std::int32_t kind) : kind(kind) {}
    virtual ~NetMessage() = default;
    std::int32_t GetKind() const { return kind; }

private:
    std::int32_t kind;
};

// Kinds 2, 4 and 5: the player concerned (not counted; valid during the call).
class NetPlayerMessage : public NetMessage {
public:
    NetPlayerMessage(std::int32_t kind, ZelPlayer* player) : NetMessage(kind), player(player) {}
    ZelPlayer* GetPlayer() const { return player; }

private:
    ZelPlayer* player;
};

// Kind 3: a new player id when 0 or more; -1 full, -2 wrong password,
// -3 name taken, -4 rejected.
class NetJoinReplyMessage : public NetMessage {
public:
    explicit NetJoinReplyMessage(std::int32_t code) : NetMessage(JoinReply), code(code) {}
    std::int32_t GetCode() const { return code; }

private:
    std::int32_t code;
};

// Kind 6.
class NetTextMessage : public NetMessage {
public:
    NetTextMessage(ZelPlayer* sender, const Core::String& text)
        : NetMessage(Text), sender(sender), text(text) {}
    ZelPlayer* GetSender() const { return sender; }
    const Core::String& GetText() const { return text; }

private:
    ZelPlayer* sender;
    Core::String text;
};

// Kind 7: four values whose meaning is the network layer's.
class NetDataMessage : public NetMessage {
public:
    NetDataMessage(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
        : NetMessage(Data), values{a, b, c, d} {}
    std::int32_t GetValue(int i) const { return i >= 0 && i < 4 ? values[i] : 0; }

private:
    std::int32_t values[4];
};

// The strings of network data: a u32 length, then the bytes without
// terminator (nothing more for an empty string).
void WriteString(Core::File& file, const Core::String& text);
// Reads a length and that many bytes; a length of 0 leaves text unchanged.
// A length beyond the bytes left is refused: text unchanged, file failed.
void ReadString(Core::File& file, Core::String& text);

} // namespace Orvane
