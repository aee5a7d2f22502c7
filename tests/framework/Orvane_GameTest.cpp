// The game skeleton and the game object's engine operations on the real
// physics engine and the local network face: rigid bodies and their
// callbacks, network identity, the network records and replica smoothing.

#include "GameTestSupport.h"
#include "support/VirtualSlot.h"

#include "core/Core_File.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_LocalZelNet.h"
#include "framework/Orvane_ZelNet.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "renderer/Renderer_RecordingRenderer.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using GameTest::GameFixture;
using Orvane::Game;
using Orvane::GameObject;
using OrvaneTest::SlotOf;

// The returned reference is the object's first owner. Held in a test's local, it lets the object
// go at the end of the test body, before the fixture and its game are torn down.
Core::Ref<GameObject> MakeGameObject() {
    return Core::Ref<GameObject>(new GameObject());
}

// Compares within 1e-4 per axis, as positions that pass through a body or a smoothing step come
// back as rounded floats.
void ExpectGamePoint(const Math::Point2D& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

// Shared by the body tests and const, so no test can change it for another. Its centre lies at the
// origin, which is why a centre of mass of (2, 3) later can only have come from SetCenter.
const Physics2D::MassProperties unitMass(1.0f, 1.0f, Math::Point2D(0.0f, 0.0f));

// --- The game.

// A level holding the textures of the names it is built with, as its
// sprites and tile banks would.
class TexturedLevel : public Orvane::Level {
public:
    // The references keep the textures alive as long as the level lives, so releasing the level is
    // what lets a picture go that no other level holds.
    Core::Vector<Core::Ref<Renderer::ITexture>> textures;
};

// The names are captured by value because the builder runs later, inside the game's update, when
// the argument is long gone. The cast is unchecked, so the factory's makeLevel has to produce a
// TexturedLevel wherever this builder is used.
OrvaneTest::TestLevelFactory::Builder Textured(std::vector<std::string> names) {
    return [names](Orvane::Level& level, OrvaneTest::TestLevelFactory&) {
        for (const std::string& name : names)
            static_cast<TexturedLevel&>(level).textures.push_back(
                Renderer::TextureRegistry::GetTexture(name, true));
    };
}

// Switches between two levels that share one picture and compares texture handles before and
// after. The builder of the second level also records the registry's state in the middle of the
// switch, which can't be seen from outside the update.
TEST(GameLevelSwitch, ATextureBothLevelsUseIsNotLoadedAgainAndTheRestGo) {
    OrvaneTest::KeepDisplayAdapter();
    OrvaneTest::InstallPrintingMessageBox();
    auto* factory = new OrvaneTest::TestLevelFactory();
    factory->makeLevel = [] { return new TexturedLevel(); };
    factory->AddLevel("first", Textured({"shared.png", "first.png"}));
    // While the second level is built its pictures' loads wait, and the
    // first level's textures are all still held.
    bool deferredInBuild = false;
    bool firstHeldInBuild = false;
    // Captures by reference, so the two flags have to outlive the update that runs this builder.
    // They are declared before the game and so are destroyed after it.
    factory->AddLevel("second", [&](Orvane::Level& level, OrvaneTest::TestLevelFactory& maker) {
        // The textures are requested first, so the flags below show the state with the new level's
        // loads already asked for.
        Textured({"shared.png", "second.png"})(level, maker);
        deferredInBuild = Renderer::TextureRegistry::LoadsDeferred();
        firstHeldInBuild = Renderer::TextureRegistry::GetInstance()->Find("first.png") != nullptr;
    });
    Core::Ref<GameTest::TestGame> game(new GameTest::TestGame(factory));
    game->Update(); // builds the first level
    // The cast is unchecked and relies on the test game drawing with the recording renderer. The
    // registry is only looked into from here on; Find reports a missing texture as null instead of
    // loading it, so the checks don't disturb what they measure.
    const Renderer::TextureRegistry& registry =
        *static_cast<Renderer::RecordingRenderer*>(game->GetRenderer().Get())
             ->GetTextureRegistry();
    // Every fake texture has a handle of its own: a reload would show a new one.
    auto handle = [&registry](const char* name) {
        // Zero stands for a name the registry doesn't hold, so one number answers both whether a
        // picture is loaded and whether it is still the same load.
        const Renderer::ITexture* texture = registry.Find(name);
        return texture != nullptr ? texture->GetHandle() : 0u;
    };
    const std::uint32_t shared = handle("shared.png");
    ASSERT_NE(shared, 0u);
    ASSERT_NE(handle("first.png"), 0u);

    // Only asks for the switch; the update that follows carries it out. Levels are numbered from 0
    // in the order they were added, so 1 is "second".
    game->GoToLevel(1);
    game->Update(1.0f / 60.0f);
    ASSERT_EQ(game->GetCurrentLevel()->GetName(), Core::String("second"));
    // An unchanged handle means the texture was held without a gap: the new level took its
    // reference before the old level dropped its own.
    EXPECT_EQ(handle("shared.png"), shared);
    EXPECT_EQ(handle("first.png"), 0u); // released once the new level started
    EXPECT_NE(handle("second.png"), 0u);
    EXPECT_TRUE(deferredInBuild);
    EXPECT_TRUE(firstHeldInBuild);
    // The waiting of loads has to end with the switch, or later requests would be left waiting
    // too.
    EXPECT_FALSE(Renderer::TextureRegistry::LoadsDeferred());
    game->OnExit();
}

// A level holding pool blocks of a size nothing else asks for, as its
// objects would, until it goes.
constexpr std::size_t HeldSize = 3053;

// Takes its blocks in the constructor and gives them back in the destructor, so the pool's count
// for this size follows the level's lifetime. Both calls must name the same size, as the pool is
// told it again on release.
class HoldingLevel : public Orvane::Level {
public:
    HoldingLevel() {
        // Bound by reference so that each address lands in the array; the destructor has nothing
        // else to find the blocks by.
        for (void*& block : blocks)
            block = Core::Allocator::GetInstance().Allocate(HeldSize);
    }
    ~HoldingLevel() override {
        for (void* block : blocks)
            Core::Allocator::GetInstance().Deallocate(block, HeldSize);
    }

private:
    // Sized from the pool's own chunk capacity, so the test holds if that changes. If a chunk held
    // 10 blocks, this would be 20 pointers, and filling them all would need exactly two chunks.
    void* blocks[2 * Core::Allocator::ChunkElements(HeldSize)] = {}; // two chunks' worth
};

// Follows the chunk count over four steps: 2 once the first level is built, still 2 after the
// switch to the second, still 2 after the switch to the third, and 0 after one frame without a
// switch.
TEST(GameLevelSwitch, ThePoolChunksTheOldLevelFilledGoBackAfterTheNewLevelsFirstFrame) {
    OrvaneTest::KeepDisplayAdapter();
    auto* factory = new OrvaneTest::TestLevelFactory();
    // Only the first level made holds blocks.
    factory->makeLevel = [factory]() -> Orvane::Level* {
        // The count must already include the level being made, so it is 1 for the first level and
        // higher for the later ones. Were a later level to hold blocks too, the chunks could not
        // fall to 0 at the end.
        if (factory->createCalls == 1)
            return new HoldingLevel();
        return new Orvane::Level();
    };
    for (const char* name : {"first", "second", "third"})
        factory->AddLevel(name, [](Orvane::Level&, OrvaneTest::TestLevelFactory&) {});
    Core::Ref<GameTest::TestGame> game(new GameTest::TestGame(factory));
    game->Update(); // builds the first level
    Core::Allocator& pool = Core::Allocator::GetInstance();
    // Asserted, since the later checks mean nothing unless the first level really filled both
    // chunks.
    ASSERT_EQ(pool.GetStatistics(HeldSize).chunks, 2u);

    // The switch's own frame keeps them: the new level may take them again.
    game->GoToLevel(1);
    game->Update(1.0f / 60.0f);
    ASSERT_EQ(game->GetCurrentLevel()->GetName(), Core::String("second"));
    // The blocks are free by now, but their chunks stay with the pool.
    EXPECT_EQ(pool.GetStatistics(HeldSize).chunks, 2u);
    // A frame that switches again leaves them to the frame after it.
    game->GoToLevel(2);
    // An update without a given length may leave the switch pending, so a second one of fixed
    // length completes it if needed. Calling the second one regardless could run a frame without a
    // switch and free the chunks too early for the check below.
    game->Update();
    if (game->IsLevelSwitchPending())
        game->Update(1.0f / 60.0f);
    ASSERT_EQ(game->GetCurrentLevel()->GetName(), Core::String("third"));
    EXPECT_EQ(pool.GetStatistics(HeldSize).chunks, 2u);
    // The first frame since the switches that doesn't switch itself, and so the one that returns
    // the empty chunks.
    game->Update();
    EXPECT_EQ(pool.GetStatistics(HeldSize).chunks, 0u);
    game->OnExit();
}

// Pins the position of each hook in the virtual table. Idle sits at 13 and the hooks follow from
// 14, so PreUpdate, third in the list, must be at 16 and OnDataMessage, the last, at 27. Adding,
// removing or reordering a virtual function in front of a hook moves it and fails here.
TEST(GameOrder, HooksFollowTheRenderingApplicationsOperationsInTheirFixedOrder) {
    const std::ptrdiff_t slots[] = {
        SlotOf(&Game::OnGameStart),     SlotOf(&Game::OnGameEnd),
        SlotOf(&Game::PreUpdate),       SlotOf(&Game::CanCollide),
        SlotOf(&Game::PostCollision),   SlotOf(&Game::OnJoinRequest),
        SlotOf(&Game::OnJoinReply),     SlotOf(&Game::OnSessionJoined),
        SlotOf(&Game::OnSessionHosted), SlotOf(&Game::OnSessionLost),
        SlotOf(&Game::OnPlayerJoined),  SlotOf(&Game::OnPlayerLeft),
        SlotOf(&Game::OnTextMessage),   SlotOf(&Game::OnDataMessage),
    };
    EXPECT_EQ(SlotOf(&Engine::RenderingApplication::Idle), 13);
    for (std::size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(14 + i)) << "game hook " << i;
}

TEST_F(GameFixture, TheGameOwnsItsEnginesAndHandsThePhysicsEngineTheContactGenerator) {
    EXPECT_EQ(Game::GetInstance(), game.Get());
    Physics2D::PhysicsEngine* physics = game->GetPhysicsEngine();
    ASSERT_NE(physics, nullptr);
    // The cast gives both sides the same function pointer type for the comparison.
    EXPECT_EQ(physics->GetContactListUpdate(),
              static_cast<Physics2D::ContactListUpdateCallback>(&Orvane::GenerateContacts));
    // The callback's data is the game itself, passed as a plain pointer, so the test compares it
    // with the address the fixture holds.
    EXPECT_EQ(physics->GetContactListUpdateData(), static_cast<void*>(game.Get()));
    EXPECT_NE(game->GetSoundEngine(), nullptr);
    ASSERT_NE(game->GetNetworkEngine(), nullptr);
    EXPECT_FALSE(game->GetNetworkEngine()->IsNetworkGame());
    EXPECT_EQ(game->GetResolutionWidth(), 320);
    EXPECT_EQ(game->GetResolutionHeight(), 240);
    float first = 0.3f, second = 0.5f;
    // The qualified call skips virtual dispatch and runs the base game's own answer, whatever the
    // test game overrides. That answer is yes, even without objects, and leaves both numbers as
    // they were.
    EXPECT_TRUE(game->Game::CanCollide(nullptr, nullptr, first, second));
    EXPECT_FLOAT_EQ(first, 0.3f);
    EXPECT_FLOAT_EQ(second, 0.5f);
    // Dropping the fixture's reference destroys the game, which must also clear the global
    // instance so that the next test can make its own.
    game.Reset();
    EXPECT_EQ(Game::GetInstance(), nullptr);
}

// --- Rigid bodies.

TEST_F(GameFixture, ASecondRigidBodyIsRefused) {
    Core::Ref<GameObject> object = MakeGameObject();
    object->SetPosition(10.0f, 20.0f);
    object->SetRotationAngle(30.0f);
    ASSERT_TRUE(object->AddPhysicalProperties(unitMass, 1));
    const std::uint32_t id = object->GetPhysicsId();
    // Ids start at 1, which leaves 0 free to mean "no body", as the check after the removal shows.
    EXPECT_EQ(id, 1u);
    Physics2D::RigidBody* body = game->GetPhysicsEngine()->GetRigidBody(id);
    ASSERT_NE(body, nullptr);
    ExpectGamePoint(body->GetPosition(), 10.0f, 20.0f);
    EXPECT_NEAR(body->GetOrientation(), 30.0f, 1e-4f);
    // The body points back to its object; a clone's body has to name the clone in the same way.
    EXPECT_EQ(body->GetData(), static_cast<void*>(object.Get()));

    // The refused call differs in its second argument, and neither the id nor the number of bodies
    // may change because of it.
    EXPECT_FALSE(object->AddPhysicalProperties(unitMass, 0));
    EXPECT_EQ(object->GetPhysicsId(), id);
    EXPECT_EQ(game->GetPhysicsEngine()->GetRigidBodyList().size(), 1u);

    EXPECT_TRUE(object->RemovePhysicalProperties());
    EXPECT_EQ(object->GetPhysicsId(), 0u);
    EXPECT_FALSE(object->RemovePhysicalProperties());
}

// The velocity starts at (7, 7), a value no call here would produce, so a failed GetVelocity that
// still wrote to its argument would show. The getters that return a plain number have no way to
// report failure and give 0.
TEST_F(GameFixture, WithoutABodyTheVelocityOperationsReportFailure) {
    Core::Ref<GameObject> object = MakeGameObject();
    Math::Vector2D velocity(7.0f, 7.0f);
    EXPECT_FALSE(object->SetVelocity({1.0f, 0.0f}));
    EXPECT_FALSE(object->GetVelocity(velocity));
    EXPECT_EQ(velocity, Math::Vector2D(7.0f, 7.0f));
    EXPECT_FALSE(object->SetSpeed(5.0f));
    EXPECT_FLOAT_EQ(object->GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(object->GetAngularVelocity(), 0.0f);
    EXPECT_FALSE(object->SetVelocityDirection({1.0f, 0.0f}));
}

// The numbers form a 3-4-5 triangle: (3, 4) already has speed 5, so setting speed 5 must give the
// same vector back.
TEST_F(GameFixture, SpeedAndDirectionKeepTheOtherHalfOfTheVelocity) {
    Core::Ref<GameObject> object = MakeGameObject();
    ASSERT_TRUE(object->AddPhysicalProperties(unitMass, 0));
    Math::Vector2D velocity;

    ASSERT_TRUE(object->SetVelocity({3.0f, 4.0f}));
    EXPECT_TRUE(object->SetSpeed(5.0f));
    ASSERT_TRUE(object->GetVelocity(velocity));
    EXPECT_NEAR(velocity.x, 3.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 4.0f, 1e-4f);
    EXPECT_NEAR(object->GetSpeed(), 5.0f, 1e-4f);

    // The direction is normalised before use: (0, 2) becomes (0, 1), and with the kept speed of 5
    // the velocity is (0, 5), not (0, 10).
    EXPECT_TRUE(object->SetVelocityDirection({0.0f, 2.0f}));
    ASSERT_TRUE(object->GetVelocity(velocity));
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 5.0f, 1e-4f);
    ASSERT_TRUE(object->GetVelocityDirection(velocity));
    EXPECT_NEAR(velocity.y, 1.0f, 1e-5f);

    ASSERT_TRUE(object->SetVelocity({0.0f, 0.0f}));
    // A body at rest has no direction to scale, so the call succeeds but the velocity stays
    // exactly zero instead of turning into a division by zero.
    EXPECT_TRUE(object->SetSpeed(5.0f));
    ASSERT_TRUE(object->GetVelocity(velocity));
    EXPECT_EQ(velocity, Math::Vector2D(0.0f, 0.0f));

    EXPECT_TRUE(object->SetAngularVelocity(90.0f));
    EXPECT_NEAR(object->GetAngularVelocity(), 90.0f, 1e-3f);
}

// Steps the physics engine alone, without a game update, so the object can only have moved through
// its body's callback. The mounted rider must keep its offset of 10 units in y, and the scene node
// must follow as well.
TEST_F(GameFixture, APhysicsStepMovesTheObjectThroughItsBody) {
    Core::Ref<GameObject> object = MakeGameObject();
    Core::Ref<GameObject> rider = MakeGameObject();
    rider->SetPosition(0.0f, 10.0f);
    object->Mount(rider.Get());
    ASSERT_TRUE(object->AddPhysicalProperties(unitMass, 0));
    ASSERT_TRUE(object->SetVelocity({1.0f, 0.0f}));
    game->GetPhysicsEngine()->Update(0.02f);
    const Math::Point2D moved = object->GetPosition();
    EXPECT_GT(moved.x, 0.0f);
    ExpectGamePoint(game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId())->GetPosition(),
                moved.x, moved.y);
    ExpectGamePoint(rider->GetPosition(), moved.x, moved.y + 10.0f);
    // Element 12 of the transform is its x translation.
    EXPECT_NEAR(object->GetNode()->GetTransform()[12], moved.x, 1e-4f);
}

