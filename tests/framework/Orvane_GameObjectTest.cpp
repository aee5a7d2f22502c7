// The game object: the operation order, ids, mounts and their refused
// cycles, life time, the scene transform, saving and loading.

#include "GameTestSupport.h"
#include "support/VirtualSlot.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "framework/Orvane_GameObject.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Orvane::GameObject;
using OrvaneTest::SlotOf;

// Each call runs the constructor and so uses up one id. Tests that expect certain ids depend on
// how often and in what order they call this.
Core::Ref<GameObject> Make() {
    return Core::Ref<GameObject>(new GameObject());
}

// Turning uses float sines and cosines, and the cosine of 90 degrees doesn't come out as exactly
// 0, so points are compared within a tolerance.
void ExpectPoint(const Math::Point2D& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

// Counts the per-frame steps FrameUpdate runs.
class CountingObject : public GameObject {
public:
    // Counts the call and then hands on to the base, so the object still does its normal update.
    // PostFrameUpdate below replaces the base step instead.
    void Update(float dt) override {
        ++updates;
        GameObject::Update(dt);
    }
    void PostFrameUpdate(float) override { ++postFrameUpdates; }
    int updates = 0;
    int postFrameUpdates = 0;
};

class GameObjectTest : public ::testing::Test {
protected:
    // Runs before each test body, so the first object of a test gets id 0 whatever ran before it.
    GameObjectTest() { GameObject::nextObjectId = 0; }
};

// --- Operation order and the registry.

TEST(GameObjectOrder, OperationsFollowThoseOfObjectInTheirFixedOrder) {
    // Slot 8 is where GetSize, an operation of Core::Object, has to sit. The first operation of
    // GameObject follows at 9, so a change in the base class stops the test here instead of
    // failing every entry below.
    ASSERT_EQ(SlotOf(&Core::Object::GetSize), 8);
    // The order of this array is the order required of the virtual functions. Destroy has slot 9,
    // Update 19 and EmptyHook3 26. The empty hooks hold slots 10, 24 and 26; removing one, or
    // declaring a new virtual in between, would shift all that follow.
    const std::ptrdiff_t slots[] = {
        SlotOf(&GameObject::Destroy),
        SlotOf(&GameObject::EmptyHook1),
        SlotOf(&GameObject::NetworkSave),
        SlotOf(&GameObject::NetworkLoad),
        SlotOf(&GameObject::TrueQuery),
        SlotOf(&GameObject::NetworkSyncSend),
        SlotOf(&GameObject::NetworkSyncReceive),
        SlotOf(&GameObject::OnStart),
        SlotOf(&GameObject::OnEnd),
        SlotOf(&GameObject::FrameUpdate),
        SlotOf(&GameObject::Update),
        SlotOf(&GameObject::CreateNetworkComponents),
        SlotOf(&GameObject::RemoveFromWorld),
        SlotOf(&GameObject::PostUpdate),
        SlotOf(&GameObject::PrePhysicsUpdate),
        SlotOf(&GameObject::EmptyHook2),
        SlotOf(&GameObject::PostFrameUpdate),
        SlotOf(&GameObject::EmptyHook3),
    };
    for (std::size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(9 + i)) << "game object operation " << i;
}

TEST(GameObjectOrder, TheRegisteredNameCreatesAGameObject) {
    // The same string stands in saved records as the class name, as the hand-written record
    // further down shows, so the registered name must stay as it is for such records to be read.
    Core::Ref<Core::Object> object(Core::CreateObject("Orvane::GameObject"));
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->GetClassName(), "Orvane::GameObject");
    EXPECT_NE(dynamic_cast<GameObject*>(object.Get()), nullptr);
}

// --- Ids.

TEST_F(GameObjectTest, EveryConstructorTakesTheNextIdClonesAndRegistryIncluded) {
    // The order of these four lines decides the ids: 0 and 1 for the two made directly, 2 for the
    // clone, 3 for the object from the registry. The clone doesn't take over its source's id 0,
    // and the counter ends one past the last id, at 4.
    Core::Ref<GameObject> first = Make();
    Core::Ref<GameObject> second = Make();
    Core::Ref<GameObject> clone(first->Clone());
    Core::Ref<Core::Object> created(Core::CreateObject("Orvane::GameObject"));
    EXPECT_EQ(first->GetID(), 0u);
    EXPECT_EQ(second->GetID(), 1u);
    EXPECT_EQ(clone->GetID(), 2u);
    EXPECT_EQ(static_cast<GameObject*>(created.Get())->GetID(), 3u);
    EXPECT_EQ(GameObject::nextObjectId, 4u);
}

