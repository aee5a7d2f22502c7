// The game object on the real collision engine: its collision object follows
// its moves by id, its query reads the engine's results, removal frees the id,
// a clone gets a copy, and the contact generator turns a landing into
// contacts on the real physics engine.

#include "GameTestSupport.h"
#include "ScriptTestSupport.h"
#include "support/CollisionActors.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_Engine.h"
#include "core/Core_File.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_ContactGenerator.h"
#include "math/Math_LineSegment2D.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using GameTest::GameFixture;
using Orvane::GameObject;

// Fixture for the collision object tests that work directly in C++. Every test gets a fresh game
// with one collision layer, index 0, and puts boxes and floors on it through the helpers below. A
// test moves its objects first and then calls collision->Update itself, since the queries answer
// from the last pass and not from the current positions.
class CollisionEngineTest : public GameFixture {
protected:
    // The layer has to be added before its grid can be set. It becomes index 0, the index that
    // BoxObject and AddFloor pass on.
    CollisionEngineTest() : actor(OrvaneTest::MakeBoxActor()) {
        collision = game->GetCollisionEngine();
        collision->AddLayer();
        collision->SetLayerGrid(0, {0, 0}, 1000, 1000, 100);
    }
    // This body runs before the members are destroyed, so the engine lets go of its objects while
    // the shared actor they were built from still exists.
    ~CollisionEngineTest() override { collision->Clear(); }

    // All boxes of a test share the fixture's one actor, passed as a raw pointer. The new box
    // belongs to nobody until it is handed to AddCollision.
    Collision2D::DynamicObject* NewBox() {
        auto* box = new Collision2D::DynamicObject();
        box->AddCollisionData(actor.get(), 0, 0);
        box->SetCollisionType(1);
        box->SetCanCollid(0, true);
        return box;
    }

    // A game object with a box, placed so that its next pass sweeps nothing.
    Core::Ref<GameObject> BoxObject(const char* name, const Math::Point2D& at) {
        Core::Ref<GameObject> object(new GameObject());
        object->SetName(name);
        object->SetPosition(at);
        // An id of 0 means the engine refused the box. This is an EXPECT because a fatal assertion
        // needs a function returning void, and this one returns the object.
        EXPECT_NE(object->AddCollision(NewBox(), 0), 0u);
        // Without this the old position would not be known to match, and the first pass could
        // sweep the box along a path the test never meant.
        object->SetOldPosition(at);
        return object;
    }

    // The floor is a level line from x 0 to 1000, added at the origin so that y is its height in
    // the world. Returning void is what allows the ASSERT inside.
    void AddFloor(float y, std::uint32_t userId) {
        auto* floor = new Collision2D::StaticCollisionLineSegment();
        floor->SetLineSegment(new Math::LineSegment2D({0.0f, y}, {1000.0f, y}));
        floor->SetUserId(userId);
        ASSERT_NE(collision->AddObject(*floor, 0, {0.0f, 0.0f}), 0u);
    }

    // Lowers the object step by step until the pass reports the floor.
    bool FallOntoTheFloor(GameObject& object) {
        // Sixty steps of 7 cover up to 420 units. From y 200 to a floor at y 100 the drop of 100
        // needs 15 steps at most, and a step is far shorter than the box's 32 units, so the box
        // cannot jump past the line.
        for (int frame = 0; frame < 60; ++frame) {
            object.SetPosition(object.GetPosition().x, object.GetPosition().y - 7.0f);
            collision->Update(1.0f / 60.0f);
            if (object.GetCollisionQuery().GetNumberOfCollidedLineSegments() > 0)
                return true;
        }
        // Callers wrap this in ASSERT_TRUE, so a miss ends the test before it reads a record that
        // does not exist.
        return false;
    }

    OrvaneTest::ActorPointer actor; // a 32 x 32 box, its sides user ids 0 to 3
    // Borrowed from the game that the base fixture made, and set in the constructor body.
    Collision2D::CollisionEngine* collision = nullptr;
};