// Clears both callbacks, as a load would leave them, and restores them with one static call. That
// call is given no object, so it has to find the bodies by itself.
TEST_F(GameFixture, TheCallbacksCanBeHandedBackAfterAnEngineLoad) {
    Core::Ref<GameObject> object = MakeGameObject();
    ASSERT_TRUE(object->AddPhysicalProperties(unitMass, 0));
    Physics2D::RigidBody* body = game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId());
    body->SetUpdateCallback(nullptr);
    body->SetPostCollisionUpdateCallback(nullptr);
    GameObject::ReattachRigidBodyCallbacks();
    body->SetPosition({4.0f, 5.0f});
    // The body is moved directly and then told to pass its placement on, once with each value of
    // the flag, because two callbacks were cleared and both have to work again.
    body->UpdateTransform(false);
    ExpectGamePoint(object->GetPosition(), 4.0f, 5.0f);
    body->SetPosition({6.0f, 7.0f});
    body->UpdateTransform(true);
    ExpectGamePoint(object->GetPosition(), 6.0f, 7.0f);
}

TEST_F(GameFixture, TheCentreBecomesTheBodysCentreOfMass) {
    Core::Ref<GameObject> object = MakeGameObject();
    ASSERT_TRUE(object->AddPhysicalProperties(unitMass, 0));
    object->SetCenter(2.0f, 3.0f);
    Physics2D::MassProperties mass;
    ASSERT_TRUE(object->GetMassProperties(mass));
    ExpectGamePoint(mass.GetCenterOfMass(), 2.0f, 3.0f);
}

