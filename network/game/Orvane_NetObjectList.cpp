/*
 * Keeps the list of networked objects and turns them into packets and back. An incoming created
 * record is matched by name to a template, which is cloned, loaded from the file, put in a layer
 * and kept; ReadCreated does this once and ReadWorldState repeatedly, both through ReadRecord.
 * Updates and removals then name an object by owner and serial, which Find resolves. Templates
 * must therefore be registered before records that use them are read, and the writers must keep
 * the field order the readers expect.
 */
#include "network/game/Orvane_NetObjectList.h"

#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_NetStrings.h"

#include <algorithm>

namespace Orvane {

namespace NetObjectListDetail {

// Dropped and OutOfStep are kept apart for ReadWorldState, which goes on after the first and must
// stop at the second.
enum class RecordResult { Entered, Dropped, OutOfStep };

// One created record. Dropped: read whole but not entered (its layer is
// missing, or it carries no identity to be named by later); the file is
// still in step. OutOfStep: nothing after it can be read.
RecordResult ReadRecord(NetObjectList& list, NetworkFile& file, Level* level,
                        Core::Ref<GameObject>& entered) {
    std::uint32_t layerIndex = 0;
    Core::String templateName;
    file >> layerIndex;
    ReadString(file, templateName);
    if (file.Failed())
        return RecordResult::OutOfStep;
    GameObject* templateObject = list.FindTemplate(templateName);
    if (templateObject == nullptr) {
        // The record's data has no length: it cannot be stepped over.
        file.MarkFailed();
        return RecordResult::OutOfStep;
    }
    Core::Ref<GameObject> copy = templateObject->Clone();
    // Without a copy nothing can consume the record's data, so the file is marked failed, just as
    // for an unknown template.
    if (!copy) {
        file.MarkFailed();
        return RecordResult::OutOfStep;
    }
    {
        NetworkStreamScope scope(*copy, file);
        copy->NetworkLoad(file);
    }
    if (file.Failed())
        return RecordResult::OutOfStep;
    // WriteCreated sends this name, so the copy needs it to be written out again in a later world
    // state.
    copy->SetNetworkTypeName(templateObject->GetNetworkTypeName());
    Layer* layer = level != nullptr ? level->GetLayer(layerIndex) : nullptr;
    // Tested only after the load, so that the record's bytes are consumed either way. A null level
    // counts as a missing layer.
    if (layer == nullptr || !copy->IsNetworkObject())
        return RecordResult::Dropped;
    layer->InsertGameObject(copy.Get());
    list.Keep(copy.Get());
    entered = copy;
    return RecordResult::Entered;
}

} // namespace NetObjectListDetail

NetObjectList::NetObjectList() = default;
NetObjectList::~NetObjectList() = default;

void NetObjectList::ClearTemplates() {
    templates.clear();
}

void NetObjectList::Clear() {
    objects.clear();
}

bool NetObjectList::AddTemplate(GameObject* templateObject, const Core::String& name) {
    // Checked before the name is set, so a refused object keeps the type name it had.
    if (templateObject == nullptr || FindTemplate(name) != nullptr)
        return false;
    templateObject->SetNetworkTypeName(name);
    templates.emplace_back(templateObject);
    return true;
}

// The name is stored in the template object, not beside it in the list; changing a registered
// object's type name changes what it is found under.
GameObject* NetObjectList::FindTemplate(const Core::String& name) const {
    for (const Core::Ref<GameObject>& entry : templates)
        if (entry->GetNetworkTypeName() == name)
            return entry.Get();
    return nullptr;
}

bool NetObjectList::Contains(const GameObject* object) const {
    return std::any_of(objects.begin(), objects.end(),
                       [object](const Core::Ref<GameObject>& entry) { return entry.Get() == object; });
}

// Does not look for an existing entry: an object kept twice is counted and written twice, and
// Forget removes both entries.
void NetObjectList::Keep(GameObject* object) {
    if (object != nullptr)
        objects.emplace_back(object);
}

void NetObjectList::Forget(const GameObject* object) {
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [object](const Core::Ref<GameObject>& entry) {
                                     return entry.Get() == object;
                                 }),
                  objects.end());
}

Core::Ref<GameObject> NetObjectList::Find(std::uint32_t owner, std::uint32_t serial) const {
    for (const Core::Ref<GameObject>& entry : objects) {
        // Skipping destroyed entries lets a live object later in the list answer to the same
        // identity.
        if (entry->IsDestroyed())
            continue;
        const Core::Ref<NetObjectID>& identity = entry->GetNetObjectId();
        if (identity && identity->Names(owner, serial))
            return entry;
    }
    return nullptr;
}