TEST_F(CollisionEngineTest, TheCollisionObjectFollowsTheGameObjectById) {
    Core::Ref<GameObject> object = BoxObject("box", {100.0f, 200.0f});
    Collision2D::DynamicObject* box = object->GetDynamicObject();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetOwner(), static_cast<void*>(object.Get()));
    EXPECT_EQ(object->GetTileMapCollisionObject(), nullptr);
    object->SetPosition(150.0f, 250.0f);
    EXPECT_EQ(box->position, Math::Point2D(150.0f, 250.0f));
    object->SetRotationAngle(30.0f);
    // Looked up by id in the engine instead of through the kept pointer, which shows that both
    // lead to the same object.
    EXPECT_FLOAT_EQ(collision->GetDynamicObject(object->GetCollisionId())->orientation, 30.0f);
    // A carrier's move reaches its rider's collision object too.
    Core::Ref<GameObject> carrier(new GameObject());
    carrier->Mount(object.Get());
    carrier->SetPosition(10.0f, 0.0f);
    // The rider stood at x 150 and the carrier's move adds 10, giving 160, while y stays at 250.
    // Mounting comes before the move, or there would be nothing to carry.
    EXPECT_EQ(box->position, Math::Point2D(160.0f, 250.0f));
}

TEST_F(CollisionEngineTest, TheQueryReadsTheLastPassAndNamesTheOtherObject) {
    AddFloor(100.0f, 7);
    Core::Ref<GameObject> faller = BoxObject("faller", {500.0f, 200.0f});
    ASSERT_TRUE(FallOntoTheFloor(*faller));
    // Taken after the falling loop has stopped, so it describes the pass in which the floor was
    // first reported.
    const Orvane::CollisionQuery query = faller->GetCollisionQuery();
    EXPECT_TRUE(query.ObjectInCollision());
    EXPECT_TRUE(query.IsCollidedWithLineSegment(7));
    const Collision2D::LNS_C* record = query.GetCollidedLineSegment(0);
    ASSERT_NE(record, nullptr);
    // Falling lowers y, so up is positive y. The normal of 1 in y points from the floor towards
    // the box above it.
    EXPECT_NEAR(record->normal[0].y, 1.0f, 1e-4f);

    // Two boxes meeting: each names the other game object in its shape
    // contacts.
    Core::Ref<GameObject> left = BoxObject("left", {300.0f, 600.0f});
    Core::Ref<GameObject> right = BoxObject("right", {340.0f, 600.0f});
    // The boxes start 40 apart, more than their width of 32, and so do not touch. This move leaves
    // 20 between them, an overlap of 12.
    right->SetPosition(320.0f, 600.0f);
    // No time passes in this update. The contact comes from the positions alone.
    collision->Update(0.0f);
    EXPECT_TRUE(right->GetCollisionQuery().IsCollidedWithSprite("left", true));
    EXPECT_EQ(left->GetCollisionQuery().GetCollidedSprite(0, true), right.Get());
}

// An object with no current frame takes no part in a pass and keeps the
// records of its last one. Once the object they name has left the world and
// is freed, they name nothing, nor the object that takes its slot next.
TEST_F(CollisionEngineTest, ARecordKeptPastItsPassNamesNoObjectOnceThatObjectIsGone) {
    Core::Ref<GameObject> left = BoxObject("left", {300.0f, 600.0f});
    Core::Ref<GameObject> right = BoxObject("right", {340.0f, 600.0f});
    right->SetPosition(320.0f, 600.0f);
    collision->Update(0.0f);
    // Proves that the record named the right box while it was alive. Otherwise the null expected
    // at the end could also come from a record that never named anything.
    ASSERT_EQ(left->GetCollisionQuery().GetCollidedSprite(0, true), right.Get());
    left->GetDynamicObject()->SetCurrentCollisionFrame(7, 0, false, false); // names no frame

    // Leaving the world and dropping the test's reference are both needed before the object is
    // freed, and the call must come first because Reset clears the pointer.
    right->RemoveFromWorld();
    right.Reset();
    collision->Update(0.0f);
    // The newcomer has the same name as the freed object and takes its slot, so a record resolved
    // by slot or by name alone would wrongly find it. At 900, 900 it is far from the left box.
    Core::Ref<GameObject> next = BoxObject("right", {900.0f, 900.0f});
    const Orvane::CollisionQuery query = left->GetCollisionQuery();
    ASSERT_EQ(query.GetNumberOfCollidedSprites(true), 1) << "the records are kept";
    EXPECT_EQ(query.GetCollidedSprite(0, true), nullptr);
    EXPECT_FALSE(query.IsCollidedWithSprite("right", true));
}

