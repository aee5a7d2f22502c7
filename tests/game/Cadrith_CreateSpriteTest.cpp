// The level content's sprite creator: fixture rows of every kind the levels
// have, made into a scratch level of the running game on the real
// collision and physics engines.

#include "CadrithTestSupport.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "framework/Orvane_ZelNet.h"
#include "game/Cadrith_BasicSpriteClass.h"
#include "game/Cadrith_BoxClass.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SignClass.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace CreateSpriteTest {

using LevelContent::CharacterRow;
using LevelContent::ContentFile;
using LevelContent::LayerGroup;
using LevelContent::Sheet;
using LevelContent::SpriteClass;
using LevelContent::SpriteRow;
using LevelContent::StepOrder;

// A row reaches its layer through the file it points to: LayerGroup::Hud sends it to the HUD layer
// and marks the object as a HUD object, World sends it to layer1. These constants sit at namespace
// scope because a constexpr row may hold a pointer only to an object with static storage.
constexpr ContentFile hudFile{"Cadrith_MyLevelFactory_5_0", 5, LayerGroup::Hud};
constexpr ContentFile worldFile{"Cadrith_MyLevelFactory_5_1", 5, LayerGroup::World};
constexpr ContentFile mainHudFile{"Cadrith_MyLevelFactory_7_0", 7, LayerGroup::Hud};
constexpr ContentFile endFile{"Cadrith_MyLevelFactory_9_1", 9, LayerGroup::World};

// One row of each variant.
constexpr SpriteRow plainRow{.file = &worldFile,
                             .line = __LINE__,
                             .order = 1,
                             .slot = 0,
                             .name = "arrowdown",
                             .sheet = {"ARROW.png", "ARROW"},
                             .actor = 40,
                             .position = {300.0f, -120.0f},
                             .z = 10.0f,
                             .rotation = 90.0f,
                             .centre = {16.0f, -16.0f}};
// The mass of 1 is what earns this row a rigid body; the plain row, which names no mass, ends with
// physics id 0. Gravity is left unset on purpose of the tests, which use the bar as the object
// that must hang still beside the falling boxes.
constexpr SpriteRow floatBarRow{.file = &worldFile,
                                .line = __LINE__,
                                .order = 2,
                                .slot = 1,
                                .name = "floatBar",
                                .spriteClass = SpriteClass::BasicSprite,
                                .sheet = {"FLOATBAR.png", "FLOATBAR"},
                                .actor = 52,
                                .collisionType = 1,
                                .thickness = 8.0f,
                                .updateOnIdle = true,
                                .position = {-200.0f, 100.0f},
                                .mass = 1.0f};
// Names no thickness, so it also shows the default of 4, while alsoCollidesWith opens collision
// level 2 on top of level 0. Its slot must differ from that of boxLevel5Row, since both go into
// one scratch level and are read back by slot.
constexpr SpriteRow boxLevel3Row{.file = &worldFile,
                                 .line = __LINE__,
                                 .order = 3,
                                 .slot = 2,
                                 .name = "box",
                                 .spriteClass = SpriteClass::Box,
                                 .sheet = {"BOX.png", "BOX"},
                                 .actor = 45,
                                 .collisionType = 1,
                                 .alsoCollidesWith = 2,
                                 .position = {0.0f, 300.0f},
                                 .mass = 15.0f,
                                 .gravity = true};
// Same object as boxLevel3Row with two settings swapped: thickness is given as 8 and
// alsoCollidesWith is left out. A difference between the two bodies can therefore come only from
// those settings, not from the sheet, actor or mass.
constexpr SpriteRow boxLevel5Row{.file = &worldFile,
                                 .line = __LINE__,
                                 .order = 4,
                                 .slot = 3,
                                 .name = "box",
                                 .spriteClass = SpriteClass::Box,
                                 .sheet = {"BOX.png", "BOX"},
                                 .actor = 45,
                                 .collisionType = 1,
                                 .thickness = 8.0f,
                                 .position = {400.0f, 300.0f},
                                 .mass = 15.0f,
                                 .gravity = true};
// A pause-menu button: three frames on a 2 x 2 sheet, stopped.
constexpr SpriteRow hudButtonRow{.file = &hudFile,
                                 .line = __LINE__,
                                 .order = 1,
                                 .slot = 4,
                                 .name = "resume",
                                 .spriteClass = SpriteClass::Button,
                                 .sheet = {"RESUME.png", 2, 2, {1.0f, 1.0f, 1.0f}, "RESUME"},
                                 .actor = 27,
                                 .position = {0.0f, 116.0f},
                                 .scale = {1.01f, 1.0f},
                                 .z = 5.0f,
                                 .play = false,
                                 .loop = false};
// Hidden from the start, and made in the main-level step order although it is a HUD row. Without a
// mass it asks for no rigid body, and its centre has the opposite signs to the plain row's, so a
// swapped or dropped sign would show.
constexpr SpriteRow hudCursorRow{.file = &mainHudFile,
                                 .line = __LINE__,
                                 .order = 2,
                                 .slot = 5,
                                 .name = "mouse_gui",
                                 .spriteClass = SpriteClass::MouseGUI,
                                 .sheet = {"base.png", "base"},
                                 .actor = 21,
                                 .z = 10.0f,
                                 .visible = false,
                                 .centre = {-16.0f, 16.0f},
                                 .steps = StepOrder::MainLevel};