// Forces belong to the body, so adding one fails until there is a body. The first force gets id 0,
// which makes 0 a valid id here, unlike for bodies, and -1 is refused. Removing all forces
// succeeds even when none are left.
TEST_F(GameFixture, AForceJoinsTheBodyAndLeavesByItsId) {
    Core::Ref<GameObject> object = MakeGameObject();
    Core::Ref<Physics2D::Force> force(new Physics2D::ConstantForce());
    EXPECT_FALSE(object->AddForce(force));
    ASSERT_TRUE(object->AddPhysicalProperties(unitMass, 0));
    EXPECT_TRUE(object->AddForce(force));
    EXPECT_TRUE(object->RemoveForce(0));
    EXPECT_FALSE(object->RemoveForce(-1));
    EXPECT_TRUE(object->RemoveAllForces());
}

// A copied id would leave two objects steering one body, and copied body data would send the
// clone's movement to the source. The test rules out both.
TEST_F(GameFixture, ACloneGetsABodyOfItsOwn) {
    Core::Ref<GameObject> source = MakeGameObject();
    source->SetPosition(5.0f, 5.0f);
    ASSERT_TRUE(source->AddPhysicalProperties(unitMass, 0));
    Core::Ref<GameObject> clone(source->Clone());
    ASSERT_NE(clone->GetPhysicsId(), 0u);
    EXPECT_NE(clone->GetPhysicsId(), source->GetPhysicsId());
    Physics2D::RigidBody* body = game->GetPhysicsEngine()->GetRigidBody(clone->GetPhysicsId());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetData(), static_cast<void*>(clone.Get()));
}

