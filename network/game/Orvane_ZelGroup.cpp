/*
 * Keeps a group's members in one vector that lookups and removals search from the front. AddPlayer
 * turns away null and repeated ids, then sorts; removals erase in place, which keeps the order.
 * The order reflects the ids as they were at the last sort, so code that changes a member's id
 * must call Sort afterwards. The constructor draws each id from a shared counter that PeekNextID
 * only reads.
 */
#include "network/game/Orvane_ZelGroup.h"

#include <algorithm>

namespace Orvane {

namespace ZelGroupDetail {
// Process-wide, never reset: the first group made gets 1.
std::uint32_t lastGroupId = 0;

void SortById(Core::Vector<Core::Ref<ZelPlayer>>& members) {
    // Stable, so members that come to share an id through a change in place keep their relative
    // order.
    std::stable_sort(members.begin(), members.end(),
                     [](const Core::Ref<ZelPlayer>& a, const Core::Ref<ZelPlayer>& b) {
                         return a->GetID() < b->GetID();
                     });
}
} // namespace ZelGroupDetail

ZelGroup::ZelGroup(const Core::String& name, ZelPlayer* owner)
    : name(name), id(++ZelGroupDetail::lastGroupId), owner(owner) {}

std::uint32_t ZelGroup::PeekNextID() {
    return ZelGroupDetail::lastGroupId + 1;
}

bool ZelGroup::AddPlayer(ZelPlayer* player) {
    if (player == nullptr || FindPlayer(player->GetID()) != nullptr)
        return false;
    members.emplace_back(player);
    // Members 2 and 7 joined by 5 stand as 2, 7, 5 until this makes them 2, 5, 7.
    ZelGroupDetail::SortById(members);
    return true;
}

bool ZelGroup::RemovePlayer(std::uint32_t playerId) {
    auto found = std::find_if(members.begin(), members.end(),
                              [playerId](const Core::Ref<ZelPlayer>& m) { return m->GetID() == playerId; });
    if (found == members.end())
        return false;
    members.erase(found);
    return true;
}

bool ZelGroup::RemovePlayer(const Core::String& playerName) {
    auto found = std::find_if(members.begin(), members.end(), [&playerName](const Core::Ref<ZelPlayer>& m) {
        return m->GetName() == playerName;
    });
    if (found == members.end())
        return false;
    members.erase(found);
    return true;
}

ZelPlayer* ZelGroup::FindPlayer(std::uint32_t playerId) const {
    for (const Core::Ref<ZelPlayer>& member : members)
        if (member->GetID() == playerId)
            return member.Get();
    return nullptr;
}

// Names may repeat, since AddPlayer checks ids alone; the match nearest the front wins, the lowest
// id while the group is sorted.
ZelPlayer* ZelGroup::FindPlayer(const Core::String& playerName) const {
    for (const Core::Ref<ZelPlayer>& member : members)
        if (member->GetName() == playerName)
            return member.Get();
    return nullptr;
}

ZelPlayer* ZelGroup::FindPlayer(const Network::Address& address) const {
    for (const Core::Ref<ZelPlayer>& member : members)
        if (member->GetAddress() == address)
            return member.Get();
    return nullptr;
}

// Compares ids, not pointers: another object with a member's id counts as contained.
bool ZelGroup::Contains(const ZelPlayer* player) const {
    return player != nullptr && FindPlayer(player->GetID()) != nullptr;
}

Core::Vector<std::uint32_t> ZelGroup::GetMemberIds() const {
    Core::Vector<std::uint32_t> ids;
    ids.reserve(members.size());
    for (const Core::Ref<ZelPlayer>& member : members)
        ids.push_back(member->GetID());
    return ids;
}

void ZelGroup::Sort() {
    ZelGroupDetail::SortById(members);
}

int ZelGroup::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "ZelGroup");
}

} // namespace Orvane
