#include "framework/Orvane_ZelNet.h"

#include <utility>

namespace Orvane {

namespace ZelNetDetail {
ZelNet* CreateLocalFace() {
    return new ZelNet();
}
ZelNet::Creator creator = &CreateLocalFace;
} // namespace ZelNetDetail

void ZelNet::SetCreator(Creator newCreator) {
    ZelNetDetail::creator = newCreator != nullptr ? newCreator : &ZelNetDetail::CreateLocalFace;
}

ZelNet* ZelNet::Create() {
    return ZelNetDetail::creator();
}

bool ZelNet::Start(bool, MessageCallback, const Core::String&, const Core::String&, std::int32_t,
                   std::int32_t, std::int32_t, std::uint16_t, std::uint16_t) {
    return false;
}

bool ZelNet::HostSession(const Core::String&, std::int32_t, std::int32_t, float) {
    return false;
}

bool ZelNet::JoinSession(const Core::String&, const Core::String&, const Core::String&) {
    return false;
}

bool ZelNet::SendToGroup(std::int32_t, const void*, std::int32_t, void*, bool) {
    return false;
}

ZelPlayer::ZelPlayer(std::uint32_t id, const Core::String& name,
                     Core::Ref<Input::Keyboard> keyboard, Core::Ref<Input::Mouse> mouse)
    : id(id), name(name), keyboard(std::move(keyboard)), mouse(std::move(mouse)) {}

int ZelPlayer::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "ZelPlayer");
}

bool ZelNet::Begin(Role newRole, Core::Ref<ZelPlayer> local) {
    if (role != Role::None || newRole == Role::None || !local)
        return false;
    role = newRole;
    localPlayer = std::move(local);
    players.clear();
    players.push_back(localPlayer);
    return true;
}

bool ZelNet::Stop() {
    if (role == Role::None)
        return false;
    role = Role::None;
    localPlayer.Reset();
    players.clear();
    return true;
}

void ZelNet::AddPlayer(Core::Ref<ZelPlayer> player) {
    if (role == Role::None || !player || FindPlayer(player->GetID()) != nullptr)
        return;
    players.push_back(std::move(player));
}

ZelPlayer* ZelNet::FindPlayer(std::uint32_t id) const {
    for (const Core::Ref<ZelPlayer>& player : players) {
        if (player->GetID() == id)
            return player.Get();
    }
    return nullptr;
}

void WriteString(Core::File& file, const Core::String& text) {
    file << text;
}

void ReadString(Core::File& file, Core::String& text) {
    // The core reader checks the length against the bytes left.
    file >> text;
}

} // namespace Orvane
