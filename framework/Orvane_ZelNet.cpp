#include "framework/Orvane_ZelNet.h"

#include <utility>

namespace Orvane {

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