TEST_F(CollisionEngineTest, RemovalFreesTheIdSoLaterMovesTouchNothingElse) {
    Core::Ref<GameObject> first = BoxObject("first", {100.0f, 100.0f});
    // Kept aside because removal sets the object's own id to 0, and the old value is needed to
    // look into the engine afterwards.
    const std::uint32_t id = first->GetCollisionId();
    first->RemoveFromWorld();
    EXPECT_EQ(first->GetCollisionId(), 0u);
    EXPECT_EQ(collision->GetDynamicObject(id), nullptr);
    Core::Ref<GameObject> second = BoxObject("second", {300.0f, 300.0f});
    // The freed id is handed out again at once. That makes the next step meaningful, because a
    // stale id kept by the first object would now point at the second one's box.
    EXPECT_EQ(second->GetCollisionId(), id);
    first->SetPosition(900.0f, 900.0f);
    EXPECT_EQ(second->GetDynamicObject()->position, Math::Point2D(300.0f, 300.0f));
    second->RemoveCollision();
    EXPECT_EQ(second->GetCollisionId(), 0u);
    // An object without a collision object can still be asked for its query, which then reports no
    // collision.
    EXPECT_FALSE(second->GetCollisionQuery().ObjectInCollision());
}

// The saved record carries the collision id, so after loading, two game objects hold the same
// number. The id alone cannot tell whose box it is, and removing the impostor must clear only its
// own id.
TEST_F(CollisionEngineTest, AnIdReadFromASaveNeverRemovesAnotherObjectsCollisionObject) {
    Core::Ref<GameObject> owner = BoxObject("owner", {100.0f, 100.0f});
    Core::MemoryFile record;
    owner->Save(record);
    Core::Ref<GameObject> impostor(new GameObject());
    impostor->Load(record);
    ASSERT_EQ(impostor->GetCollisionId(), owner->GetCollisionId());
    impostor->RemoveFromWorld();
    EXPECT_EQ(impostor->GetCollisionId(), 0u);
    EXPECT_EQ(owner->GetDynamicObject()->GetOwner(), static_cast<void*>(owner.Get()));
}

// The clone's box needs its own id and must name the clone as its owner. Otherwise moving one
// object would drag the other's box along, which the last two lines check.
TEST_F(CollisionEngineTest, ACloneGetsACollisionObjectOfItsOwn) {
    Core::Ref<GameObject> source = BoxObject("source", {100.0f, 100.0f});
    Core::Ref<GameObject> clone(source->Clone());
    ASSERT_NE(clone->GetCollisionId(), 0u);
    EXPECT_NE(clone->GetCollisionId(), source->GetCollisionId());
    ASSERT_NE(clone->GetDynamicObject(), nullptr);
    EXPECT_EQ(clone->GetDynamicObject()->GetOwner(), static_cast<void*>(clone.Get()));
    clone->SetPosition(400.0f, 400.0f);
    EXPECT_EQ(source->GetDynamicObject()->position, Math::Point2D(100.0f, 100.0f));
}

