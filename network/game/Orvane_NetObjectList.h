#pragma once

// Orvane::NetObjectList: the networked objects of a network game and the
// templates their copies are made from, with the object packets that carry
// them (the network game sends what these write and hands them what it
// received).
//
// Packets (every one a NetworkFile; strings are a u32 length and bytes):
//   created:     u32 layer index, template name, the object's NetworkSave
//   update:      u32 number of networked objects (not used by the reader),
//                u32 owner, u32 serial, the object's NetworkSyncSend
//   world state: u32 count, then count times a created record
//
// Received packets are outside input. A record that does not read whole is
// dropped; a world state stops at its first record that does not read
// (its records carry no length, so nothing after it can be found); a record
// naming a layer the level lacks is read, so that the world state stays in
// step, and then dropped; a template name that is not registered makes
// nothing (and, in a world state, ends it).
//
// Templates and objects are counted; objects stay in their layers when the
// list forgets them. Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "network/game/Orvane_NetworkFile.h"

#include <cstdint>

namespace Orvane {

class GameObject;
class Layer;
class Level;

class NetObjectList {
public:
    // Out of line: the lists count game objects, which this header only
    // names.
    NetObjectList();
    ~NetObjectList();
    NetObjectList(const NetObjectList&) = delete;
    NetObjectList& operator=(const NetObjectList&) = delete;

    // --- Templates.
    // Registers templateObject under name (which becomes its template name);
    // false for null or a name already registered (the first one stays).
    bool AddTemplate(GameObject* templateObject, const Core::String& name);
    // The first template registered under exactly name, or null.
    GameObject* FindTemplate(const Core::String& name) const;
    void ClearTemplates();
    std::uint32_t GetTemplateCount() const { return static_cast<std::uint32_t>(templates.size()); }

    // --- Networked objects, in the order kept.
    bool Contains(const GameObject* object) const;
    void Keep(GameObject* object);
    // Every entry equal to object leaves the list.
    void Forget(const GameObject* object);
    // The first listed object that is not destroyed and whose identity is
    // (owner, serial), counted; null when none.
    Core::Ref<GameObject> Find(std::uint32_t owner, std::uint32_t serial) const;
    // The listed objects owned by that player id (collected before anything
    // changes, so a caller may remove them one by one).
    Core::Vector<Core::Ref<GameObject>> FindOwnedBy(std::uint32_t owner) const;
    // Forgets every object; they stay in their layers.
    void Clear();
    // Takes every object out of its layer, then forgets them all.
    void EraseAllFromLayers();
    const Core::Vector<Core::Ref<GameObject>>& GetObjects() const { return objects; }
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(objects.size()); }

    // --- Writing.
    static void WriteCreated(NetworkFile& file, GameObject& object, std::uint32_t layerIndex);
    // Every object in list order; an object in no layer gets index 0.
    void WriteWorldState(NetworkFile& file) const;
    void WriteUpdate(NetworkFile& file, GameObject& object) const;

    // --- Reading what a host sent.
    // A created record: a copy of its template, loaded, entered in the
    // level's layer of that index and kept. Null when the record was
    // dropped (the file tells whether it read whole).
    Core::Ref<GameObject> ReadCreated(NetworkFile& file, Level* level);
    // A world state: the list is emptied first (the objects stay in their
    // layers); then the records in order until the count or the first that
    // does not read. Returns the number of objects entered.
    std::uint32_t ReadWorldState(NetworkFile& file, Level* level);
    // An update for a listed object; false when the packet does not read or
    // names no listed object.
    bool ReadUpdate(NetworkFile& file);
    // Takes the object named by (owner, serial) out of its layer and the
    // list; false when no such object is listed or it is destroyed already.
    bool EraseFromLayer(std::uint32_t owner, std::uint32_t serial);

    // The layer an object is in (objects are filed by their layer).
    static Layer* LayerOf(const GameObject& object);

private:
    Core::Vector<Core::Ref<GameObject>> templates;
    Core::Vector<Core::Ref<GameObject>> objects;
};

} // namespace Orvane