// The first two sheets of the player's set, in the set's own order, so index 0 is STAND and index
// 1 is WALK. The row's animation index counts within this shorter array.
constexpr std::array<Sheet, 2> endFigureSheets{LevelContent::CharacterSet[0],
                                               LevelContent::CharacterSet[1]};
// Gives several sheets through sheets instead of the single sheet of the rows above, and starts on
// index 1, the walk. It names no spriteClass, which leaves it a plain Orvane::Sprite even though
// it wears the player's pictures.
constexpr SpriteRow endFigureRow{.file = &endFile,
                                 .line = __LINE__,
                                 .order = 4,
                                 .slot = 6,
                                 .name = "character",
                                 .sheets = endFigureSheets,
                                 .actor = 63,
                                 .collisionType = 1,
                                 .thickness = 8.0f,
                                 .updateOnIdle = true,
                                 .alsoCollidesWith = 5,
                                 .position = {-500.0f, -145.0f},
                                 .z = 0.51f,
                                 .animation = 1,
                                 .mass = 1.0f,
                                 .steps = StepOrder::MainLevel};

// The level-8 player: flipped, further back, the extra can-collide level.
// The same bar in a main level's file: its physics starts by clearing the
// centre the row set.
constexpr ContentFile level7File{"Cadrith_MyLevelFactory_7_1", 7, LayerGroup::World};
// Names no steps and so takes the default order, Tutorial. Position (40, 40) and centre (16, 16)
// differ, so a test can tell whether a result was taken from the one, the other or their sum.
constexpr SpriteRow centredBarRow{.file = &worldFile,
                                  .line = __LINE__,
                                  .slot = 8,
                                  .name = "colli1",
                                  .spriteClass = SpriteClass::BasicSprite,
                                  .sheet = {"COLLI1.png", "COLLI1"},
                                  .actor = 53,
                                  .position = {40.0f, 40.0f},
                                  .centre = {16.0f, 16.0f},
                                  .mass = 1.0f};
// Copied from centredBarRow so that the two cannot drift apart: only the file, the slot and the
// step order change. The lambda is called on the spot because a constexpr object cannot be altered
// after it is initialised.
constexpr SpriteRow mainCentredBarRow = [] {
    SpriteRow row = centredBarRow;
    row.file = &level7File;
    row.slot = 9;
    // The copy still carries the tutorial order at this point, and changing file does not update
    // it. The order has to be worked out again from the new file, here one of level 7.
    row.steps = LevelContent::StepOrderOf(&level7File);
    return row;
}();
// Checked while compiling, because the centre test below means nothing unless these two rows
// really differ in step order. A changed default or a changed StepOrderOf stops the build here
// instead of confusing that test.
static_assert(centredBarRow.steps == StepOrder::Tutorial);
static_assert(mainCentredBarRow.steps == StepOrder::MainLevel);
static_assert(endFigureRow.steps == StepOrder::MainLevel);

// Starts from the same helper that makes player rows and then overrides what sets this player
// apart. The step order is written by hand because the row borrows worldFile, a level 5 file, and
// level 5 rows use the tutorial order.
constexpr SpriteRow level8CharacterRow = [] {
    SpriteRow row = CharacterRow(&worldFile, __LINE__, 40, 7, {-4300.0f, 1700.0f});
    row.flipHorizontal = true;
    row.z = 0.51f;
    row.alsoCollidesWith = 5;
    row.steps = StepOrder::MainLevel;
    return row;
}();

// Drives the real MyLevelFactory's CreateSprite, but into a level built by the test instead of one
// of the factory's own. Tests put their rows in with StartWith, then read the results back through
// Slot, Body and RigidBody, which depend on the level having been built.
class CreateSpriteTest : public CadrithTest::GameFixture {
protected:
    // Reset runs before and after each test because the slots are not fixture state: the static
    // Slot method reads levelObjectPointers, so that array is shared by the tests of one process.
    CreateSpriteTest() : content(new MyLevelFactory()) { content->Reset(); }
    ~CreateSpriteTest() override { content->Reset(); }

    // A scratch level of the game fixture whose HUD layer and layer1 stand
    // in for the factory's: each row goes to the layer its file names, made
    // after the actors as in every build.
    void Fill(CadrithTest::LevelBuilder& level, const std::vector<const SpriteRow*>& rows) {
        // Has to come before the rows, which name their collision actor by index, such as 40 for
        // the plain row.
        content->LoadCollisionActors();
        // CreateSprite places objects through these two members, so they must be set before the
        // first row is made. They are plain pointers into the scratch level and do not keep its
        // layers alive.
        content->hudLayer = &level.Hud();
        content->layer1 = &level.Layer1();
        // The check does not stop the loop, so one failed row is reported by name and the rest are
        // still made. Later tests on that row's slot then fail on their own assertions.
        for (const SpriteRow* row : rows)
            EXPECT_NE(content->CreateSprite(*row), nullptr) << row->name;
    }
    // The list is copied into the callback because the level may be built after this parameter is
    // gone. Only the pointers are copied, though: the rows themselves must stay alive until the
    // build, as namespace constants or locals of the test do.
    void StartWith(std::vector<const SpriteRow*> rows) {
        AddLevel("scratch", [this, rows](CadrithTest::LevelBuilder& level) { Fill(level, rows); });
        Start();
    }