TEST_F(GameObjectTest, ACloneCopiesPlacementAndLookButNoLinks) {
    Core::Ref<GameObject> source = Make();
    Core::Ref<GameObject> rider = Make();
    // The values differ from one another and from the defaults, so a field that Clone forgets or
    // swaps with its neighbour shows up in the checks.
    source->SetName("crate");
    source->SetPosition(3.0f, 4.0f);
    source->SetCenter(1.0f, 2.0f);
    source->SetRotationAngle(30.0f);
    source->SetScale(2.0f, 3.0f);
    source->SetOpacity(0.5f);
    source->SetModulationColor({0.1f, 0.2f, 0.3f, 0.4f});
    source->SetLifeTime(5.0f);
    source->SetVisible(false);
    // Gives the source a link to lose. The clone must have no mounts, since a rider belongs to one
    // carrier at a time, and its scene node must be its own or both objects would move together.
    source->Mount(rider.Get());
    Core::Ref<GameObject> clone(source->Clone());
    EXPECT_EQ(clone->GetName(), "crate");
    ExpectPoint(clone->GetPosition(), 3.0f, 4.0f);
    ExpectPoint(clone->GetCenter(), 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(clone->GetRotationAngle(), 30.0f);
    EXPECT_FLOAT_EQ(clone->GetScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(clone->GetOpacity(), 0.5f);
    EXPECT_EQ(clone->GetModulationColor(), (Math::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_FLOAT_EQ(clone->GetLifeTime(), 5.0f);
    EXPECT_FALSE(clone->GetVisible());
    EXPECT_NE(clone->GetNode(), source->GetNode());
    EXPECT_EQ(clone->GetMountsCount(), 0u);
    EXPECT_EQ(clone->GetNetworkTypeName(), "0");
}

// --- Mounts.

TEST_F(GameObjectTest, AMountTurnsAboutTheCarriersPositionAndFollowsItsMoves) {
    Core::Ref<GameObject> carrier = Make();
    Core::Ref<GameObject> rider = Make();
    // The rider sits 10 to the right of the carrier at (0, 0). Turning the carrier by 90 degrees
    // swings that offset to (0, 10) and adds 90 to the rider's own angle. The move by (3, 4) then
    // takes it to (3, 14).
    rider->SetPosition(10.0f, 0.0f);
    carrier->Mount(rider.Get());
    carrier->SetRotationAngle(90.0f);
    ExpectPoint(rider->GetPosition(), 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(rider->GetRotationAngle(), 90.0f);
    carrier->SetPosition(3.0f, 4.0f);
    ExpectPoint(rider->GetPosition(), 3.0f, 14.0f);
}

TEST_F(GameObjectTest, MountsCarryTheirOwnMountsAlong) {
    Core::Ref<GameObject> a = Make();
    Core::Ref<GameObject> b = Make();
    Core::Ref<GameObject> c = Make();
    c->SetPosition(5.0f, 0.0f);
    a->Mount(b.Get());
    b->Mount(c.Get());
    // c isn't mounted on a, so the move has to pass through b. It is handed down as a step of (1,
    // 1), which takes c from (5, 0) to (6, 1).
    a->SetPosition(1.0f, 1.0f);
    ExpectPoint(c->GetPosition(), 6.0f, 1.0f);
}

TEST_F(GameObjectTest, AMountThatWouldCloseARingIsRefused) {
    Core::Ref<GameObject> a = Make();
    Core::Ref<GameObject> b = Make();
    Core::Ref<GameObject> c = Make();
    // With a carrying b, b may not carry a. The check has to look further than the direct carrier:
    // once b carries c, c carrying a would close the longer ring a, b, c. Moves and turns run down
    // the mount links, so a ring would keep them going without end.
    a->Mount(b.Get());
    b->Mount(a.Get());
    EXPECT_EQ(b->GetMountsCount(), 0u);
    EXPECT_FALSE(a->IsMounted());
    b->Mount(c.Get());
    c->Mount(a.Get());
    EXPECT_EQ(c->GetMountsCount(), 0u);
    // Moving any of them ends.
    c->SetPosition(1.0f, 0.0f);
    a->SetRotationAngle(45.0f);
    EXPECT_EQ(a->GetMountSupport(), nullptr);
}

TEST_F(GameObjectTest, SelfDuplicateAndUnknownMountsChangeNothing) {
    Core::Ref<GameObject> a = Make();
    Core::Ref<GameObject> b = Make();
    Core::Ref<GameObject> stranger = Make();
    // An object can't carry itself, and mounting the same rider twice keeps a single entry; a
    // second one would apply each move of the carrier to the rider twice.
    a->Mount(a.Get());
    EXPECT_EQ(a->GetMountsCount(), 0u);
    a->Mount(b.Get());
    a->Mount(b.Get());
    EXPECT_EQ(a->GetMountsCount(), 1u);
    // Neither argument is a mount of a, so b has to stay mounted, with the link whole from both
    // ends.
    a->UnMount(stranger.Get());
    a->UnMount(a.Get());
    EXPECT_EQ(a->GetMountsCount(), 1u);
    EXPECT_EQ(b->GetMountSupport(), a.Get());
}

TEST_F(GameObjectTest, MountingOnASecondCarrierLeavesTheFirst) {
    Core::Ref<GameObject> first = Make();
    Core::Ref<GameObject> second = Make();
    Core::Ref<GameObject> rider = Make();
    first->Mount(rider.Get());
    // Mounting on another carrier first takes the rider off the old one. If it stayed in both
    // lists, either carrier could move it, while the rider itself knows just one support.
    second->Mount(rider.Get());
    EXPECT_EQ(first->GetMountsCount(), 0u);
    EXPECT_EQ(second->GetMount(0), rider.Get());
    EXPECT_EQ(rider->GetMountSupport(), second.Get());
    // The rider leaving the world leaves no pointer to it behind.
    rider->RemoveFromWorld();
    EXPECT_EQ(second->GetMountsCount(), 0u);
    // Both moves walk the mount lists, which must be empty by now: first lost the rider to second,
    // and second lost it when the rider left the world.
    first->SetPosition(1.0f, 1.0f);
    second->SetPosition(1.0f, 1.0f);
}

TEST_F(GameObjectTest, ACarrierLeavingTheWorldReleasesItsMounts) {
    Core::Ref<GameObject> carrier = Make();
    Core::Ref<GameObject> rider = Make();
    carrier->Mount(rider.Get());
    // The link is cut at both ends: the rider forgets its support and the carrier empties its
    // list. The carrier counts as destroyed although Destroy wasn't called before.
    carrier->RemoveFromWorld();
    EXPECT_FALSE(rider->IsMounted());
    EXPECT_EQ(carrier->GetMountsCount(), 0u);
    EXPECT_TRUE(carrier->IsDestroyed());
}

// --- Life time.

TEST_F(GameObjectTest, AnObjectDiesOnlyWhenItsAgePassesItsLifeTime) {
    Core::Ref<CountingObject> object(new CountingObject());
    object->SetLifeTime(2.0f);
    // Four frames of 0.5 bring the age to exactly 2.0, which equals the life time but doesn't pass
    // it, so the object lives on. Halves add up without rounding in a float, so the limit is hit
    // precisely.
    for (int frame = 1; frame <= 4; ++frame) {
        object->FrameUpdate(0.5f);
        EXPECT_FALSE(object->IsPendingDestruction()) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(object->GetAge(), 2.0f);
    EXPECT_EQ(object->updates, 4);
    // The fifth frame takes the age to 2.5, past 2.0. The object is marked for destruction and the
    // frame ends there, without Update or PostFrameUpdate, so both counters stay at 4.
    object->FrameUpdate(0.5f);
    EXPECT_TRUE(object->IsPendingDestruction());
    EXPECT_EQ(object->updates, 4);
    EXPECT_EQ(object->postFrameUpdates, 4);
}

TEST_F(GameObjectTest, AnUnlimitedObjectNeverAges) {
    Core::Ref<CountingObject> object(new CountingObject());
    // Zero and negative life times both mean no limit. The age isn't advanced then, even by a
    // frame of 3 seconds, but Update still runs once a frame.
    for (const float lifeTime : {0.0f, -1.0f}) {
        object->SetLifeTime(lifeTime);
        object->FrameUpdate(3.0f);
        EXPECT_FLOAT_EQ(object->GetAge(), 0.0f);
    }
    EXPECT_EQ(object->updates, 2);
    EXPECT_FALSE(object->IsPendingDestruction());
}

TEST_F(GameObjectTest, DestroyRunsOnceAndRemovalOnce) {
    Core::Ref<GameObject> object = Make();
    // Destroy just marks the object; RemoveFromWorld is the step that takes it out and sets the
    // destroyed state. Repeating either afterwards must leave it as it is.
    object->Destroy();
    EXPECT_TRUE(object->IsPendingDestruction());
    object->RemoveFromWorld();
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_TRUE(object->IsRemovedFromWorld());
    object->RemoveFromWorld();
    object->Destroy();
    EXPECT_TRUE(object->IsRemovedFromWorld());
}

// --- The scene transform.

TEST_F(GameObjectTest, TheTransformPutsTheCentreOnThePositionScaledAndTurned) {
    Core::Ref<GameObject> object = Make();
    // Comes before the other setters because it doesn't refresh the node by itself; the refresh
    // they cause carries the -3 into the transform.
    object->SetZOrder(-3.0f);
    object->SetScale(2.0f, 3.0f);
    object->SetCenter(4.0f, 1.0f);
    object->SetRotationAngle(90.0f);
    object->SetPosition(100.0f, 50.0f);
    using Math::Matrix4;
    // Read from right to left: scale, move the centre to the origin, turn, move it back, then
    // place the object. The outer translation is the position less the centre: 100 - 4 = 96 and 50
    // - 1 = 49.
    const Matrix4 expected = Matrix4::Translation(96.0f, 49.0f, -3.0f) *
                             Matrix4::Translation(4.0f, 1.0f, 0.0f) * Matrix4::RotationZ(90.0f) *
                             Matrix4::Translation(-4.0f, -1.0f, 0.0f) *
                             Matrix4::Scale(2.0f, 3.0f, 1.0f);
    const Matrix4& actual = object->GetNode()->GetTransform();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "element " << i;
    // The centre of an unscaled object lands on the position.
    object->SetScale(1.0f, 1.0f);
    // The scale comes first in the chain, so under (2, 3) the point (4, 1) would become (8, 3) and
    // miss the pivot. With scale 1 it goes to the origin, isn't changed by the turn, comes back to
    // (4, 1) and lands on (100, 50).
    const Math::Vector3D centre = actual * Math::Vector3D(4.0f, 1.0f, 0.0f);
    EXPECT_NEAR(centre.x, 100.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-4f);
    EXPECT_NEAR(centre.z, -3.0f, 1e-4f);
}

TEST_F(GameObjectTest, TheZOrderWaitsForTheNextRefresh) {
    Core::Ref<GameObject> object = Make();
    object->SetZOrder(7.0f);
    // Element 14 is the z part of the translation. SetZOrder stores its value and leaves the node
    // alone until a refresh.
    EXPECT_FLOAT_EQ(object->GetNode()->GetTransform()[14], 0.0f);
    object->RefreshTransform();
    EXPECT_FLOAT_EQ(object->GetNode()->GetTransform()[14], 7.0f);
}

TEST_F(GameObjectTest, WithRefreshClearedTheNodeKeepsItsTransform) {
    Core::Ref<GameObject> object = Make();
    object->SetPosition(5.0f, 5.0f);
    object->SetRefreshTransform(false);
    // The position itself still changes; just the node is left behind. Element 12, the x part of
    // the translation, keeps the 5 from the refresh before.
    object->SetPosition(9.0f, 9.0f);
    ExpectPoint(object->GetPosition(), 9.0f, 9.0f);
    EXPECT_FLOAT_EQ(object->GetNode()->GetTransform()[12], 5.0f);
}

TEST_F(GameObjectTest, DirectionComponentsKeepTheOtherComponentOfTheCurrentAngle) {
    struct Case {
        float angle;
        bool setX;
        float value;
        float expected;
    };
    // The current angle is turned into a direction, one component is replaced, and the angle is
    // taken again. From 0 degrees, (1, 0) with x set to -1 is (-1, 0), or 180 degrees; with y set
    // to 1 it is (1, 1), or 45. From 180, y set to -1 gives (-1, -1), or -135. In the first case
    // both components are 0 and the angle comes out as 0.
    const Case cases[] = {
        {.angle = 0.0f, .setX = true, .value = 0.0f, .expected = 0.0f},
        {.angle = 90.0f, .setX = true, .value = 0.0f, .expected = 90.0f},
        {.angle = 0.0f, .setX = true, .value = -1.0f, .expected = 180.0f},
        {.angle = 0.0f, .setX = false, .value = 1.0f, .expected = 45.0f},
        {.angle = 180.0f, .setX = false, .value = -1.0f, .expected = -135.0f},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no angle carries over from the one before.
        Core::Ref<GameObject> object = Make();
        object->SetRotationAngle(c.angle);
        if (c.setX)
            object->SetDirectionX(c.value);
        else
            object->SetDirectionY(c.value);
        EXPECT_NEAR(object->GetRotationAngle(), c.expected, 1e-3f)
            << "angle " << c.angle << (c.setX ? " x " : " y ") << c.value;
    }
    Core::Ref<GameObject> object = Make();
    // The length 2 is dropped: the angle becomes -90 degrees and the direction read back has y =
    // -1.
    object->SetDirection({0.0f, -2.0f});
    EXPECT_NEAR(object->GetRotationAngle(), -90.0f, 1e-3f);
    EXPECT_NEAR(object->GetDirection().y, -1.0f, 1e-5f);
}

// --- Saving and loading.

TEST_F(GameObjectTest, SaveAndLoadRestoreFieldsFlagsIdsAndVisibility) {
    Core::Ref<GameObject> carrier = Make();
    Core::Ref<GameObject> rider = Make();
    carrier->SetName("carrier");
    carrier->SetPosition(3.0f, -4.0f);
    carrier->SetCenter(1.0f, 1.0f);
    carrier->SetRotationAngle(12.5f);
    carrier->SetScale(2.0f, 0.5f);
    carrier->SetOpacity(0.25f);
    carrier->SetModulationColor({0.5f, 0.6f, 0.7f, 0.8f});
    carrier->SetLifeTime(9.0f);
    // Has to follow SetLifeTime: without a limit the age would stay 0 and the saved 1.5 would
    // prove nothing.
    carrier->FrameUpdate(1.5f);
    carrier->SetZOrder(4.0f);
    carrier->SetVisible(false);
    carrier->SetRefreshTransform(false);
    carrier->SetScript("carrier.lua");
    carrier->Mount(rider.Get());
    // Marks the carrier without removing it, so the loaded copy must be pending but not destroyed.
    // It comes last, after the frame and the mount.
    carrier->Destroy();

    Core::MemoryFile written;
    written.WriteObject(carrier.Get());
    // A marker behind the record. It reads back whole only if loading takes exactly the bytes that
    // saving wrote.
    written << std::uint32_t(0xC0FFEE);

    // A stream of its own, as a save read back by another run.
    Core::MemoryFile file(written.GetBuffer().GetData(), written.GetBuffer().GetSize());
    Core::Ref<GameObject> loaded(file.ReadObjectAs<GameObject>());
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded.Get(), carrier.Get());
    std::uint32_t trailer = 0;
    file >> trailer;
    EXPECT_EQ(trailer, 0xC0FFEEu);
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(loaded->GetName(), "carrier");
    ExpectPoint(loaded->GetPosition(), 3.0f, -4.0f);
    ExpectPoint(loaded->GetCenter(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(loaded->GetRotationAngle(), 12.5f);
    EXPECT_FLOAT_EQ(loaded->GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(loaded->GetOpacity(), 0.25f);
    EXPECT_EQ(loaded->GetModulationColor(), (Math::Color{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_FLOAT_EQ(loaded->GetLifeTime(), 9.0f);
    EXPECT_FLOAT_EQ(loaded->GetAge(), 1.5f);
    EXPECT_FLOAT_EQ(loaded->GetZOrder(), 4.0f);
    // The constructor gives the loaded object a new id first; loading then replaces it with the
    // saved one. The same holds for the rider below.
    EXPECT_EQ(loaded->GetID(), carrier->GetID());
    EXPECT_FALSE(loaded->GetVisible());
    EXPECT_FALSE(loaded->GetRefreshTransform());
    EXPECT_TRUE(loaded->IsPendingDestruction());
    EXPECT_FALSE(loaded->IsDestroyed());
    EXPECT_EQ(loaded->GetScriptName(), "carrier.lua");
    ASSERT_EQ(loaded->GetMountsCount(), 1u);
    GameObject* loadedRider = loaded->GetMount(0);
    EXPECT_EQ(loadedRider->GetMountSupport(), loaded.Get());
    EXPECT_EQ(loadedRider->GetID(), rider->GetID());
    // Nothing but the graph holds the loaded rider.
    Core::Ref<GameObject> keep(loadedRider);
}

TEST_F(GameObjectTest, ADamagedSaveNeverLeavesOneSidedMountLinks) {
    // Two carriers that both list the same rider, and a rider that lists
    // the first carrier as its own mount: written field by field.
    Core::MemoryFile file;
    // Writes the header that names an object by class and id. The body follows the header where an
    // id first appears; a later header with the same id refers back to that object and has no
    // body.
    const auto writeObject = [&file](std::uint32_t id, bool full) {
        file << std::uint8_t(1) << "Orvane::GameObject" << id;
        return full;
    };
    // Writes the fields that come after the links, in the order in which Load reads them. The
    // record has no field names, so a change to the saved layout must be repeated here or the
    // bytes after it are misread.
    const auto writeTail = [&file](std::uint32_t id) {
        file << std::string_view("") << 1.0f << 1.0f << 1.0f << Math::Color::White;
        file << std::uint8_t(1) << 0.0f << 0.0f << 0.0f << id << std::uint32_t(0)
             << std::uint32_t(0);
        file << std::uint8_t(0) << std::uint8_t(0) << std::uint8_t(1) << std::uint8_t(0);
        file << std::uint8_t(0) << std::string_view("") << std::uint8_t(0) << std::uint8_t(0);
    };
    const Math::Point2D origin;
    // Root 1: mounts [2 (rider), 3 (second carrier)].
    writeObject(1, true);
    // A body opens with two points, an angle and the number of mounts, and the mounts follow in
    // place. That is why riders 2 and 3 are written out before the root's own tail.
    file << origin << origin << 0.0f << std::uint32_t(2);
    {
        // Rider 2: mounts [1] (a ring), carrier 1.
        writeObject(2, true);
        // The first reference to 1 is the rider's single mount, the second its carrier. A zero
        // byte stands for an absent object, so this record has one zero after the links while
        // those without a carrier have two.
        file << origin << origin << 0.0f << std::uint32_t(1);
        writeObject(1, false);
        writeObject(1, false);
        file << std::uint8_t(0);
        writeTail(2);
    }
    {
        // Second carrier 3: mounts [2, 2].
        writeObject(3, true);
        file << origin << origin << 0.0f << std::uint32_t(2);
        writeObject(2, false);
        writeObject(2, false);
        file << std::uint8_t(0) << std::uint8_t(0);
        writeTail(3);
    }
    file << std::uint8_t(0) << std::uint8_t(0);
    writeTail(1);

    Core::MemoryFile reader(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    Core::Ref<GameObject> root(reader.ReadObjectAs<GameObject>());
    ASSERT_TRUE(root);
    // The contradictory links are dropped during loading; the record as a whole is still accepted.
    EXPECT_FALSE(reader.Failed());
    std::vector<Core::Ref<GameObject>> all{root};
    for (std::uint32_t i = 0; i < root->GetMountsCount(); ++i)
        all.emplace_back(root->GetMount(i));
    // Every link has its other end, and no object carries itself.
    for (const Core::Ref<GameObject>& object : all) {
        // Checks from carrier to rider; the block below checks from rider to carrier and wants
        // exactly one entry, so the pair [2, 2] in the second carrier must not survive as a
        // duplicate.
        for (std::uint32_t i = 0; i < object->GetMountsCount(); ++i)
            EXPECT_EQ(object->GetMount(i)->GetMountSupport(), object.Get());
        if (GameObject* carrier = object->GetMountSupport()) {
            std::uint32_t listed = 0;
            for (std::uint32_t i = 0; i < carrier->GetMountsCount(); ++i)
                listed += carrier->GetMount(i) == object.Get() ? 1 : 0;
            EXPECT_EQ(listed, 1u);
        }
    }
    // Moving and turning follow the mounts down. If the ring between 1 and 2 had been kept, these
    // calls wouldn't return.
    root->SetPosition(5.0f, 5.0f);
    root->SetRotationAngle(90.0f);
    // Releasing them in any order leaves nothing dangling.
    all.erase(all.begin());
    root.Reset();
}

// A record names its mounts and its carrier; when nobody keeps them, the
// stream destroys them as it closes, and the object loaded from it must not
// keep a pointer to either.
TEST_F(GameObjectTest, MountsTheStreamDestroysAtCloseLeaveNoLinkBehind) {
    Core::Ref<GameObject> carrier = Make();
    Core::Ref<GameObject> rider = Make();
    Core::Ref<GameObject> second = Make();
    carrier->Mount(rider.Get());
    carrier->Mount(second.Get());

    struct Case {
        const char* name;
        GameObject* written; // the record read; the others are only named
        bool readAsRecord;   // Load into an object of the caller's own
    };
    const Case cases[] = {
        {.name = "carrier read by reference", .written = carrier.Get(), .readAsRecord = false},
        {.name = "rider read by reference", .written = rider.Get(), .readAsRecord = false},
        {.name = "carrier loaded in place", .written = carrier.Get(), .readAsRecord = true},
        {.name = "rider loaded in place", .written = rider.Get(), .readAsRecord = true},
    };
    for (const Case& c : cases) {
        Core::MemoryFile written;
        // Save writes the bare record and WriteObject puts the class and id in front of it, so
        // each has to be read with its counterpart, Load or ReadObjectAs.
        if (c.readAsRecord)
            c.written->Save(written);
        else
            written.WriteObject(c.written);
        // Declared outside the block so that it outlives the stream. The end of the block closes
        // the stream, which is the moment under test: the other objects named in the record go,
        // and this one stays.
        Core::Ref<GameObject> loaded;
        {
            Core::MemoryFile file(written.GetBuffer().GetData(), written.GetBuffer().GetSize());
            if (c.readAsRecord) {
                loaded = Make();
                loaded->Load(file);
            } else {
                loaded = file.ReadObjectAs<GameObject>();
            }
            ASSERT_TRUE(loaded) << c.name;
            EXPECT_FALSE(file.Failed()) << c.name;
            // While the stream is open the links are whole.
            if (c.written == carrier.Get())
                EXPECT_EQ(loaded->GetMountsCount(), 2u) << c.name;
            else
                EXPECT_NE(loaded->GetMountSupport(), nullptr) << c.name;
        }
        // Both directions are checked in all cases: a loaded carrier must have lost its two
        // mounts, a loaded rider its support.
        EXPECT_EQ(loaded->GetMountsCount(), 0u) << c.name;
        EXPECT_EQ(loaded->GetMountSupport(), nullptr) << c.name;
        EXPECT_FALSE(loaded->IsMounted()) << c.name;
        // Moving and turning walk the mount links.
        loaded->SetPosition(5.0f, 5.0f);
        loaded->SetRotationAngle(45.0f);
        loaded->RefreshTransform();
    }
    // The originals are untouched.
    EXPECT_EQ(carrier->GetMountsCount(), 2u);
    EXPECT_EQ(rider->GetMountSupport(), carrier.Get());
}

TEST_F(GameObjectTest, ALoadCutShortIsRefusedWithoutRunningAnything) {
    Core::Ref<GameObject> object = Make();
    object->SetName("whole");
    Core::MemoryFile whole;
    object->Save(whole);
    const auto& bytes = whole.GetBuffer().bytes;
    // Cuts from an empty file to one byte short of the whole record. The last length shows that a
    // failure at the very end counts as much as one at the start.
    for (std::uint32_t length : {0u, 5u, 30u, static_cast<std::uint32_t>(bytes.size() - 1)}) {
        Core::MemoryFile cut(bytes.data(), length);
        // A new target each time, so the defaults checked below can't be left over from an earlier
        // length.
        Core::Ref<GameObject> target = Make();
        target->Load(cut);
        EXPECT_TRUE(cut.Failed()) << length;
        EXPECT_TRUE(target->GetVisible()) << length;
        EXPECT_FALSE(target->IsScriptAttached()) << length;
    }
}

TEST_F(GameObjectTest, DamagedRecordsAreReadWithoutCrashingAndStayUsable) {
    // The saved record and the two network records of a carrier with a
    // rider, with bytes changed at random (the fuzz target goes further).
    Core::Ref<GameObject> carrier = Make();
    Core::Ref<GameObject> rider = Make();
    carrier->SetName("carrier");
    carrier->SetScript("carrier.lua");
    carrier->Mount(rider.Get());
    carrier->SetNetObjectId(new Orvane::NetObjectID(1, 2));
    Core::MemoryFile graph, state, update;
    // Three records with different layouts, each read back further down by its own counterpart:
    // ReadObjectAs, NetworkLoad or NetworkSyncReceive.
    graph.WriteObject(carrier.Get());
    carrier->NetworkSave(state);
    carrier->NetworkSyncSend(update);

    // A fixed seed makes the same bytes change on each run, so a failing round can be repeated.
    Core::SeedRandom(23);
    for (int round = 0; round < 600; ++round) {
        // The remainder by 3 picks the record, which gives each one 200 of the 600 rounds. The
        // number of changes goes by the remainder by 4, from 1 to 4, so each record meets each
        // number.
        const Core::MemoryFile& source = round % 3 == 0 ? graph : round % 3 == 1 ? state : update;
        // A copy, so damage doesn't pile up in the source record from round to round.
        Core::Vector<std::uint8_t> bytes = source.GetBuffer().bytes;
        for (int change = 0; change < 1 + round % 4; ++change)
            bytes[static_cast<std::size_t>(Core::Random()) % bytes.size()] =
                static_cast<std::uint8_t>(Core::Random());
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        std::vector<Core::Ref<GameObject>> kept;
        if (round % 3 == 0) {
            kept.emplace_back(file.ReadObjectAs<GameObject>());
        } else {
            kept.emplace_back(Make());
            if (round % 3 == 1)
                kept[0]->NetworkLoad(file);
            else
                kept[0]->NetworkSyncReceive(file);
        }
        // A damaged graph may give no object at all, and then there is nothing left to check.
        if (!kept[0])
            continue;
        // Everything the record linked, counted so that all of it goes.
        for (std::size_t next = 0; next < kept.size(); ++next) {
            // A plain pointer to the object, not a reference into kept, because adding links below
            // may move the vector's elements.
            GameObject* object = kept[next].Get();
            std::vector<GameObject*> links{object->GetMountSupport()};
            for (std::uint32_t i = 0; i < object->GetMountsCount(); ++i)
                links.push_back(object->GetMount(i));
            for (GameObject* link : links) {
                // Looking for the link first keeps it from being added twice and lets the walk
                // end, since a carrier and its rider point at each other.
                if (link != nullptr && std::find(kept.begin(), kept.end(), link) == kept.end())
                    kept.emplace_back(link);
            }
        }
        for (const Core::Ref<GameObject>& object : kept) {
            // These calls follow the links in both directions and write them out again. Nothing is
            // compared; the round passes if they all return.
            object->SetPosition(1.0f, 2.0f);
            object->SetRotationAngle(10.0f);
            object->FrameUpdate(0.1f);
            Core::MemoryFile again;
            object->Save(again);
            object->NetworkSave(again);
        }
    }
}

} // namespace