TEST_F(GameFixture, LeavingTheWorldForgetsBothEngineIds) {
    Core::Ref<GameObject> object = MakeGameObject();
    ASSERT_TRUE(object->AddPhysicalProperties(unitMass, 0));
    const std::uint32_t id = object->GetPhysicsId();
    object->RemoveFromWorld();
    EXPECT_EQ(object->GetPhysicsId(), 0u);
    EXPECT_EQ(object->GetCollisionId(), 0u);
    // Looking up an id that is no longer in use gives null.
    EXPECT_EQ(game->GetPhysicsEngine()->GetRigidBody(id), nullptr);
    // A new body reuses the freed id; the old object no longer reaches it.
    Core::Ref<GameObject> other = MakeGameObject();
    ASSERT_TRUE(other->AddPhysicalProperties(unitMass, 0));
    EXPECT_EQ(other->GetPhysicsId(), id);
    // Had the object kept its old id, this would carry the other object's body to (50, 50), and
    // the other object with it.
    object->SetPosition(50.0f, 50.0f);
    ExpectGamePoint(other->GetPosition(), 0.0f, 0.0f);
}

// --- Network identity.

Core::Ref<Orvane::ZelPlayer> Player(std::uint32_t id) {
    // Only the last digit of the id goes into the name, so player 12 would be called "player 2".
    // Tell players apart by id, not by name.
    Core::String name("player ");
    name += static_cast<char>('0' + id % 10);
    Core::Ref<Orvane::ZelPlayer> player(new Orvane::ZelPlayer(name, false, false, Network::Address()));
    player->SetID(id);
    // Gives the player a keyboard and mouse of its own, so a test can tell them from the game's
    // devices by comparing pointers.
    player->SetDevices(Input::Keyboard::CreateRemote(), Input::Mouse::CreateRemote());
    return player;
}