TEST_F(CollisionEngineTest, ALayerTheEngineLacksIsRefused) {
    Core::Ref<GameObject> object(new GameObject());
    // Only layer 0 exists here. A refusal is reported as id 0 and leaves the game object without
    // an id or a box.
    EXPECT_EQ(object->AddCollision(NewBox(), 5), 0u);
    EXPECT_EQ(object->GetCollisionId(), 0u);
    EXPECT_EQ(object->GetDynamicObject(), nullptr);
}

TEST_F(CollisionEngineTest, ALandingBecomesContactsAgainstTheStaticBody) {
    AddFloor(100.0f, 0);
    Core::Ref<GameObject> faller = BoxObject("faller", {500.0f, 200.0f});
    // The faller is given its physical properties before the fall, so it has them when the
    // contacts are made from its collision records.
    ASSERT_TRUE(faller->AddPhysicalProperties(
        Physics2D::MassProperties(1.0f, 100.0f, Math::Point2D()), 0));
    ASSERT_TRUE(FallOntoTheFloor(*faller));
    const Collision2D::LNS_C* record = faller->GetCollisionQuery().GetCollidedLineSegment(0);
    ASSERT_NE(record, nullptr);
    Physics2D::PhysicsEngine* physics = game->GetPhysicsEngine();
    // Called by hand after the pass because this test updates only the collision engine. It turns
    // the records of that pass into contacts.
    Orvane::GenerateContacts(physics, game.Get());
    ASSERT_EQ(static_cast<std::int32_t>(physics->GetContacts().size()),
              record->numberOfIntersectedPoints);
    // The game is asked about the pair once for each intersected point, as often as a contact is
    // made.
    EXPECT_EQ(game->pairQueries, record->numberOfIntersectedPoints);
    for (const auto& contact : physics->GetContacts()) {
        // The floor belongs to no game object, so the physics engine's own static body takes the
        // place of the second body.
        EXPECT_EQ(contact->GetBody2(), physics->GetOwnStaticBody());
        EXPECT_FLOAT_EQ(contact->GetRestitution(), 0.3f);
        EXPECT_FLOAT_EQ(contact->GetFriction(), 0.5f);
    }
}

// Fixture for the same features as scripts see them. It builds its own game on top of the script
// engine fixture and adds layer 0 without a grid, so a test that runs passes must set the grid
// itself.
class CollisionRowsTest : public ScriptTest::ScriptEngineTest {
protected:
    CollisionRowsTest() : actor(OrvaneTest::MakeBoxActor()) {
        OrvaneTest::KeepDisplayAdapter();
        game = new GameTest::TestGame();
        game->GetCollisionEngine()->AddLayer();
    }
    // Runs before the base destructor, so the collision objects and the game are released while
    // the script engine is still there.
    ~CollisionRowsTest() override {
        game->GetCollisionEngine()->Clear();
        game.Reset();
    }

    OrvaneTest::ActorPointer actor; // a 32 x 32 box, its sides user ids 0 to 3
    Core::Ref<GameTest::TestGame> game;
};