    // Gives null both for an empty slot and for an object that is not a sprite, so tests assert on
    // it before going further. A later object made in the same slot would be returned in its
    // place, hence the distinct slot numbers of the rows.
    static Orvane::Sprite* Slot(const SpriteRow& row) {
        return dynamic_cast<Orvane::Sprite*>(levelObjectPointers[row.slot]);
    }
    // Follows Slot without a null check, so the row's object must exist. The result itself may be
    // null, as it is for objects made on a network client.
    Collision2D::DynamicObject* Body(const SpriteRow& row) const {
        return Slot(row)->GetDynamicObject();
    }
    // Physics id 0 stands for no rigid body and is turned into null before the engine is asked.
    // Like Body, it needs the row's object to exist.
    Physics2D::RigidBody* RigidBody(const SpriteRow& row) const {
        const std::uint32_t id = Slot(row)->GetPhysicsId();
        return id == 0 ? nullptr : game->GetPhysicsEngine()->GetRigidBody(id);
    }
    // Every object in the level's layers, as the layers hold them.
    bool InLayer(const Orvane::Layer& layer, const Orvane::GameObject* object) const {
        // The layer fills a list of its objects and the search compares addresses, so a second
        // object with the same name is not mistaken for the one asked about. An object the layer
        // has not yet taken in is not found, so a frame must run first.
        Core::Vector<Orvane::GameObject*> objects;
        layer.GetGameObjects(objects);
        for (const Orvane::GameObject* held : objects) {
            if (held == object)
                return true;
        }
        return false;
    }

    Core::Ref<MyLevelFactory> content;
};

// The forces on a rigid body, and its gravity force if it has one.
std::uint32_t ForceCount(Physics2D::RigidBody* body) {
    // The slot count can be larger than the number of forces, since a slot may be empty. With
    // three slots of which the middle one is null, the loop adds 1, 0 and 1 and returns 2.
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < body->GetForces().GetSlotCount(); ++i)
        count += body->GetForces().GetForce(i) != nullptr ? 1u : 0u;
    return count;
}
const Physics2D::GravityForce* Gravity(Physics2D::RigidBody* body) {
    // Returns the first gravity force found. An empty slot needs no test of its own, because
    // dynamic_cast of a null pointer is null and the loop moves on.
    for (std::uint32_t i = 0; i < body->GetForces().GetSlotCount(); ++i) {
        if (auto* gravity = dynamic_cast<Physics2D::GravityForce*>(body->GetForces().GetForce(i)))
            return gravity;
    }
    return nullptr;
}

// Compares each axis by itself within a thousandth, leaving room for the rounding of turned and
// summed coordinates. The label tells apart several points checked in one test.
void ExpectNear(Math::Point2D actual, Math::Point2D expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// --- The variants

TEST_F(CreateSpriteTest, APlainRowHasItsSettingsAndABodyAtItsPoseAndCentreWithoutARigidBody) {
    // The row leaves many settings out, so much of what follows checks defaults: full opacity,
    // visible, collision type 0, thickness 4 and collision level 0 only. A changed default in
    // SpriteRow shows up here first.
    StartWith({&plainRow});
    Orvane::Sprite* sprite = Slot(plainRow);
    ASSERT_NE(sprite, nullptr);
    EXPECT_STREQ(sprite->GetClassName(), "Orvane::Sprite");
    EXPECT_EQ(sprite->GetName(), Core::String("arrowdown"));
    EXPECT_EQ(sprite->GetCollisionActorIndex(), 40);
    ExpectNear(sprite->GetPosition(), {300.0f, -120.0f}, "position");
    EXPECT_FLOAT_EQ(sprite->GetRotationAngle(), 90.0f);
    ExpectNear(sprite->GetCenter(), {16.0f, -16.0f}, "centre");
    EXPECT_FLOAT_EQ(sprite->GetZOrder(), 10.0f);
    EXPECT_FLOAT_EQ(sprite->GetOpacity(), 1.0f);
    EXPECT_TRUE(sprite->GetVisible());
    EXPECT_FALSE(sprite->IsHUDObject());
    EXPECT_EQ(sprite->GetAnimationsCount(), 1u);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_EQ(sprite->GetDrawable()->GetAnimation(0)->GetName(), Core::String("ARROW"));
    EXPECT_EQ(sprite->GetLayer(), CurrentLevel()->FindLayer("layer1"));

    Collision2D::DynamicObject* body = Body(plainRow);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetCollisionType(), 0u);
    EXPECT_FLOAT_EQ(body->GetCollisionThickness(), 4.0f);
    EXPECT_TRUE(body->GetBoundingRectangleCheckingTileMap());
    EXPECT_EQ(body->GetZCollision(), 0u);
    EXPECT_TRUE(body->GetCanCollid(0));
    EXPECT_FALSE(body->GetCanCollid(2));
    EXPECT_FALSE(body->GetUpdateOnIdle());
    // The centre is the body's pivot: it stays where the object stands and
    // the body is turned 90 degrees about it, at the old pose as at the
    // new one (the layer restarted the sweep there). The body keeps its
    // position less the centre and turns about its own origin.
    const Math::Point2D centre = sprite->GetCenter();
    // Takes the centre off before asking the body and adds it back afterwards. For the pivot (16,
    // -16) the body is asked for its origin, which lies at (284, -104), and adding the centre
    // gives (300, -120), the row's position.
    auto world = [&](float t, Math::Point2D local) {
        const Math::Point2D p = body->InterpolatePoint(t, {local.x - centre.x, local.y - centre.y});
        return Math::Point2D(p.x + centre.x, p.y + centre.y);
    };
    // The second point lies one unit to the right of the pivot, and a quarter turn carries that
    // unit upwards, from -120 to -119. Without the turn it would land at (301, -120), and with a
    // turn the other way at (300, -121), so both mistakes would be caught.
    for (float t : {0.0f, 1.0f}) {
        ExpectNear(world(t, {16.0f, -16.0f}), {300.0f, -120.0f}, "pivot");
        ExpectNear(world(t, {17.0f, -16.0f}), {300.0f, -119.0f}, "turned");
    }
    EXPECT_EQ(sprite->GetPhysicsId(), 0u);
}