// Unlike Find, this includes destroyed objects. The result holds its own references, so the
// objects outlive their removal from the list.
Core::Vector<Core::Ref<GameObject>> NetObjectList::FindOwnedBy(std::uint32_t owner) const {
    Core::Vector<Core::Ref<GameObject>> owned;
    for (const Core::Ref<GameObject>& entry : objects) {
        const Core::Ref<NetObjectID>& identity = entry->GetNetObjectId();
        if (identity && identity->GetOwnerID() == owner)
            owned.push_back(entry);
    }
    return owned;
}

void NetObjectList::EraseAllFromLayers() {
    // The list is emptied first, so that nothing a layer does reaches a
    // half-walked list.
    Core::Vector<Core::Ref<GameObject>> listed;
    // The local list also keeps each object alive while its layer lets go of it.
    listed.swap(objects);
    for (const Core::Ref<GameObject>& entry : listed)
        if (Layer* layer = LayerOf(*entry))
            layer->EraseGameObject(entry.Get());
}

// Gives null when the object has no layer or its holder is not a Layer, so callers must test the
// result.
Layer* NetObjectList::LayerOf(const GameObject& object) {
    return dynamic_cast<Layer*>(object.GetLayer());
}

// The order must match ReadRecord: layer index, name, then the object's own data. The name has to
// come before the data because it selects the template whose copy reads that data.
void NetObjectList::WriteCreated(NetworkFile& file, GameObject& object, std::uint32_t layerIndex) {
    file << layerIndex;
    WriteString(file, object.GetNetworkTypeName());
    NetworkStreamScope scope(object, file);
    object.NetworkSave(file);
}

void NetObjectList::WriteWorldState(NetworkFile& file) const {
    file << GetCount();
    for (const Core::Ref<GameObject>& entry : objects) {
        const Layer* layer = LayerOf(*entry);
        WriteCreated(file, *entry, layer != nullptr ? layer->GetIndex() : 0);
    }
}

void NetObjectList::WriteUpdate(NetworkFile& file, GameObject& object) const {
    const Core::Ref<NetObjectID>& identity = object.GetNetObjectId();
    file << GetCount();
    // An object without an identity is written as owner 0, serial 0.
    file << (identity ? identity->GetOwnerID() : 0u) << (identity ? identity->GetSerial() : 0u);
    NetworkStreamScope scope(object, file);
    object.NetworkSyncSend(file);
}

// Null covers both a dropped record and one that did not read; only file.Failed() tells them
// apart.
Core::Ref<GameObject> NetObjectList::ReadCreated(NetworkFile& file, Level* level) {
    Core::Ref<GameObject> entered;
    NetObjectListDetail::ReadRecord(*this, file, level, entered);
    return entered;
}

std::uint32_t NetObjectList::ReadWorldState(NetworkFile& file, Level* level) {
    // Done before anything is read, so a world state that fails early leaves just the objects
    // entered up to that point.
    objects.clear();
    // A record takes at least its layer index and its name's length.
    const std::uint32_t count = Core::ReadCount(file, 8);
    std::uint32_t entered = 0;
    // Of three records, if the second names a missing layer, the first and third are entered and
    // the result is 2. If the second names an unknown template, the loop ends there and the result
    // is 1.
    for (std::uint32_t i = 0; i < count; ++i) {
        Core::Ref<GameObject> object;
        const auto result = NetObjectListDetail::ReadRecord(*this, file, level, object);
        if (result == NetObjectListDetail::RecordResult::OutOfStep)
            break;
        if (result == NetObjectListDetail::RecordResult::Entered)
            ++entered;
    }
    return entered;
}

bool NetObjectList::ReadUpdate(NetworkFile& file) {
    std::uint32_t senderCount = 0, owner = 0, serial = 0;
    // The count is read only to get past it; the lookup uses owner and serial.
    file >> senderCount >> owner >> serial;
    if (file.Failed())
        return false;
    Core::Ref<GameObject> object = Find(owner, serial);
    if (!object)
        return false;
    {
        NetworkStreamScope scope(*object, file);
        object->NetworkSyncReceive(file);
    }
    // False here means the object was found but its data did not read whole; whatever it had
    // already taken in is not rolled back by this function.
    return !file.Failed();
}

bool NetObjectList::EraseFromLayer(std::uint32_t owner, std::uint32_t serial) {
    // This reference keeps the object alive after its layer and the list release it, so the
    // pointer passed to Forget stays valid. An object in no layer is still forgotten and gives
    // true.
    Core::Ref<GameObject> object = Find(owner, serial);
    if (!object)
        return false;
    if (Layer* layer = LayerOf(*object))
        layer->EraseGameObject(object.Get());
    Forget(object.Get());
    return true;
}

} // namespace Orvane