// The local face of the network game, which the framework tests run.
Orvane::LocalZelNet& LocalNet(Orvane::Game& game) {
    // Casting to a reference throws std::bad_cast if the game runs another network engine, so a
    // wrong setup fails here instead of in a later check.
    return dynamic_cast<Orvane::LocalZelNet&>(*game.GetNetworkEngine());
}

// Starts as a server whose own player is 1. Giving the object to player 2 rewrites only the owner
// half of the identity, from (1, 77) to (2, 77), and giving it to nobody returns it to the
// server's player.
TEST_F(GameFixture, ChangingTheOwnerNeedsAnIdentityAndKeepsTheSerial) {
    Core::Ref<GameObject> object = MakeGameObject();
    EXPECT_FALSE(object->ChangeNetworkOwner(nullptr));
    ASSERT_TRUE(LocalNet(*game).Begin(Orvane::LocalZelNet::Role::Server, Player(1)));
    Core::Ref<Orvane::ZelPlayer> second = Player(2);
    // The new owner joins the game first, so that owner id 2 can be resolved to a player and that
    // player's devices.
    LocalNet(*game).AddPlayer(second);
    object->SetNetObjectId(new Orvane::NetObjectID(1, 77));
    EXPECT_TRUE(object->ChangeNetworkOwner(second.Get()));
    EXPECT_EQ(object->GetNetObjectId()->GetOwnerID(), 2u);
    EXPECT_EQ(object->GetNetObjectId()->GetSerial(), 77u);
    EXPECT_EQ(object->GetNetworkOwner(), second.Get());
    // On the server the owner's devices drive the object.
    EXPECT_EQ(object->GetNetworkKeyboard(), second->GetKeyboard());
    EXPECT_EQ(object->GetNetworkMouse(), second->GetMouse());
    EXPECT_TRUE(object->ChangeNetworkOwner(nullptr));
    EXPECT_EQ(object->GetNetObjectId()->GetOwnerID(), 1u);
    EXPECT_TRUE(object->CreateNetworkComponents());
    EXPECT_TRUE(object->GetComponentManager());
}