// Covers a mass without gravity: the row must give a rigid body that stands at the sprite's
// position and stays there.
TEST_F(CreateSpriteTest, TheFloatingBarGetsAnIdleShapeBodyAndARigidBodyWithoutGravity) {
    StartWith({&floatBarRow});
    auto* bar = dynamic_cast<BasicSpriteClass*>(Slot(floatBarRow));
    ASSERT_NE(bar, nullptr);
    Collision2D::DynamicObject* body = Body(floatBarRow);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetCollisionType(), 1u);
    EXPECT_FLOAT_EQ(body->GetCollisionThickness(), 8.0f);
    EXPECT_TRUE(body->GetUpdateOnIdle());

    Physics2D::RigidBody* rigid = RigidBody(floatBarRow);
    ASSERT_NE(rigid, nullptr);
    ExpectNear(rigid->GetPosition(), {-200.0f, 100.0f}, "rigid body");
    Physics2D::MassProperties mass;
    ASSERT_TRUE(bar->GetMassProperties(mass));
    EXPECT_FLOAT_EQ(mass.GetMass(), 1.0f);
    // Thirty frames give a stray gravity force time to act. The speed is checked as well as the
    // position, because a body that has just begun to move could still pass the position
    // tolerance.
    Frames(30);
    Math::Vector2D velocity;
    ASSERT_TRUE(bar->GetVelocity(velocity));
    EXPECT_FLOAT_EQ(velocity.y, 0.0f);
    ExpectNear(bar->GetPosition(), {-200.0f, 100.0f}, "no gravity");
}

// The bar shares the level with the boxes as a control. If it moved too, the fall would come from
// the level or the engine and not from the gravity flag of the rows.
TEST_F(CreateSpriteTest, OnlyTheBoxesFallAndTheTutorialTwoBoxAlsoCollidesAtLevelTwo) {
    StartWith({&floatBarRow, &boxLevel3Row, &boxLevel5Row});
    for (const SpriteRow* row : {&boxLevel3Row, &boxLevel5Row}) {
        ASSERT_NE(dynamic_cast<BoxClass*>(Slot(*row)), nullptr);
        Physics2D::MassProperties mass;
        ASSERT_TRUE(Slot(*row)->GetMassProperties(mass));
        EXPECT_FLOAT_EQ(mass.GetMass(), 15.0f);
        // Exactly one force, so that gravity added twice is caught too: the lookup below stops at
        // the first gravity force and would not notice a second.
        EXPECT_EQ(ForceCount(RigidBody(*row)), 1u) << row->line;
        const Physics2D::GravityForce* gravity = Gravity(RigidBody(*row));
        ASSERT_NE(gravity, nullptr);
        EXPECT_FLOAT_EQ(gravity->GetDirection().x, 0.0f);
        EXPECT_FLOAT_EQ(gravity->GetDirection().y, -1.0f);
        EXPECT_FLOAT_EQ(gravity->GetMagnitude(), 9.8f);
    }
    EXPECT_TRUE(Body(boxLevel3Row)->GetCanCollid(2));
    EXPECT_FALSE(Body(boxLevel5Row)->GetCanCollid(2));
    EXPECT_FLOAT_EQ(Body(boxLevel3Row)->GetCollisionThickness(), 4.0f);
    EXPECT_FLOAT_EQ(Body(boxLevel5Row)->GetCollisionThickness(), 8.0f);
    EXPECT_EQ(ForceCount(RigidBody(floatBarRow)), 0u);

    Frames(30);
    // Both boxes start at y 300 and gravity points along -y, so falling means a smaller y. The
    // distance is left open, which keeps the test free of the engine's step size.
    EXPECT_LT(Slot(boxLevel3Row)->GetPosition().y, 300.0f);
    EXPECT_LT(Slot(boxLevel5Row)->GetPosition().y, 300.0f);
    EXPECT_FLOAT_EQ(Slot(floatBarRow)->GetPosition().y, 100.0f);
}