TEST_F(CollisionRowsTest, ScriptsAddFindAndRemoveTheCollisionObject) {
    Core::Ref<GameObject> object(new GameObject());
    object->PushToScript(Main());
    lua_setglobal(Main(), "object");
    auto* box = new Collision2D::DynamicObject();
    box->AddCollisionData(actor.get(), 0, 0);
    box->PushToScript(Main());
    lua_setglobal(Main(), "box");

    EXPECT_TRUE(ScriptTest::True(Main(), "object:GetCollisionObject() == nil"));
    ASSERT_EQ(ScriptTest::RunLua(Main(), "object:AddCollision(box, 0)"), "");
    ASSERT_NE(object->GetCollisionId(), 0u);
    // The game object holds the very box the script passed in, not a copy.
    EXPECT_EQ(object->GetDynamicObject(), box);
    // Handing in an object that already belongs to a game object does nothing.
    Core::Ref<GameObject> other(new GameObject());
    other->PushToScript(Main());
    lua_setglobal(Main(), "other");
    ASSERT_EQ(ScriptTest::RunLua(Main(), "other:AddCollision(box, 0)"), "");
    EXPECT_EQ(other->GetCollisionId(), 0u);

    ASSERT_EQ(ScriptTest::RunLua(Main(), "found = object:GetCollisionObject()"), "");
    lua_getglobal(Main(), "found");
    EXPECT_EQ(ScriptUserdata::To<Collision2D::DynamicObject>(Main(), -1), box);
    lua_pop(Main(), 1);
    EXPECT_EQ(ScriptTest::Number(Main(), "object:GetCollisionId()"),
              static_cast<double>(object->GetCollisionId()));
    EXPECT_TRUE(ScriptTest::True(Main(), "object:GetCollidedLineSegmentData(0) == nil"));
    // Results are counted here because a Lua expression turns a missing value into nil, so
    // comparing with nil could not tell no value from a nil one.
    EXPECT_EQ(ScriptTest::ResultCount(Main(), "object:GetCollidedSpriteData(0)"), 0);
    ASSERT_EQ(ScriptTest::RunLua(Main(), "object:RemoveCollision()"), "");
    EXPECT_EQ(object->GetCollisionId(), 0u);
}

TEST_F(CollisionRowsTest, ARecordReachesTheScriptAsTheLibrarysTable) {
    // The record constructors are the game's scripts' own.
    ASSERT_EQ(ScriptTest::RunLua(Main(), R"(
        function CreateLNS_C() return {} end
        function CreateArrayTable(t, a, b, c, d) t[1] = a t[2] = b t[3] = c t[4] = d end
    )"),
              "");
    Collision2D::CollisionEngine* collision = game->GetCollisionEngine();
    collision->SetLayerGrid(0, {0, 0}, 1000, 1000, 100);
    auto* floor = new Collision2D::StaticCollisionLineSegment();
    floor->SetLineSegment(new Math::LineSegment2D({0.0f, 100.0f}, {1000.0f, 100.0f}));
    floor->SetUserId(7);
    ASSERT_NE(collision->AddObject(*floor, 0, {0.0f, 0.0f}), 0u);
    Core::Ref<GameObject> object(new GameObject());
    object->SetPosition(500.0f, 200.0f);
    auto* box = new Collision2D::DynamicObject();
    box->AddCollisionData(actor.get(), 0, 0);
    box->SetCollisionType(1);
    box->SetCanCollid(0, true);
    ASSERT_NE(object->AddCollision(box, 0), 0u);
    object->SetOldPosition(500.0f, 200.0f);
    bool landed = false;
    // Stops at the first landing, so no later pass replaces the record that the script reads
    // below.
    for (int frame = 0; frame < 60 && !landed; ++frame) {
        object->SetPositionY(object->GetPosition().y - 7.0f);
        collision->Update(1.0f / 60.0f);
        landed = object->GetCollisionQuery().GetNumberOfCollidedLineSegments() > 0;
    }
    ASSERT_TRUE(landed);
    object->PushToScript(Main());
    lua_setglobal(Main(), "object");
    EXPECT_EQ(ScriptTest::Number(Main(), "object:GetCollidedLineSegmentData(0).userId"), 7.0);
    // The argument 0 counts records from zero as in C++, while normal[1] is the first element of a
    // Lua array, the same value as normal[0] in the C++ record.
    EXPECT_NEAR(ScriptTest::Number(Main(), "object:GetCollidedLineSegmentData(0).normal[1].Y"), 1.0,
                1e-4);
    // There is one record, so index 1 is just past the end and gives nil instead of an error.
    EXPECT_TRUE(ScriptTest::True(Main(), "object:GetCollidedLineSegmentData(1) == nil"));
    EXPECT_EQ(ScriptTest::Number(Main(), "object:GetNumberOfCollidedLineSegments()"), 1.0);
    EXPECT_TRUE(ScriptTest::True(Main(), "object:IsCollidedWithLineSegment(7)"));
}

} // namespace