// The identity names owner 5, which is no player here. Without a network game the owner doesn't
// matter: the game's own devices answer, and no network components are made.
TEST_F(GameFixture, OutsideANetworkGameTheGamesOwnDevicesDriveTheObject) {
    Core::Ref<GameObject> object = MakeGameObject();
    object->SetNetObjectId(new Orvane::NetObjectID(5, 1));
    EXPECT_EQ(object->GetNetworkKeyboard(), game->GetKeyboard().Get());
    EXPECT_EQ(object->GetNetworkMouse(), game->GetMouse().Get());
    EXPECT_FALSE(object->CreateNetworkComponents());
}

// Each frame halves the distance left, whatever its length: x goes from 0 to 5, 7.5 and 8.75 on
// the way to 10, and the angle to 40, 60 and 70 on the way to 80.
TEST_F(GameFixture, AReplicaMovesHalfWayToItsTargetEachFrameAndNeverAges) {
    ASSERT_TRUE(LocalNet(*game).Begin(Orvane::LocalZelNet::Role::Client, Player(2)));
    Core::Ref<GameObject> object = MakeGameObject();
    object->SetNetObjectId(new Orvane::NetObjectID(1, 1));
    // Shorter than a single one of the one-second frames below, so an object that aged would be
    // due for destruction after the first.
    object->SetLifeTime(0.1f);
    EXPECT_TRUE(object->IsNetworkReplica());

    // Received placement: 10 units to the right, at 80 degrees.
    Core::Ref<GameObject> sender = MakeGameObject();
    sender->SetPosition(10.0f, 0.0f);
    sender->SetRotationAngle(80.0f);
    Core::MemoryFile update;
    sender->NetworkSyncSend(update);
    object->NetworkSyncReceive(update);
    ExpectGamePoint(object->GetNetworkTargetPosition(), 10.0f, 0.0f);
    // Receiving a placement only sets the target; the object itself moves in its frame update.
    ExpectGamePoint(object->GetPosition(), 0.0f, 0.0f);

    const float expected[] = {5.0f, 7.5f, 8.75f};
    for (const float x : expected) {
        object->FrameUpdate(1.0f);
        ExpectGamePoint(object->GetPosition(), x, 0.0f);
    }
    EXPECT_NEAR(object->GetRotationAngle(), 70.0f, 1e-3f);
    EXPECT_FLOAT_EQ(object->GetAge(), 0.0f);
    EXPECT_FALSE(object->IsPendingDestruction());
}

