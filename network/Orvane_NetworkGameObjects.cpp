// The network game's networked objects and their templates.

#include "network/Orvane_NetworkGame.h"

#include "framework/Orvane_GameObject.h"

namespace Orvane {

bool NetworkGame::AddNetworkGameObject(GameObject*, const Core::String&) {
    return false;
}

GameObject* NetworkGame::FindNetworkGameObject(const Core::String&) const {
    return nullptr;
}

// Empties the template list only; netObjects is not touched, so clearing the templates leaves the
// list of networked objects as it was.
void NetworkGame::ClearNetworkGameObjects() {
    templates.clear();
}

bool NetworkGame::AddNetObject(GameObject*, std::uint32_t, ZelPlayer*) {
    return false;
}

bool NetworkGame::RemoveNetObject(GameObject*) {
    return false;
}

// The counterpart of ClearNetworkGameObjects: empties netObjects and leaves the templates
// registered. It makes no call on a layer itself, so it changes the list and not where objects are
// filed.
void NetworkGame::RemoveAllNetObjects() {
    netObjects.clear();
}

void NetworkGame::RemoveNetObjectsControlledBy(ZelPlayer*) {}

Core::Ref<GameObject> NetworkGame::FindNetObject(std::uint32_t, std::uint32_t) const {
    return nullptr;
}

bool NetworkGame::KeepNetObject(GameObject*) {
    return false;
}

bool NetworkGame::ForgetNetObject(GameObject*) {
    return false;
}

void NetworkGame::SendWorldState(ZelPlayer*) {}

void NetworkGame::SendObjectUpdates() {}

} // namespace Orvane
