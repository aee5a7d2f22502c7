// The network game's networked objects and their templates: the host makes
// objects networked and tells every client, sends their updates each tick
// and the whole world to a client that asks; both sides keep the list that
// the object packets name objects by.

#include "network/game/Orvane_NetworkGame.h"

#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_NetObjectID.h"
#include "network/game/Orvane_NetworkFile.h"

namespace Orvane {

bool NetworkGame::AddNetworkGameObject(GameObject* objectTemplate, const Core::String& name) {
    return objectList.AddTemplate(objectTemplate, name);
}

GameObject* NetworkGame::FindNetworkGameObject(const Core::String& name) const {
    return objectList.FindTemplate(name);
}

void NetworkGame::ClearNetworkGameObjects() {
    objectList.ClearTemplates();
    // A level change also ends the networked objects: they belonged to the
    // old level's layers, which are gone, and the host's ticks and world
    // states must not reach them. The objects themselves left with their
    // layers; a client gets the new level's objects from its next world
    // state.
    objectList.Clear();
}

bool NetworkGame::AddNetObject(GameObject* object, std::uint32_t layerIndex, ZelPlayer* owner) {
    if (object == nullptr || !localPlayer || !IsSessionOpen())
        return false;
    if (!isHost || objectList.Contains(object))
        return false;
    const std::uint32_t ownerId = owner != nullptr ? owner->GetID() : localPlayer->GetID();
    object->SetNetObjectId(NetObjectID::CreateHere(ownerId));
    NetworkFile file;
    NetObjectList::WriteCreated(file, *object, layerIndex);
    SendToGroup(ToWire(NetPacketType::ObjectCreated), file.GetData(), file.GetSize(), nullptr, true);
    objectList.Keep(object);
    return true;
}

bool NetworkGame::RemoveNetObject(GameObject* object) {
    if (object == nullptr || !localPlayer || !IsSessionOpen() || !object->IsNetworkObject())
        return false;
    const Core::Ref<NetObjectID>& identity = object->GetNetObjectId();
    sendBuffer.Clear();
    NetProtocol::WriteIdPair(identity->GetOwnerID(), identity->GetSerial(), sendBuffer);
    SendToGroup(ToWire(NetPacketType::ObjectDestroyed), sendBuffer.Data(), sendBuffer.Size(),
                nullptr, true);
    // A client's copy goes when the host's relay comes back.
    if (!isHost)
        return false;
    objectList.Forget(object);
    return true;
}

void NetworkGame::RemoveAllNetObjects() {
    objectList.EraseAllFromLayers();
}

void NetworkGame::RemoveNetObjectsControlledBy(ZelPlayer* player) {
    if (player == nullptr)
        return;
    for (const Core::Ref<GameObject>& object : objectList.FindOwnedBy(player->GetID()))
        if (Layer* layer = NetObjectList::LayerOf(*object))
            layer->RemoveGameObject(object.Get());
}

Core::Ref<GameObject> NetworkGame::FindNetObject(std::uint32_t owner, std::uint32_t serial) const {
    return objectList.Find(owner, serial);
}

bool NetworkGame::KeepNetObject(GameObject* object) {
    if (object == nullptr || !localPlayer || !IsSessionOpen())
        return false;
    objectList.Keep(object);
    return true;
}

bool NetworkGame::ForgetNetObject(GameObject* object) {
    if (!localPlayer || !IsSessionOpen())
        return false;
    objectList.Forget(object);
    return true;
}

void NetworkGame::SendWorldState(ZelPlayer* player) {
    // An empty world is sent too (a count of 0): a client takes object
    // packets only after its first world state, so one that joined before
    // any object existed would otherwise never take any.
    if (player == nullptr)
        return;
    NetworkFile file;
    objectList.WriteWorldState(file);
    SendToPlayer(ToWire(NetPacketType::WorldState), file.GetData(), file.GetSize(), player, true);
}

void NetworkGame::SendObjectUpdates() {
    // A copy: an object's script may add or remove networked objects.
    const Core::Vector<Core::Ref<GameObject>> listed = objectList.GetObjects();
    for (const Core::Ref<GameObject>& object : listed) {
        NetworkFile file;
        objectList.WriteUpdate(file, *object);
        SendToGroup(ToWire(NetPacketType::ObjectUpdate), file.GetData(), file.GetSize(), nullptr,
                    false);
    }
}

} // namespace Orvane