// --- Network records.

template <typename T>
T At(const Core::MemoryFile& file, std::size_t offset) {
    // Copied byte by byte because the fields are packed and most offsets, such as 6 or 35, are not
    // aligned for their type. The offset isn't checked, so callers have to verify the buffer's
    // size first.
    T value;
    std::memcpy(&value, file.GetBuffer().GetData() + offset, sizeof value);
    return value;
}

// Gives nearly every field a value of its own, so two swapped fields show up. Both ends of a
// connection must agree on these offsets, so a change here is a change of the network format.
TEST_F(GameFixture, TheNetworkSaveLayoutIsFixed) {
    Core::Ref<GameObject> object = MakeGameObject();
    object->SetName("ab");
    object->SetPosition(1.0f, 2.0f);
    object->SetCenter(3.0f, 4.0f);
    object->SetRotationAngle(5.0f);
    object->SetScale(6.0f, 7.0f);
    object->SetVisible(false);
    object->SetLifeTime(8.0f);
    object->SetZOrder(9.0f);
    object->SetModulationColor({0.1f, 0.2f, 0.3f, 0.4f});
    object->SetScript("s.lua");
    object->SetNetObjectId(new Orvane::NetObjectID(11, 12));
    Core::MemoryFile file;
    object->NetworkSave(file);

    // name 6, points 16, angle and scale 12, visibility 1, times and z 12,
    // colour 16, two skipped words 8, identity 1 + 8, script enabled 1,
    // script name 9, clone pending 1, attached 1.
    ASSERT_EQ(file.GetBuffer().GetSize(), 92u);
    EXPECT_EQ(At<std::uint32_t>(file, 0), 2u);
    // Text is stored as a four-byte length and then its characters, with no terminator, so the
    // position starts at 4 + 2 = 6.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetBuffer().GetData() + 4), 2), "ab");
    EXPECT_FLOAT_EQ(At<float>(file, 6), 1.0f);
    EXPECT_FLOAT_EQ(At<float>(file, 18), 4.0f);
    EXPECT_FLOAT_EQ(At<float>(file, 22), 5.0f);
    EXPECT_FLOAT_EQ(At<float>(file, 30), 7.0f);
    EXPECT_EQ(At<std::uint8_t>(file, 34), 0u);
    EXPECT_FLOAT_EQ(At<float>(file, 35), 8.0f);
    EXPECT_FLOAT_EQ(At<float>(file, 43), 9.0f);
    EXPECT_FLOAT_EQ(At<float>(file, 47), 0.1f);
    EXPECT_EQ(At<std::uint32_t>(file, 63), 0u);
    EXPECT_EQ(At<std::uint32_t>(file, 67), 0u);
    EXPECT_EQ(At<std::uint8_t>(file, 71), 1u);
    EXPECT_EQ(At<std::uint32_t>(file, 72), 11u);
    EXPECT_EQ(At<std::uint32_t>(file, 76), 12u);
    EXPECT_EQ(At<std::uint8_t>(file, 80), 0u);
    EXPECT_EQ(At<std::uint32_t>(file, 81), 5u);
}

