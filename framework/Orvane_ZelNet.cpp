/*
 * Chooses which network object gets made, supplies the answers of an interface with no network
 * behind it, and keeps the player list of the local face. SetCreator stores a function pointer
 * that Create calls later, so it affects only objects made afterwards. In the local face, the role
 * decides what is allowed: Begin opens a session with the local player, AddPlayer works only while
 * it is open, and Stop empties everything so that Begin can succeed again.
 */
#include "framework/Orvane_ZelNet.h"

#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_LocalZelNet.h"

namespace Orvane {

namespace ZelNetDetail {
ZelNet* CreateLocalFace() {
    return new LocalZelNet();
}
// Starts non-null and SetCreator keeps it so, which lets Create call it unchecked. The initial
// value is a constant address, set before any start-up constructor runs, so a creator installed by
// one is not overwritten.
ZelNet::Creator creator = &CreateLocalFace;
} // namespace ZelNetDetail

void ZelNet::SetCreator(Creator newCreator) {
    ZelNetDetail::creator = newCreator != nullptr ? newCreator : &ZelNetDetail::CreateLocalFace;
}

ZelNet* ZelNet::Create() {
    return ZelNetDetail::creator();
}

int ZelNet::PushToScript(lua_State* state) {
    if (Lua::FindInstalledTable(state, "ZelNet") == nullptr)
        return 0;
    return ScriptUserdata::Push(state, this, "ZelNet");
}

bool ZelNet::Start(bool, NetMessageCallback, const Core::String&, const Core::String&,
                   std::int32_t, std::int32_t, std::int32_t, std::uint16_t, std::uint16_t) {
    return false;
}

bool ZelNet::HostSession(const Core::String&, std::uint32_t, std::int32_t, float) {
    return false;
}

bool ZelNet::JoinSession(const Core::String&, const Network::Address&, const Core::String&) {
    return false;
}

bool ZelNet::ListenForSessions() {
    return false;
}

bool ZelNet::Stop() {
    return false;
}

void ZelNet::UpdatePlayerInput(float) {}

void ZelNet::Update(float) {}

bool ZelNet::IsNetworkGame() const {
    return false;
}

bool ZelNet::IsServer() const {
    return false;
}

ZelPlayer* ZelNet::GetLocalPlayer() const {
    return nullptr;
}

ZelPlayer* ZelNet::FindPlayer(std::uint32_t) const {
    return nullptr;
}

bool ZelNet::SendToGroup(std::int32_t, const void*, std::uint32_t, ZelGroup*, bool) {
    return false;
}

bool ZelNet::AddNetObject(GameObject*, std::uint32_t, ZelPlayer*) {
    return false;
}

bool ZelNet::RemoveNetObject(GameObject*) {
    return false;
}

GameObject* ZelNet::FindNetworkGameObject(const Core::String&) const {
    return nullptr;
}

void ZelNet::ClearNetworkGameObjects() {}

void ZelNet::RemoveAllNetObjects() {}

// --- The local face

bool LocalZelNet::Begin(Role newRole, Core::Ref<ZelPlayer> local) {
    // A refused call changes nothing; a running session needs Stop before another Begin.
    if (role != Role::None || newRole == Role::None || !local)
        return false;
    role = newRole;
    localPlayer = std::move(local);
    players.clear();
    // The member is added, not the parameter, which the move above has emptied.
    players.push_back(localPlayer);
    return true;
}

bool LocalZelNet::Stop() {
    if (role == Role::None)
        return false;
    role = Role::None;
    localPlayer.Reset();
    players.clear();
    return true;
}

void LocalZelNet::AddPlayer(Core::Ref<ZelPlayer> player) {
    // Ids must be unique because FindPlayer returns the first match. With a local player at id 0,
    // another player still at id 0 is dropped, so ids are to be set before adding.
    if (role == Role::None || !player || FindPlayer(player->GetID()) != nullptr)
        return;
    players.push_back(std::move(player));
}

ZelPlayer* LocalZelNet::FindPlayer(std::uint32_t id) const {
    for (const Core::Ref<ZelPlayer>& player : players) {
        if (player->GetID() == id)
            return player.Get();
    }
    return nullptr;
}

} // namespace Orvane