// Three rows of three different files go into one level, so the mark and the layer must come from
// each row's own file and not from the level being built.
TEST_F(CreateSpriteTest, TheHudMarkGoesOnlyToTheObjectsOfAHudFile) {
    StartWith({&hudButtonRow, &hudCursorRow, &plainRow});
    auto* button = dynamic_cast<ButtonClass*>(Slot(hudButtonRow));
    auto* cursor = dynamic_cast<MouseGUI*>(Slot(hudCursorRow));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(button->IsHUDObject());
    EXPECT_TRUE(cursor->IsHUDObject());
    EXPECT_FALSE(Slot(plainRow)->IsHUDObject());
    Frame(); // the layers take their objects in
    // Layer 0 of the scratch level is its HUD layer, while layer1 is found by name. Testing the
    // plain sprite against both shows that it is in the right layer and absent from the other.
    Orvane::Layer& hud = *CurrentLevel()->GetLayer(0);
    EXPECT_TRUE(InLayer(hud, button));
    EXPECT_TRUE(InLayer(hud, cursor));
    EXPECT_FALSE(InLayer(hud, Slot(plainRow)));
    EXPECT_TRUE(InLayer(*CurrentLevel()->FindLayer("layer1"), Slot(plainRow)));
    // A HUD object has no physics, a hidden one is complete all the same.
    EXPECT_EQ(button->GetPhysicsId(), 0u);
    EXPECT_FALSE(cursor->GetVisible());
    EXPECT_NE(cursor->GetDynamicObject(), nullptr);
    ExpectNear(cursor->GetCenter(), {-16.0f, 16.0f}, "cursor centre");
}

// The sheet has 2 x 2 = 4 cells but three delays, so three frames are cut and the last cell is
// unused. The order is first row left, first row right, then second row left.
TEST_F(CreateSpriteTest, AStoppedButtonStaysOnItsFirstOfThreeFramesCutRowByRow) {
    StartWith({&hudButtonRow});
    Orvane::Sprite* button = Slot(hudButtonRow);
    ASSERT_EQ(button->GetFramesCount(0), 3u);
    const auto& frames = button->GetDrawable()->GetAnimation(0)->GetFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].column, 0u);
    EXPECT_EQ(frames[1].column, 1u);
    EXPECT_EQ(frames[1].row, frames[0].row);
    EXPECT_EQ(frames[2].column, 0u);
    // Only a different row is asked for, not a certain number, so the test does not depend on
    // whether the rows are counted from the top or the bottom.
    EXPECT_NE(frames[2].row, frames[0].row);
    EXPECT_FLOAT_EQ(button->GetScaleX(), 1.01f);
    // Time must pass for this to mean anything: on a freshly made button a running animation would
    // also still be on frame 0.
    Frames(120);
    EXPECT_EQ(button->GetCurrentFrameIndex(), 0u);
}

// --- The network rule

// A network game of one side, without sockets: the game asks its network
// engine only whether it is a network game and whether it serves.
class RoleZelNet : public Orvane::ZelNet {
public:
    // The role is fixed for the object's life. Both kinds report a network game, so a client and a
    // server differ in IsServer alone.
    explicit RoleZelNet(bool serving) : serving(serving) {}
    bool IsNetworkGame() const override { return true; }
    bool IsServer() const override { return serving; }
    static Orvane::ZelNet* CreateClient() { return new RoleZelNet(false); }
    static Orvane::ZelNet* CreateServer() { return new RoleZelNet(true); }

private:
    bool serving;
};

// The next game's network engine for the scope.
class NetworkRole {
public:
    // Must be in place before Create, and must be a named local: a temporary would end with its
    // statement and take the creator away again before the game is made.
    explicit NetworkRole(Orvane::ZelNet::Creator creator) { Orvane::ZelNet::SetCreator(creator); }
    // Puts back null and not the creator that was set before, so scopes must not be nested: the
    // end of an inner one would also clear the outer one's creator.
    ~NetworkRole() { Orvane::ZelNet::SetCreator(nullptr); }
};

// Besides the missing bodies, the test checks that name, actor, pose, HUD mark and layer are still
// set, so the client skips the physics without leaving the rest of the creation early.
TEST_F(CreateSpriteTest, ANetworkClientMakesTheSameObjectsWithoutBodiesOrRigidBodies) {
    const NetworkRole role(&RoleZelNet::CreateClient);
    // Called by itself instead of through StartWith, so the role can be asserted before a row is
    // made. With the wrong role the later checks would blame CreateSprite.
    Create();
    ASSERT_TRUE(game->GetNetworkEngine()->IsNetworkGame());
    ASSERT_FALSE(game->GetNetworkEngine()->IsServer());
    AddLevel("scratch", [this](CadrithTest::LevelBuilder& level) {
        Fill(level, {&plainRow, &boxLevel3Row, &hudButtonRow});
    });
    Frame();
    Frame();
    // The three rows cover a body alone, a body with a rigid body and a HUD object. The plain and
    // HUD rows have physics id 0 in a local game too, so the box is the one that proves rigid
    // bodies are left out.
    for (const SpriteRow* row : {&plainRow, &boxLevel3Row, &hudButtonRow}) {
        Orvane::Sprite* sprite = Slot(*row);
        ASSERT_NE(sprite, nullptr) << row->name;
        EXPECT_EQ(sprite->GetDynamicObject(), nullptr) << row->name;
        EXPECT_EQ(sprite->GetPhysicsId(), 0u) << row->name;
        EXPECT_EQ(sprite->GetCollisionActorIndex(), row->actor) << row->name;
        EXPECT_EQ(sprite->GetName(), Core::String(row->name));
        ExpectNear(sprite->GetPosition(), {row->position.x, row->position.y}, row->name);
        EXPECT_EQ(sprite->IsHUDObject(), row->IsHud()) << row->name;
        EXPECT_NE(sprite->GetLayer(), nullptr) << row->name;
    }
    EXPECT_FLOAT_EQ(Slot(plainRow)->GetRotationAngle(), 90.0f);
}