TEST_F(GameFixture, TheFirstSyncAfterANetworkLoadSnapsThenOnlyTargetsMove) {
    Core::Ref<GameObject> sender = MakeGameObject();
    sender->SetName("box");
    sender->SetPosition(10.0f, 20.0f);
    sender->SetRotationAngle(45.0f);
    sender->SetNetObjectId(new Orvane::NetObjectID(3, 4));
    Core::MemoryFile created;
    sender->NetworkSave(created);

    Core::Ref<GameObject> replica = MakeGameObject();
    // The replica gets a body only so that the load can be seen to remove it.
    ASSERT_TRUE(replica->AddPhysicalProperties(unitMass, 0));
    replica->NetworkLoad(created);
    ASSERT_FALSE(created.Failed());
    EXPECT_EQ(replica->GetName(), "box");
    // The load leaves this set, and the first sync clears it again. In between it marks that the
    // next placement is to be taken over at once.
    EXPECT_TRUE(replica->HasNetworkTarget());
    EXPECT_EQ(replica->GetPhysicsId(), 0u);
    EXPECT_EQ(replica->GetNetObjectId()->GetOwnerID(), 3u);
    EXPECT_EQ(replica->GetNetObjectId()->GetSerial(), 4u);

    sender->SetPosition(12.0f, 21.0f);
    sender->SetRotationAngle(50.0f);
    Core::MemoryFile first;
    sender->NetworkSyncSend(first);
    replica->NetworkSyncReceive(first);
    // Snapping avoids a visible slide from the loaded (10, 20) to where the sender has moved
    // since.
    ExpectGamePoint(replica->GetPosition(), 12.0f, 21.0f);
    EXPECT_FLOAT_EQ(replica->GetRotationAngle(), 50.0f);
    EXPECT_FALSE(replica->HasNetworkTarget());
    EXPECT_NEAR(replica->GetNode()->GetTransform()[12], 12.0f, 1e-4f);

    sender->SetPosition(30.0f, 30.0f);
    Core::MemoryFile second;
    sender->NetworkSyncSend(second);
    replica->NetworkSyncReceive(second);
    // With the mark cleared, the same kind of message now leaves the position alone and moves only
    // the target.
    ExpectGamePoint(replica->GetPosition(), 12.0f, 21.0f);
    ExpectGamePoint(replica->GetNetworkTargetPosition(), 30.0f, 30.0f);
}

// Cuts both kinds of record at many lengths, starting from an empty message. A record must be read
// whole before any of it is applied, or a broken message would leave an object half changed.
TEST_F(GameFixture, ANetworkRecordCutShortChangesNothing) {
    Core::Ref<GameObject> sender = MakeGameObject();
    sender->SetName("whole");
    sender->SetPosition(10.0f, 20.0f);
    sender->SetNetObjectId(new Orvane::NetObjectID(3, 4));
    Core::MemoryFile full;
    sender->NetworkSave(full);
    Core::MemoryFile sync;
    sender->NetworkSyncSend(sync);
    // These refer to the buffers inside the two files, which therefore have to stay alive and
    // unwritten during the loops.
    const auto& created = full.GetBuffer().bytes;
    const auto& update = sync.GetBuffer().bytes;
    // The bound leaves out the full length, so each record tried really is too short.
    for (std::uint32_t length = 0; length < created.size(); length += 7) {
        Core::Ref<GameObject> target = MakeGameObject();
        Core::MemoryFile cut(created.data(), length);
        target->NetworkLoad(cut);
        EXPECT_TRUE(cut.Failed()) << length;
        // At length 14 the whole name has arrived, 4 bytes of length and 5 letters, and still it
        // must not be applied.
        EXPECT_EQ(target->GetName(), "") << length;
        EXPECT_FALSE(target->HasNetworkTarget()) << length;
        EXPECT_FALSE(target->IsNetworkObject()) << length;
    }
    for (std::uint32_t length = 0; length < update.size(); length += 5) {
        Core::Ref<GameObject> target = MakeGameObject();
        Core::MemoryFile cut(update.data(), length);
        target->NetworkSyncReceive(cut);
        EXPECT_TRUE(cut.Failed()) << length;
        ExpectGamePoint(target->GetNetworkTargetPosition(), 0.0f, 0.0f);
    }
    // A name length far beyond the message is refused before any allocation.
    Core::MemoryFile huge;
    // The message claims a name of over four billion bytes but carries only four more.
    huge << std::uint32_t(0xFFFFFFF0u) << std::uint32_t(0);
    Core::Ref<GameObject> target = MakeGameObject();
    target->NetworkLoad(huge);
    EXPECT_TRUE(huge.Failed());
}

} // namespace
