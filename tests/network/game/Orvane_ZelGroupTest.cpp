// Groups of players: ascending ids, no duplicates, lookups.

#include "network/game/Orvane_ZelGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZelGroupTests {

// Checks groups by themselves, without a network game or sockets. The function below builds
// players with chosen ids, since a group orders members and tells them apart by id, and Ids reads
// a group back in its own order. The tests then follow members in, through the lookups and out
// again, and check that a group shares ownership of its players through counted references.
Core::Ref<Orvane::ZelPlayer> Player(std::uint32_t id, const char* name, int port = 0) {
    Core::Ref<Orvane::ZelPlayer> player(
        new Orvane::ZelPlayer(name, false, false, Network::Address("127.0.0.1", port)));
    player->SetID(id);
    return player;
}

// Copies the ids in the order in which the group lists its members and does not sort them, so a
// comparison also checks the order.
std::vector<std::uint32_t> Ids(const Orvane::ZelGroup& group) {
    std::vector<std::uint32_t> ids;
    for (const Core::Ref<Orvane::ZelPlayer>& member : group.GetMembers())
        ids.push_back(member->GetID());
    return ids;
}

TEST(ZelGroup, MembersAreListedInIdOrderWhateverTheOrderOfAdding) {
    Core::Ref<Orvane::ZelGroup> group(new Orvane::ZelGroup("red", nullptr));
    // The temporary reference ends with the statement; from then on the group's own reference
    // keeps the player alive.
    EXPECT_TRUE(group->AddPlayer(Player(3, "c")));
    EXPECT_TRUE(group->AddPlayer(Player(1, "a")));
    EXPECT_TRUE(group->AddPlayer(Player(2, "b")));
    EXPECT_EQ(Ids(*group), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(group->GetSize(), 3u);
}

TEST(ZelGroup, ASecondPlayerWithAnIdAlreadyThereIsRefused) {
    Core::Ref<Orvane::ZelGroup> group(new Orvane::ZelGroup("red", nullptr));
    Core::Ref<Orvane::ZelPlayer> first = Player(4, "first");
    ASSERT_TRUE(group->AddPlayer(first));
    // The names differ, so the id alone decides the refusal. The member already there stays, as
    // the last check of this test shows.
    EXPECT_FALSE(group->AddPlayer(Player(4, "second")));
    EXPECT_FALSE(group->AddPlayer(nullptr));
    EXPECT_EQ(group->GetSize(), 1u);
    EXPECT_EQ(group->FindPlayer(4u), first.Get());
}

TEST(ZelGroup, PlayersAreFoundByIdNameAndAddressAndLeaveByIdOrName) {
    Core::Ref<Orvane::ZelGroup> group(new Orvane::ZelGroup("red", nullptr));
    Core::Ref<Orvane::ZelPlayer> ann = Player(1, "ann", 5001);
    Core::Ref<Orvane::ZelPlayer> bob = Player(2, "bob", 5002);
    group->AddPlayer(ann);
    group->AddPlayer(bob);
    EXPECT_EQ(group->FindPlayer(Core::String("bob")), bob.Get());
    EXPECT_EQ(group->FindPlayer(Network::Address("127.0.0.1", 5001)), ann.Get());
    EXPECT_EQ(group->FindPlayer(Network::Address("127.0.0.1", 5003)), nullptr);
    // Membership is a matter of id, not of object: this temporary player was never added and has
    // another name.
    EXPECT_TRUE(group->Contains(Player(2, "another object, same id").Get()));

    EXPECT_TRUE(group->RemovePlayer(Core::String("ann")));
    EXPECT_FALSE(group->RemovePlayer(Core::String("ann")));
    EXPECT_TRUE(group->RemovePlayer(2u));
    EXPECT_FALSE(group->RemovePlayer(2u));
    EXPECT_EQ(group->GetSize(), 0u);
    // The group held counted references: the players outlive it untouched.
    EXPECT_EQ(ann->GetReferenceCount(), 1);
}

TEST(ZelGroup, EachGroupTakesTheNextIdOfTheProcess) {
    // Read first, so the test does not depend on how many groups were made before it. If it gives
    // 7, the two groups get 7 and 8; making another group in between would break this.
    const std::uint32_t next = Orvane::ZelGroup::PeekNextID();
    Core::Ref<Orvane::ZelGroup> first(new Orvane::ZelGroup("one", nullptr));
    Core::Ref<Orvane::ZelGroup> second(new Orvane::ZelGroup("two", nullptr));
    EXPECT_EQ(first->GetID(), next);
    EXPECT_EQ(second->GetID(), next + 1);
}

} // namespace ZelGroupTests