// Counterpart of the client test: being in a network game is not enough to drop the physics, the
// side must also not be serving. The box is used because it should have both a body and a rigid
// body.
TEST_F(CreateSpriteTest, TheServerOfANetworkGameMakesTheBodies) {
    const NetworkRole role(&RoleZelNet::CreateServer);
    Create();
    ASSERT_TRUE(game->GetNetworkEngine()->IsServer());
    AddLevel("scratch", [this](CadrithTest::LevelBuilder& level) { Fill(level, {&boxLevel3Row}); });
    Frame();
    Frame();
    EXPECT_NE(Slot(boxLevel3Row)->GetDynamicObject(), nullptr);
    EXPECT_NE(Slot(boxLevel3Row)->GetPhysicsId(), 0u);
}

// --- The player and the end figure

TEST_F(CreateSpriteTest, TheCharacterHasTheSixAnimationsInOrderAndATorqueNeverTurnsIt) {
    // Copies the real level 5 row instead of writing one by hand, so the test follows the shipped
    // table. The copy lives to the end of the test, which keeps the pointer given to StartWith
    // valid.
    SpriteRow tutorial;
    for (const SpriteRow& row : LevelContent::SpriteRows(5, LayerGroup::World).rows) {
        if (row.spriteClass == SpriteClass::Character)
            tutorial = row;
    }
    StartWith({&tutorial});
    auto* character = dynamic_cast<CharacterClass*>(Slot(tutorial));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetName(), Core::String("character"));
    ASSERT_EQ(character->GetAnimationsCount(), 6u);
    // The order matters as much as the names, because animations are chosen by index: 2 must be
    // PUSH, as the switch further down confirms.
    const std::array<const char*, 6> names{"STAND", "WALK", "PUSH", "PULL", "JUMP", "CLIMB"};
    const std::array<std::uint32_t, 6> frames{2, 4, 4, 4, 2, 2};
    for (std::uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(character->GetDrawable()->GetAnimation(i)->GetName(), Core::String(names[i]));
        EXPECT_EQ(character->GetFramesCount(static_cast<std::int32_t>(i)), frames[i]) << names[i];
    }
    // The two jump frames have very different delays, 0.1 and 3, so this also shows that delays
    // are kept per frame and not one for the whole animation.
    EXPECT_FLOAT_EQ(character->GetFrameDelay(4, 0), 0.1f);
    EXPECT_FLOAT_EQ(character->GetFrameDelay(4, 1), 3.0f);
    character->SetCurrentAnimationIndex(2, true);
    EXPECT_EQ(character->GetDrawable()->GetCurrentAnimation()->GetName(), Core::String("PUSH"));
    character->SetCurrentAnimationIndex(0, true);

    EXPECT_EQ(character->GetCollisionActorIndex(), 38);
    EXPECT_FLOAT_EQ(character->GetZOrder(), 0.3f);
    ExpectNear(character->GetPosition(), {204.0f, 417.0f}, "start");
    // Starts away from zero so that the zeros checked below must have been written by GetVelocity
    // and are not just what the variable held before.
    Math::Vector2D velocity{1.0f, 1.0f};
    ASSERT_TRUE(character->GetVelocity(velocity));
    EXPECT_FLOAT_EQ(velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(character->GetAngularVelocity(), 0.0f);
    Collision2D::DynamicObject* body = Body(tutorial);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetCollisionType(), 1u);
    EXPECT_FLOAT_EQ(body->GetCollisionThickness(), 8.0f);
    EXPECT_TRUE(body->GetUpdateOnIdle());
    EXPECT_EQ(ForceCount(RigidBody(tutorial)), 0u);

    // The body had no forces until now, so this torque acts alone. Its acceptance is asserted,
    // since a refused force would leave the angle at 0 as well and the test would pass for the
    // wrong reason.
    ASSERT_TRUE(character->AddForce(Core::Ref<Physics2D::Force>(
        new Physics2D::ConstantForce({500.0f, 0.0f}, 0.0f, Physics2D::ConstantForce::PureTorque))));
    Frames(30);
    EXPECT_FLOAT_EQ(character->GetRotationAngle(), 0.0f);
    EXPECT_FLOAT_EQ(character->GetAngularVelocity(), 0.0f);
}

