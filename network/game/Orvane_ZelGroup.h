#pragma once

// Orvane::ZelGroup: a set of players of a network game, kept in ascending
// id order with no two members of one id. The running network game's
// "All_Players" group holds every player of the session; other groups are
// subsets a side makes to address messages.
//
// Ids come from one process-wide counter that only grows (the first group
// made in a process gets 1, which is why a text to all players carries the
// target 1); a group made from a GroupCreated packet takes the packet's id.
//
// Counted; members are counted references. Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "framework/Orvane_ZelPlayer.h"
#include "network/Network_Address.h"

#include <cstdint>

namespace Orvane {

class ZelGroup : public Core::Object {
public:
    // The next group id; no members. owner may be null (host groups and
    // "All_Players").
    ZelGroup(const Core::String& name, ZelPlayer* owner);

    const Core::String& GetName() const { return name; }
    std::uint32_t GetID() const { return id; }
    void SetID(std::uint32_t newId) { id = newId; }
    ZelPlayer* GetOwner() const { return owner.Get(); }
    void SetOwner(ZelPlayer* newOwner) { owner = newOwner; }

    // False for null and for an id already a member.
    bool AddPlayer(ZelPlayer* player);
    // The first member with that id (that exact name) leaves; false when none.
    bool RemovePlayer(std::uint32_t playerId);
    bool RemovePlayer(const Core::String& playerName);
    void Clear() { members.clear(); }
    ZelPlayer* FindPlayer(std::uint32_t playerId) const;
    ZelPlayer* FindPlayer(const Core::String& playerName) const;
    // Equal in port and IPv4 address.
    ZelPlayer* FindPlayer(const Network::Address& address) const;
    bool Contains(const ZelPlayer* player) const;
    // A copy: callers iterate it while handlers may change the group.
    Core::Vector<Core::Ref<ZelPlayer>> GetMembers() const { return members; }
    // Member ids in member order.
    Core::Vector<std::uint32_t> GetMemberIds() const;
    // Sorts the members by id again (after ids were given in place).
    void Sort();

    int PushToScript(lua_State* state) override;
    const char* GetClassName() const override { return "Orvane::ZelGroup"; }
    // The member count (the object-size query answers it, on purpose).
    std::uint32_t GetSize() const override { return static_cast<std::uint32_t>(members.size()); }

    // The id the next group gets (the counter itself is not moved).
    static std::uint32_t PeekNextID();

    static const BindingTable scriptBindings;

private:
    Core::String name;
    std::uint32_t id;
    Core::Ref<ZelPlayer> owner;
    Core::Vector<Core::Ref<ZelPlayer>> members;
};

} // namespace Orvane