// Collision level 0 is checked beside level 5 because alsoCollidesWith must add a level to the
// default one, not replace it.
TEST_F(CreateSpriteTest, TheEndFigureWalksWithTwoAnimationsAndCollidesAtLevelsZeroAndFive) {
    StartWith({&endFigureRow});
    Orvane::Sprite* figure = Slot(endFigureRow);
    ASSERT_NE(figure, nullptr);
    EXPECT_STREQ(figure->GetClassName(), "Orvane::Sprite");
    EXPECT_EQ(figure->GetAnimationsCount(), 2u);
    // The index and the name are both checked: index 1 alone would still hold if the two sheets
    // had been loaded in the wrong order.
    EXPECT_EQ(figure->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(figure->GetDrawable()->GetCurrentAnimation()->GetName(), Core::String("WALK"));
    EXPECT_TRUE(Body(endFigureRow)->GetCanCollid(0));
    EXPECT_TRUE(Body(endFigureRow)->GetCanCollid(5));
    ASSERT_NE(RigidBody(endFigureRow), nullptr);
    EXPECT_EQ(ForceCount(RigidBody(endFigureRow)), 0u);
    EXPECT_FLOAT_EQ(figure->GetZOrder(), 0.51f);
}

TEST_F(CreateSpriteTest, TheLevelEightPlayerIsFlippedFurtherBackAndCollidesAtLevelFive) {
    StartWith({&level8CharacterRow});
    Orvane::Sprite* character = Slot(level8CharacterRow);
    ASSERT_NE(dynamic_cast<CharacterClass*>(character), nullptr);
    EXPECT_TRUE(character->GetFlipHorizontal());
    EXPECT_FALSE(character->GetFlipVertical());
    EXPECT_FLOAT_EQ(character->GetZOrder(), 0.51f);
    EXPECT_TRUE(Body(level8CharacterRow)->GetCanCollid(5));
    // Far from the origin the tolerance gets tight: near 4300 neighbouring floats lie about 0.0005
    // apart, so a thousandth allows roughly two steps of rounding.
    ExpectNear(RigidBody(level8CharacterRow)->GetPosition(), {-4300.0f, 1700.0f}, "rigid body");
}

TEST_F(CreateSpriteTest, AMainLevelPhysicsObjectEndsWithItsCentreClearedATutorialOneKeepsIt) {
    // Both bars stand at the same place in one level and differ only in file, slot and step order,
    // so the cleared centre can come only from the main-level order.
    StartWith({&centredBarRow, &mainCentredBarRow});
    ExpectNear(Slot(centredBarRow)->GetCenter(), {16.0f, 16.0f}, "tutorial centre");
    ExpectNear(Slot(mainCentredBarRow)->GetCenter(), {0.0f, 0.0f}, "main-level centre");
    for (const SpriteRow* row : {&centredBarRow, &mainCentredBarRow}) {
        // The body's own centre of mass is its origin: the world one is the
        // object's position.
        Math::Point2D centreOfMass;
        // The centre must not leak into the mass: with (16, 16) added or taken off, the result
        // would be (56, 56) or (24, 24) instead of (40, 40). Both rows have to agree, whether
        // their centre was kept or cleared.
        ASSERT_TRUE(Slot(*row)->GetCenterOfMass(centreOfMass));
        ExpectNear(centreOfMass, {40.0f, 40.0f}, "centre of mass");
    }
}

TEST_F(CreateSpriteTest, EveryClassOfTheRowsIsMadeWithItsOwnClass) {
    struct Case {
        SpriteClass spriteClass;
        const char* className;
    };
    // Pairs each sprite class with the name its object must report. The list and its size are kept
    // by hand, so a new SpriteClass value is not tested until it is added here.
    const std::array<Case, 10> cases{{
        {SpriteClass::Sprite, "Orvane::Sprite"},
        {SpriteClass::BasicSprite, "BasicSpriteClass"},
        {SpriteClass::Box, "BoxClass"},
        {SpriteClass::Button, "ButtonClass"},
        {SpriteClass::Character, "CharacterClass"},
        {SpriteClass::Fade, "FadeClass"},
        {SpriteClass::MouseGUI, "MouseGUI"},
        {SpriteClass::MouseSprite, "MouseSprite"},
        {SpriteClass::SelectionBox, "SelectionBox"},
        {SpriteClass::Sign, "SignClass"},
    }};
    std::vector<SpriteRow> rows;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Starting from the plain row leaves class, slot and name as the only differences. The
        // slot equals the index in cases, which lets the last loop find each object without its
        // row.
        SpriteRow row = plainRow;
        row.slot = static_cast<std::int16_t>(i);
        row.spriteClass = cases[i].spriteClass;
        row.name = cases[i].className;
        rows.push_back(row);
    }
    // Pointers are taken in a second loop, once rows has its final size. Taken during the first,
    // they could be left dangling when push_back moves the elements to a larger block.
    std::vector<const SpriteRow*> pointers;
    for (const SpriteRow& row : rows)
        pointers.push_back(&row);
    StartWith(pointers);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_NE(levelObjectPointers[i], nullptr) << cases[i].className;
        EXPECT_STREQ(levelObjectPointers[i]->GetClassName(), cases[i].className);
    }
}

// --- The tutorial levels, built by the game's own factory

class TutorialPlayerTest : public CadrithTest::GameFixture {
protected:
    // The game on the real factory, starting at level.
    void StartAt(std::int32_t level) {
        Create(levels.Get(), static_cast<std::uint32_t>(level));
        Frame();
        Frame();
    }
    Core::Ref<MyLevelFactory> levels{new MyLevelFactory()};
};

// Walks one game through the four levels instead of starting a new one for each, so it also shows
// what happens to the slots when a level is left. Slots and starts repeat those of the table test
// below and must change together with them.
TEST_F(TutorialPlayerTest, EachTutorialBuildPutsThePlayerOnItsStartInItsSlotAndLayer1) {
    struct Case {
        std::int32_t level;
        std::int32_t slot;
        Math::Point2D start;
    };
    const std::array<Case, 4> cases{{
        {LevelIndex::Tutorial1, 57, {176.0f, 193.0f}},
        {LevelIndex::Tutorial2, 107, {77.0f, 129.0f}},
        {LevelIndex::Tutorial3, 148, {136.0f, 769.0f}},
        {LevelIndex::Tutorial4, 188, {204.0f, 417.0f}},
    }};
    StartAt(cases[0].level);
    for (const Case& c : cases) {
        // The game was started on the first level, so only the later ones need a move. Two frames
        // follow the move, as in StartAt, before the new level is read.
        if (c.level != cases[0].level) {
            game->GoToLevel(c.level);
            Frame();
            Frame();
        }
        ASSERT_EQ(game->GetCurrentLevelIndex(), c.level);
        auto* character = dynamic_cast<CharacterClass*>(levelObjectPointers[c.slot]);
        ASSERT_NE(character, nullptr) << c.level;
        // The lookup by name and the slot must lead to the same object, so a second character left
        // in the level under that name would be noticed if it were found first.
        EXPECT_EQ(FindCharacterByName("character"), character) << c.level;
        EXPECT_EQ(character->GetLayer(), CurrentLevel()->FindLayer("layer1")) << c.level;
        // On its start, give or take the one update of its own gravity.
        EXPECT_NEAR(character->GetPosition().x, c.start.x, 0.05f) << c.level;
        EXPECT_NEAR(character->GetPosition().y, c.start.y, 0.05f) << c.level;
        EXPECT_EQ(character->GetCurrentAnimationIndex(), 0u);
        EXPECT_NE(character->GetDynamicObject(), nullptr);
        EXPECT_NE(character->GetPhysicsId(), 0u);
        // The other three slots must be empty: after the move to Tutorial2, for example, slot 57
        // may no longer point to the player of Tutorial1. A pointer left there would refer to an
        // object of a level already left.
        for (std::int32_t other : {57, 107, 148, 188}) {
            if (other != c.slot) {
                EXPECT_EQ(levelObjectPointers[other], nullptr) << c.level << " slot " << other;
            }
        }
    }
}

// --- The tables

TEST(SpriteRowsTest, TheFourTutorialPlayersStandOnTheirStartsInTheirSlots) {
    // Needs no game: it reads the rows straight from the tables, so a failure here points to the
    // data, while a failure in the build test alone points to how the rows are made into objects.
    struct Case {
        int level;
        int order;
        int slot;
        float x;
        float y;
    };
    const std::array<Case, 4> cases{{
        {2, 9, 57, 176.0f, 193.0f},
        {3, 14, 107, 77.0f, 129.0f},
        {4, 20, 148, 136.0f, 769.0f},
        {5, 30, 188, 204.0f, 417.0f},
    }};
    for (const Case& c : cases) {
        const LevelContent::SpriteTable table =
            LevelContent::SpriteRows(c.level, LayerGroup::World);
        ASSERT_NE(table.file, nullptr) << c.level;
        EXPECT_EQ(table.file->level, c.level);
        EXPECT_FALSE(table.file->IsHud());
        const SpriteRow* character = nullptr;
        // Keeps the address of the matching row, which is used only while table is in scope. Had a
        // level two character rows, the last would win, and its slot and order would be the ones
        // compared.
        for (const SpriteRow& row : table.rows) {
            if (row.spriteClass == SpriteClass::Character)
                character = &row;
        }
        ASSERT_NE(character, nullptr) << c.level;
        EXPECT_EQ(character->file, table.file);
        EXPECT_GT(character->line, 0);
        EXPECT_EQ(character->order, c.order);
        EXPECT_EQ(character->slot, c.slot);
        EXPECT_FLOAT_EQ(character->position.x, c.x);
        EXPECT_FLOAT_EQ(character->position.y, c.y);
        EXPECT_STREQ(character->name, "character");
        EXPECT_EQ(character->actor, 38);
        EXPECT_EQ(character->Animations().size(), 6u);
        EXPECT_FLOAT_EQ(character->z, 0.3f);
        EXPECT_FLOAT_EQ(character->mass, 1.0f);
        EXPECT_FALSE(character->gravity);
        EXPECT_EQ(character->steps, StepOrder::Tutorial);
    }
    // The splash screen's HUD layer holds no sprite.
    EXPECT_EQ(LevelContent::SpriteRows(0, LayerGroup::Hud).file, nullptr);
    // Asking for a level and group without sprites gives an empty table instead of failing, so a
    // caller can loop over rows without checking file first.
    EXPECT_TRUE(LevelContent::SpriteRows(11, LayerGroup::World).rows.empty());
}

TEST(SpriteRowsTest, ASheetKeepsAsManyFramesAsDelaysAndTheFileNameOfItsRow) {
    // The short form takes no grid or delays and stands for one frame with a delay of 1. Being
    // constexpr, its values are checked while compiling.
    constexpr Sheet oneFrame{"START.png", "START"};
    static_assert(oneFrame.frameCount == 1 && oneFrame.delays[0] == 1.0f);
    // The 3 x 2 grid has six cells but five delays are given, so the frame count comes from the
    // delays. The last delay, 1.5, differs from the others to show that it is kept in its place.
    constexpr Sheet popUp{"season.png", 3, 2, {1, 1, 1, 1, 1.5f}, "season"};
    static_assert(popUp.Delays().size() == 5 && popUp.delays[4] == 1.5f);
    EXPECT_STREQ(plainRow.file->name, "Cadrith_MyLevelFactory_5_1");
    EXPECT_EQ(plainRow.Animations().size(), 1u);
    EXPECT_STREQ(plainRow.Animations()[0].file, "ARROW.png");
}

} // namespace CreateSpriteTest
