// The player character on a fixture level with the game's collision and
// physics engines, one update of 1/60 s per frame.

#include "CharacterScenes.h"
#include "support/Records.h"

#include "core/Core_File.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_FadeClass.h"
#include "sound/game/Orvane_JukeBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace CharacterTest {

class CharacterClassTest : public CadrithTest::GameFixture {
protected:
    // The level "play" (index 0) with the floor from FloorLeft to
    // floorRight and the character at position; extra fills more. A second
    // level "next" follows it. Started, and the first update run (the
    // objects' OnStart and the machines' first step).
    void StartLevel(Math::Point2D position = {0.0f, StandingY}, Fill extra = {},
                    float floorRight = FloorRight) {
        AddLevel("play", [position, extra, floorRight](LevelBuilder& level) {
            AddGround(level, FloorLeft, floorRight);
            AddCharacter(level, position);
            if (extra)
                extra(level);
        });
        AddLevel("next");
        Start();
        character = FindCharacterByName("character");
        ASSERT_NE(character, nullptr);
        game->SetStepObserver(&CharacterClassTest::Observe, this);
        Frame();
    }

    static void Observe(Orvane::Game::UpdateStep step, void* data) {
        auto* self = static_cast<CharacterClassTest*>(data);
        if (step == Orvane::Game::UpdateStep::Physics && self->character != nullptr)
            self->atPhysics = SampleForces(*self->character);
    }

    // One update in which the character's last pass touched these objects
    // (tile maps and sprites) besides what the engine found.
    void Step(std::initializer_list<Orvane::GameObject*> touched = {}) {
        for (Orvane::GameObject* object : touched) {
            if (dynamic_cast<Orvane::TileMap*>(object) != nullptr)
                TouchTileMap(*character, *object);
            else
                TouchSprite(*character, *object);
        }
        Frame();
    }
    void Steps(int count, std::initializer_list<Orvane::GameObject*> touched = {}) {
        for (int i = 0; i < count; ++i)
            Step(touched);
    }

    // Whether the character's last pass found the floor under it.
    bool TouchesFloor() const {
        return character->GetCollisionQuery().IsCollidedWithLineSegment(0);
    }

    std::string Movement() const {
        return character->GetMovementSM()->GetCurrentStateName().c_str();
    }
    std::string Animation() const {
        return character->GetAnimationSM()->GetCurrentStateName().c_str();
    }
    std::string Life() const { return character->GetDeadSM()->GetCurrentStateName().c_str(); }
    Math::Vector2D Velocity() const {
        Math::Vector2D velocity;
        character->GetVelocity(velocity);
        return velocity;
    }
    // The one movement force the last update's physics step found.
    Math::Vector2D MoveForce() const {
        EXPECT_EQ(atPhysics.constant.size(), 1u);
        return atPhysics.constant.empty() ? Math::Vector2D(-1e9f, -1e9f) : atPhysics.constant[0];
    }

    CharacterClass* character = nullptr;
    ForceSample atPhysics; // the forces the last update's physics step found
};

TEST_F(CharacterClassTest, TheRegistryMakesCharactersWithTheirThreeMachines) {
    CadrithTest::ExpectCreatedByRegisteredName<CharacterClass>("CharacterClass");
    Core::Ref<CharacterClass> made(static_cast<CharacterClass*>(Core::CreateObject("CharacterClass")));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->GetMovementSM()->name.c_str(), "movementSM");
    EXPECT_STREQ(made->GetAnimationSM()->name.c_str(), "animationSM");
    EXPECT_STREQ(made->GetDeadSM()->name.c_str(), "deadSM");
    EXPECT_EQ(made->GetMovementSM()->initialState, 3) << "OnGround";
    EXPECT_EQ(made->GetAnimationSM()->initialState, 1) << "Stand";
    EXPECT_EQ(made->GetDeadSM()->initialState, 0) << "Alive";
}

TEST_F(CharacterClassTest, StandingStillKeepsItOnTheGroundUnderTheWeakGravity) {
    StartLevel();
    Frames(120);
    EXPECT_EQ(Movement(), "OnGround");
    EXPECT_EQ(Animation(), "Stand");
    EXPECT_EQ(Life(), "Alive");
    EXPECT_NEAR(character->GetPosition().y, StandingY, 1.0f);
    ASSERT_EQ(atPhysics.gravity.size(), 1u);
    EXPECT_EQ(atPhysics.gravity[0], 1.0f);
    EXPECT_EQ(MoveForce(), Math::Vector2D(0.0f, 0.0f));
}

// The walk keys, held in one update: the force of that update's physics step
// and where the character faces.
struct WalkCase {
    const char* name;
    bool a;
    bool d;
    float forceX;
    bool facingLeft;
};

TEST_F(CharacterClassTest, WalkKeysGiveTheirForceAndFacing) {
    const WalkCase cases[] = {
        {.name = "A", .a = true, .d = false, .forceX = -300.0f, .facingLeft = true},
        {.name = "D", .a = false, .d = true, .forceX = 300.0f, .facingLeft = false},
        // D is read after A: no force, facing right.
        {.name = "A and D", .a = true, .d = true, .forceX = 0.0f, .facingLeft = false},
    };
    StartLevel();
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseAll();
        if (c.a)
            HoldKey(Input::KeyA);
        if (c.d)
            HoldKey(Input::KeyD);
        Frame();
        EXPECT_EQ(MoveForce(), Math::Vector2D(c.forceX, 0.0f));
        EXPECT_EQ(character->isWalking, 1);
        EXPECT_EQ(character->isFacingLeft, c.facingLeft ? 1 : 0);
        EXPECT_EQ(character->GetFlipHorizontal(), c.facingLeft);
        // The force lives for one physics step only.
        ReleaseAll();
        Frame();
        EXPECT_EQ(MoveForce(), Math::Vector2D(0.0f, 0.0f));
    }
}

TEST_F(CharacterClassTest, HorizontalVelocityIsDampedOnceAnUpdate) {
    StartLevel();
    HoldKey(Input::KeyD);
    Frames(30);
    ReleaseAll();
    Frame();
    const float before = Velocity().x;
    ASSERT_GT(before, 10.0f);
    // Without a key the next update only divides by 1.41 (the physics step
    // after it adds the floor's friction).
    character->Update(CadrithTest::FrameSeconds);
    EXPECT_FLOAT_EQ(Velocity().x, static_cast<float>(before / static_cast<double>(1.41f)));
}

TEST_F(CharacterClassTest, SpaceJumpsWithGravityPlusStrengthInTheSameUpdate) {
    StartLevel();
    Frames(5);
    HoldKey(Input::KeySpace);
    Frame();
    EXPECT_EQ(character->moveForceY, 2900);
    EXPECT_EQ(MoveForce(), Math::Vector2D(0.0f, 2900.0f));
    EXPECT_EQ(Movement(), "InTheAir");
    EXPECT_EQ(Animation(), "Jump");
    ASSERT_EQ(atPhysics.gravity.size(), 1u);
    EXPECT_EQ(atPhysics.gravity[0], 100.0f) << "airborne gravity";
    EXPECT_EQ(character->jumpLocked, 1);
    // Held, Space does not trigger again; the character rises and lands.
    Frame();
    EXPECT_EQ(MoveForce(), Math::Vector2D(0.0f, 0.0f));
    EXPECT_GT(Velocity().y, 0.0f);
    ReleaseAll();
    int updates = 0;
    while (Movement() != "OnGround" && updates < 300) {
        Frame();
        ++updates;
    }
    EXPECT_EQ(Movement(), "OnGround");
    EXPECT_GT(updates, 10);
    EXPECT_EQ(character->jumpLocked, 0);
    Frame();
    EXPECT_EQ(Animation(), "Stand") << "the jump is over once landed";
}

TEST_F(CharacterClassTest, SpaceWhileWalkingSwitchesWalkToJumpInThatUpdate) {
    StartLevel();
    HoldKey(Input::KeyD);
    Frames(3);
    ASSERT_EQ(Animation(), "Walk");
    HoldKey(Input::KeySpace);
    Frame();
    EXPECT_EQ(Movement(), "InTheAir");
    EXPECT_EQ(Animation(), "Jump");
}

TEST_F(CharacterClassTest, WalkFallsBackToStandOnlyAfterATenthOfASecond) {
    StartLevel();
    HoldKey(Input::KeyD);
    Frames(3);
    ReleaseAll();
    Frames(CadrithTest::UpdatesToReach(0.1f) - 1);
    EXPECT_EQ(Animation(), "Walk");
    Frame();
    EXPECT_EQ(Animation(), "Stand");
}

// Walking off the floor's right end at x = 0, Space pressed updates after
// the first update without floor contact.
struct EdgeCase {
    int updatesOffGround;
    bool jumps;
};

TEST_F(CharacterClassTest, AJumpStillWorksJustAfterLeavingAnEdgeButNotLater) {
    const EdgeCase cases[] = {
        {.updatesOffGround = 6, .jumps = true},   // 0.1 s: still OnGround
        {.updatesOffGround = 14, .jumps = false}, // about 0.23 s: locked in the air
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.updatesOffGround);
        factory = new CadrithTest::FixtureLevelFactory();
        game.Reset();
        StartLevel({-40.0f, StandingY}, {}, 0.0f);
        // Walk until the box has passed the end of the floor, then count
        // the updates since the last ground contact by the OnGround
        // state's off-ground clock.
        HoldKey(Input::KeyD);
        int guard = 0;
        while (character->GetPosition().x <= 16.0f && guard++ < 200)
            Frame();
        ReleaseAll();
        ASSERT_EQ(Movement(), "OnGround");
        const float offFor = character->GetMovementSM()->StateAt(3)->transitions[1].elapsed;
        const int updatesOff = static_cast<int>(std::lround(offFor / CadrithTest::FrameSeconds));
        ASSERT_GE(updatesOff, 1);
        ASSERT_LT(updatesOff, 5);
        Frames(c.updatesOffGround - updatesOff - 1);
        EXPECT_EQ(character->jumpRequested, 0);
        HoldKey(Input::KeySpace);
        Frame();
        EXPECT_EQ(character->jumpRequested, c.jumps ? 1 : 0);
        EXPECT_EQ(character->moveForceY, c.jumps ? 2900 : 0);
        EXPECT_EQ(Movement(), "InTheAir");
        ReleaseAll();
    }
}

TEST_F(CharacterClassTest, ClimbingMovesFourUnitsAnUpdateAndOnlySMarksClimbingDown) {
    BaseObject* vine = nullptr;
    StartLevel({100.0f, StandingY}, [&vine](LevelBuilder& level) {
        vine = AddSpringSeasonObject(level, "vine", 2, 10, {64.0f, 0.0f});
    });
    Step({vine});
    EXPECT_EQ(character->canClimb, 1) << "the keys were read before the contacts";
    EXPECT_EQ(character->isClimbing, 0);
    HoldKey(Input::KeyW);
    Step({vine});
    EXPECT_EQ(character->isClimbing, 1);
    EXPECT_EQ(character->GetPosition().x, 64.0f + 16.0f) << "on the vine's x + 16";
    float y = character->GetPosition().y;
    for (int i = 0; i < 5; ++i) {
        Step({vine});
        EXPECT_EQ(character->GetPosition().y, y + 4.0f);
        EXPECT_EQ(character->isClimbingDown, 0);
        y = character->GetPosition().y;
    }
    ReleaseAll();
    HoldKey(Input::KeyS);
    for (int i = 0; i < 3; ++i) {
        Step({vine});
        EXPECT_EQ(character->GetPosition().y, y - 4.0f);
        EXPECT_EQ(character->isClimbingDown, 1);
        y = character->GetPosition().y;
    }
    EXPECT_EQ(Animation(), "Climb");
    ReleaseAll();
    Step({vine});
    EXPECT_EQ(character->isClimbingDown, 0);
    EXPECT_EQ(character->GetPosition().y, y) << "hanging still";
    // Off the vine: climbing ends.
    HoldKey(Input::KeyS);
    Step();
    EXPECT_EQ(character->isClimbing, 0);
    EXPECT_EQ(character->isClimbingDown, 0);
}

TEST_F(CharacterClassTest, AVineCellOutOfItsSpringStateCannotBeClimbed) {
    BaseObject* vine = nullptr;
    StartLevel({100.0f, StandingY}, [&vine](LevelBuilder& level) {
        vine = AddSpringSeasonObject(level, "vine", 2, 10, {64.0f, 0.0f});
    });
    vine->SetTile(1, 0, Orvane::TileBankEntry(0, 1)); // the cell under (100, 16): summer
    HoldKey(Input::KeyW);
    Steps(2, {vine});
    EXPECT_EQ(character->canClimb, 0);
    EXPECT_EQ(character->isClimbing, 0);
}

TEST_F(CharacterClassTest, ATileMapNamedVineThatIsNoSeasonObjectCannotBeClimbed) {
    Orvane::TileMap* vine = nullptr;
    StartLevel({100.0f, StandingY}, [&vine](LevelBuilder& level) {
        vine = level.AddTileMap("vine", 2, 10, {64.0f, 0.0f});
        vine->ShowAllTiles();
    });
    HoldKey(Input::KeyW);
    Steps(2, {vine});
    EXPECT_EQ(character->canClimb, 0);
    EXPECT_EQ(character->isClimbing, 0);
}

TEST_F(CharacterClassTest, JumpingOffAVineGivesItsForceForOnePhysicsStep) {
    BaseObject* vine = nullptr;
    StartLevel({100.0f, StandingY}, [&vine](LevelBuilder& level) {
        vine = AddSpringSeasonObject(level, "vine", 2, 10, {64.0f, 0.0f});
    });
    HoldKey(Input::KeyW);
    Steps(10, {vine});
    ReleaseAll();
    const float y = character->GetPosition().y;
    HoldKey(Input::KeyD);
    HoldKey(Input::KeySpace);
    Step({vine});
    EXPECT_EQ(character->isClimbing, 0);
    EXPECT_EQ(character->fallStartY, y);
    EXPECT_EQ(MoveForce(), Math::Vector2D(300.0f, 2059.0f)) << "2800 x 0.7f + 100, truncated";
    Step({vine});
    EXPECT_EQ(MoveForce(), Math::Vector2D(300.0f, 0.0f)) << "only the walk force is left";
}

TEST_F(CharacterClassTest, ASpringMushroomBouncesTheCharacter) {
    BaseObject* mushroom = nullptr;
    StartLevel({100.0f, StandingY}, [&mushroom](LevelBuilder& level) {
        mushroom = AddSpringSeasonObject(level, "mushroom", 2, 2, {64.0f, 0.0f});
    });
    Frames(3);
    Step({mushroom});
    EXPECT_EQ(character->onMushroom, 1);
    EXPECT_EQ(MoveForce(), Math::Vector2D(0.0f, 3600.0f));
    EXPECT_EQ(Movement(), "InTheAir");
}

// The landing check: a fall of exactly maxFallHeight is survived.
struct FallCase {
    float height;
    bool onLeaves;
    bool dies;
};

TEST_F(CharacterClassTest, TheLandingCheckKillsOnlyFallsLongerThan600AwayFromLeaves) {
    const FallCase cases[] = {
        {.height = 600.0f, .onLeaves = false, .dies = false},
        {.height = 600.5f, .onLeaves = false, .dies = true},
        {.height = 5000.0f, .onLeaves = true, .dies = false},
    };
    StartLevel();
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.height);
        character->isDead = 0;
        character->isFalling = 1;
        character->onLeaves = c.onLeaves ? 1 : 0;
        character->fallStartY = character->GetPosition().y + c.height;
        character->CheckLanding();
        EXPECT_EQ(character->isDead, c.dies ? 1 : 0);
        EXPECT_EQ(character->isFalling, 0);
    }
}

TEST_F(CharacterClassTest, ALongFallKillsOnLandingAndLeavesCushionIt) {
    for (const bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "onto leaves" : "onto the floor");
        factory = new CadrithTest::FixtureLevelFactory();
        game.Reset();
        Orvane::Sprite* pile = nullptr;
        StartLevel({0.0f, 900.0f}, [&pile](LevelBuilder& level) {
            pile = level.AddSprite("leaves", {0.0f, 8.0f});
        });
        int guard = 0;
        while (Movement() != "InTheAir" && guard++ < 60)
            Step();
        while (Movement() == "InTheAir" && guard++ < 400) {
            if (leaves)
                Step({pile});
            else
                Step();
        }
        EXPECT_EQ(Movement(), "OnGround");
        EXPECT_EQ(Life(), leaves ? "Alive" : "Dead");
    }
}

TEST_F(CharacterClassTest, AShortFallIsSurvived) {
    StartLevel({0.0f, 300.0f});
    int guard = 0;
    while (Movement() != "InTheAir" && guard++ < 60)
        Step();
    while (Movement() == "InTheAir" && guard++ < 400)
        Step();
    EXPECT_EQ(Movement(), "OnGround");
    EXPECT_EQ(Life(), "Alive");
}

// A jump's fall counts from its top: the update that leaves the ground may
// still carry the ground's slight sink or none, and the same jump must
// count alike. With the deadly height lowered under the jump's rise
// (about 169), the landing on the floor it left kills either way.
TEST_F(CharacterClassTest, AJumpsFallCountsFromItsTopWhateverTheTakeOffFrameCarries) {
    for (const float sink : {0.0f, -0.5f}) {
        SCOPED_TRACE(sink);
        factory = new CadrithTest::FixtureLevelFactory();
        game.Reset();
        StartLevel();
        Frames(10);
        ASSERT_EQ(Movement(), "OnGround");
        character->maxFallHeight = 150.0f;
        character->SetVelocity(Math::Vector2D(0.0f, sink));
        HoldKey(Input::KeySpace);
        Step();
        ReleaseAll();
        float top = character->GetPosition().y;
        int guard = 0;
        while (Movement() == "InTheAir" && guard++ < 400) {
            Step();
            top = std::max(top, character->GetPosition().y);
        }
        EXPECT_GT(top - StandingY, 150.0f);
        // The fall starts an update past the top, within a unit of it.
        EXPECT_NEAR(character->fallStartY, top, 1.0f);
        EXPECT_EQ(Life(), "Dead");
    }
}

// Water: rows 0 to visibleRows - 1 of column 0 visible, the character
// offset units above the water map's y.
struct WaterCase {
    std::uint32_t visibleRows;
    float offset;
    bool drowns;
};

TEST_F(CharacterClassTest, WaterDrownsInsideItsBandOnly) {
    const WaterCase cases[] = {
        // j = 4: the band is W + 16 to W + 104.
        {.visibleRows = 5, .offset = 100.0f, .drowns = true},
        {.visibleRows = 5, .offset = 104.0f, .drowns = true},
        {.visibleRows = 5, .offset = 105.0f, .drowns = false},
        {.visibleRows = 5, .offset = 15.0f, .drowns = false},
        {.visibleRows = 5, .offset = 16.0f, .drowns = true},
        // All ten rows visible: j = 10 and the band reaches W + 296.
        {.visibleRows = 10, .offset = 296.0f, .drowns = true},
        {.visibleRows = 10, .offset = 297.0f, .drowns = false},
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visibleRows << " rows, " << c.offset);
        factory = new CadrithTest::FixtureLevelFactory();
        game.Reset();
        Orvane::TileMap* water = nullptr;
        StartLevel({0.0f, StandingY}, [&water, c](LevelBuilder& level) {
            water = level.AddTileMap("water", 1, 10, {-16.0f, StandingY - c.offset});
            water->ShowAllTiles();
            for (std::uint32_t row = c.visibleRows; row < 10; ++row)
                water->SetVisibleTile(0, row, false);
        });
        character->SetPosition(0.0f, StandingY);
        Step({water});
        EXPECT_EQ(character->isDead, c.drowns ? 1 : 0);
        EXPECT_EQ(Life(), c.drowns ? "Dead" : "Alive");
    }
}

// The band follows the water's column under the character, not the map's
// first column: summer may have dried one and not the other. A water three
// columns wide, the character over column 1 at W + 150; each column shows
// rows 0 to visibleRows - 1.
struct WaterColumnsCase {
    std::uint32_t firstColumnRows;
    std::uint32_t ownColumnRows;
    bool drowns;
};

TEST_F(CharacterClassTest, WaterDrownsByTheColumnUnderTheCharacter) {
    const WaterColumnsCase cases[] = {
        // Its own column dried down to row 4 (the band ends at W + 104): a
        // full first column changes nothing.
        {.firstColumnRows = 10, .ownColumnRows = 5, .drowns = false},
        // Its own column full (the band reaches W + 296): a first column
        // dried to the bottom makes the water no less deep here.
        {.firstColumnRows = 0, .ownColumnRows = 10, .drowns = true},
        {.firstColumnRows = 5, .ownColumnRows = 10, .drowns = true},
    };
    for (const WaterColumnsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstColumnRows << " rows in column 0, " << c.ownColumnRows
                                        << " in column 1");
        factory = new CadrithTest::FixtureLevelFactory();
        game.Reset();
        Orvane::TileMap* water = nullptr;
        StartLevel({0.0f, StandingY}, [&water, c](LevelBuilder& level) {
            water = level.AddTileMap("water", 3, 10, {-48.0f, StandingY - 150.0f});
            water->ShowAllTiles();
            for (std::uint32_t row = 0; row < 10; ++row) {
                water->SetVisibleTile(0, row, row < c.firstColumnRows);
                water->SetVisibleTile(1, row, row < c.ownColumnRows);
            }
        });
        character->SetPosition(0.0f, StandingY);
        Step({water});
        EXPECT_EQ(character->isDead, c.drowns ? 1 : 0);
    }
}

TEST_F(CharacterClassTest, SpikesKillAndTheDeathRunsToARespawnAtStart) {
    Orvane::TileMap* spikes = nullptr;
    FadeClass* fade = nullptr;
    StartLevel({0.0f, StandingY}, [&spikes, &fade](LevelBuilder& level) {
        spikes = level.AddTileMap("spikes", 2, 1, {-32.0f, 0.0f});
        level.AddSprite("start", {-300.0f, StandingY + 0.5f});
        fade = level.Add(new FadeClass(LevelBuilder::Animations()), "fade", level.Hud());
    });
    Frames(3);
    Step({spikes});
    EXPECT_EQ(character->isDead, 1);
    EXPECT_EQ(Life(), "Dead") << "in the same update";
    EXPECT_EQ(fade->isFadingOut, 1);
    // Input is ignored while dead; spikes again change nothing.
    HoldKey(Input::KeyD);
    Step({spikes});
    EXPECT_EQ(character->moveForceX, 0);
    EXPECT_EQ(Life(), "Dead");
    ReleaseAll();

    const int updates = CadrithTest::UpdatesToReach(1.0f);
    Steps(updates - 2);
    EXPECT_EQ(Life(), "Dead");
    EXPECT_NE(character->GetPosition().x, -300.0f);
    Step();
    EXPECT_EQ(Life(), "Respawn") << "after a second in Dead";
    // At start, then one physics step of the air's gravity toward the floor
    // under it (the floor's contact moves it along by a hair).
    EXPECT_NEAR(character->GetPosition().x, -300.0f, 0.01f) << "at start";
    EXPECT_LE(character->GetPosition().y, StandingY + 0.5f);
    EXPECT_GE(character->GetPosition().y, StandingY - 0.1f);
    EXPECT_EQ(character->isDead, 0);
    EXPECT_EQ(fade->isFadingIn, 1);
    // Alive again in the next update, in the air, as the start marker is:
    // it lands as after any fall.
    Step();
    EXPECT_EQ(Life(), "Alive") << "the update after the respawn";
    EXPECT_EQ(Movement(), "InTheAir");
    for (int i = 0; i < 10 && Movement() != "OnGround"; ++i)
        Step();
    EXPECT_EQ(Movement(), "OnGround");
}

// A body that falls through the whole fade (killed high over the floor)
// comes back at the start at rest, not with a second's fall of speed, and
// is alive again in the next update: the walk key, held all along, moves
// it from then on, in the air as on the floor.
TEST_F(CharacterClassTest, ABodyStillFallingWhenTheFadeEndsComesBackAtRestAndItsKeysActAtOnce) {
    Orvane::TileMap* spikes = nullptr;
    StartLevel({0.0f, StandingY}, [&spikes](LevelBuilder& level) {
        spikes = level.AddTileMap("spikes", 2, 1, {-32.0f, 0.0f});
        level.AddSprite("start", {-300.0f, StandingY + 7.0f});
    });
    Frames(3);
    character->SetPosition(0.0f, StandingY + 3000.0f);
    character->SetOldPosition(Math::Point2D(0.0f, StandingY + 3000.0f));
    HoldKey(Input::KeyD);
    Step({spikes});
    ASSERT_EQ(character->isDead, 1);
    Steps(CadrithTest::UpdatesToReach(1.0f) - 1);
    ASSERT_EQ(Life(), "Dead");
    // The velocity is the physics engine's, before its force scale.
    EXPECT_LT(Velocity().y, -50.0f) << "falling at the fade's end";

    Step();
    ASSERT_EQ(Life(), "Respawn");
    EXPECT_NEAR(character->GetPosition().x, -300.0f, 0.01f);
    EXPECT_EQ(character->moveForceX, 0) << "the update that puts it at the start reads no key";
    // At rest at the start, then one physics step of the air's gravity
    // (100 for 1/60 s).
    EXPECT_EQ(Velocity().x, 0.0f);
    EXPECT_LE(Velocity().y, 0.0f);
    EXPECT_GE(Velocity().y, -100.0f / 60.0f - 0.01f);

    Step();
    EXPECT_EQ(Life(), "Alive") << "the update after the respawn";
    EXPECT_EQ(character->moveForceX, character->walkSpeed) << "the held key walks it at once";
    Steps(5);
    EXPECT_GT(character->GetPosition().x, -300.0f + 1.0f) << "walked on from the start";
}

TEST_F(CharacterClassTest, WithoutAStartMarkerTheCharacterRespawnsWhereItDied) {
    Orvane::TileMap* spikes = nullptr;
    StartLevel({0.0f, StandingY}, [&spikes](LevelBuilder& level) {
        spikes = level.AddTileMap("spikes", 2, 1, {-32.0f, 0.0f});
    });
    Step({spikes});
    const float x = character->GetPosition().x;
    Steps(CadrithTest::UpdatesToReach(1.0f) + 1);
    EXPECT_EQ(Life(), "Alive");
    EXPECT_NEAR(character->GetPosition().x, x, 0.5f);
    EXPECT_EQ(character->isDead, 0);
}

TEST_F(CharacterClassTest, TouchingEndLeadsToOneNextLevelRequestASecondLater) {
    Orvane::Sprite* end = nullptr;
    FadeClass* fade = nullptr;
    StartLevel({0.0f, StandingY}, [&end, &fade](LevelBuilder& level) {
        end = level.AddSprite("end", {0.0f, StandingY});
        fade = level.Add(new FadeClass(LevelBuilder::Animations()), "fade", level.Hud());
        fade->SetVisible(false);
    });
    Frames(3);
    Step({end});
    EXPECT_EQ(Movement(), "END");
    EXPECT_TRUE(fade->GetVisible());
    EXPECT_EQ(fade->isFadingOut, 1);
    HoldKey(Input::KeyD);
    Steps(CadrithTest::UpdatesToReach(1.0f) - 1);
    ASSERT_EQ(game->GetCurrentLevelIndex(), 0);
    EXPECT_FALSE(game->IsLevelSwitchPending());
    EXPECT_TRUE(atPhysics.constant.empty()) << "no movement force while the level ends";
    Step();
    EXPECT_EQ(Movement(), "LEVEL");
    EXPECT_TRUE(game->IsLevelSwitchPending());
    EXPECT_EQ(game->GetRequestedLevelIndex(), 1);
    character = nullptr; // gone with its level
    Frames(5);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 1);
    EXPECT_EQ(factory->createdIndexes, (std::vector<std::int32_t>{0, 1})) << "requested once";
}

TEST_F(CharacterClassTest, TheLevelsEndFadesTheMusicOutOverASecond) {
    Orvane::Sprite* end = nullptr;
    Orvane::JukeBox* jukeBox = nullptr;
    StartLevel({0.0f, StandingY}, [&end, &jukeBox](LevelBuilder& level) {
        end = level.AddSprite("end", {0.0f, StandingY});
        CadrithTest::WriteFileAtomically(CadrithTest::ResourcesFolder("JukeBoxes") / "level_end.wav",
                                         CadrithTest::ToneWave(22050));
        const Core::String track = GetGame()->GetDirectory() + "\\Resources\\JukeBoxes\\level_end.wav";
        jukeBox = new Orvane::JukeBox(Core::Vector<Core::String>{track});
        level.Level().SetJukeBox(jukeBox);
    });
    if (!jukeBox->PlayMusic(-1))
        GTEST_SKIP() << "no sound device: the music cannot start";
    Frames(5); // the jukebox brings the track up to full gain
    Step({end});
    ASSERT_EQ(Movement(), "END");
    EXPECT_FALSE(jukeBox->IsMusicPlaying());
    EXPECT_NE(jukeBox->GetFadingSource(), nullptr) << "fading out, not cut";
    EXPECT_FLOAT_EQ(jukeBox->GetFadeOutRate(), -1.0f) << "full gain over one second";
}

TEST_F(CharacterClassTest, AWallOfUserIdZeroIsNeitherOnNorOffTheGround) {
    StartLevel({0.0f, 400.0f});
    Collision2D::CollisionResults& results = ResultsOf(*character);
    Collision2D::LNS_C& wall = results.NextLineSegment();
    wall.ResetSlots();
    wall.userId = 0;
    wall.numberOfIntersectedPoints = 1;
    wall.normal[0] = Math::Vector2D(1.0f, 0.0f);
    results.CommitLineSegmentResult();
    EXPECT_FALSE(character->IsOnGround(CadrithTest::FrameSeconds));
    EXPECT_FALSE(character->IsOffGround(CadrithTest::FrameSeconds));
}

// Ground is the first segment record of the pass, of user id 0, whose
// first normal points up (y above 0.7), wherever on the character's shapes
// it touched: under the feet, or on the body (a ledge's corner under it)
// with no walk key held.
TEST_F(CharacterClassTest, TheFirstSegmentContactPointingUpIsGroundWhereverItTouches) {
    struct Contact {
        const char* what;
        Math::Vector2D normal;
        Math::Vector2D point; // the contact point from the character's position
        bool ground;
    };
    const Contact contacts[] = {
        {.what = "under the feet", .normal = {0.0f, 1.0f}, .point = {0.0f, -26.0f}, .ground = true},
        {.what = "a ledge's corner under the body", .normal = {0.6f, 0.8f}, .point = {-14.0f, -8.0f},
         .ground = true},
        {.what = "just up enough", .normal = {0.69f, 0.72f}, .point = {0.0f, -26.0f}, .ground = true},
        {.what = "too steep", .normal = {0.714f, 0.7f}, .point = {0.0f, -26.0f}, .ground = false},
    };
    StartLevel({0.0f, 400.0f});
    for (const Contact& contact : contacts) {
        SCOPED_TRACE(contact.what);
        Frame();
        Collision2D::CollisionResults& results = ResultsOf(*character);
        Collision2D::LNS_C& record = results.NextLineSegment();
        record.ResetSlots();
        record.userId = 0;
        record.numberOfIntersectedPoints = 1;
        record.normal[0] = contact.normal;
        const Math::Point2D at = character->GetPosition();
        record.contactPosition = at;
        record.contactPoint[0] = Math::Point2D(at.x + contact.point.x, at.y + contact.point.y);
        results.CommitLineSegmentResult();
        character->moveForceX = 0;
        EXPECT_EQ(character->IsOnGround(CadrithTest::FrameSeconds), contact.ground);
    }
}

TEST_F(CharacterClassTest, APanningCameraBlocksTheKeys) {
    CameraClass* camera = nullptr;
    StartLevel({0.0f, StandingY}, [&camera](LevelBuilder& level) {
        camera = level.Add(new CameraClass(), "camera0");
    });
    camera->isPanning = 1;
    HoldKey(Input::KeyA);
    HoldKey(Input::KeySpace);
    character->HandleInput();
    EXPECT_EQ(character->moveForceX, 0);
    EXPECT_EQ(character->jumpRequested, 0);
    camera->isPanning = 0;
    Frame();
    character->moveForceX = 0;
    character->HandleInput();
    EXPECT_EQ(character->moveForceX, -300);
}

TEST_F(CharacterClassTest, PausingFreezesAndResumingRestoresVelocityAndAnimation) {
    StartLevel();
    HoldKey(Input::KeyD);
    Frames(20);
    const Math::Vector2D moving = Velocity();
    ASSERT_GT(moving.x, 10.0f);
    character->SetPaused(true);
    EXPECT_EQ(Velocity(), Math::Vector2D(0.0f, 0.0f));
    EXPECT_TRUE(character->GetDrawable()->IsPaused());
    const Math::Point2D at = character->GetPosition();
    Frames(30);
    EXPECT_EQ(character->GetPosition(), at) << "nothing moves";
    EXPECT_TRUE(atPhysics.constant.empty());
    EXPECT_TRUE(atPhysics.gravity.empty());
    EXPECT_EQ(Animation(), "Walk") << "the machines stand still";
    character->SetPaused(true);
    character->SetPaused(false);
    EXPECT_EQ(Velocity(), moving) << "a second pause keeps the saved velocity";
    EXPECT_FALSE(character->GetDrawable()->IsPaused());
    EXPECT_TRUE(character->GetDrawable()->IsPlaying());
}

// A character outside any layer whose machines were stepped into InTheAir,
// Jump and Dead (a record in the object-graph encoding of saved games).
Core::Ref<CharacterClass> AirborneDeadCharacter() {
    Core::Ref<CharacterClass> made(new CharacterClass(LevelBuilder::Animations({1, 1, 1, 1, 1, 1})));
    made->GetMovementSM()->Update(CadrithTest::FrameSeconds);
    made->GetAnimationSM()->Update(CadrithTest::FrameSeconds);
    made->GetDeadSM()->Update(CadrithTest::FrameSeconds);
    made->jumpRequested = 1;
    made->isDead = 1;
    made->GetMovementSM()->Update(CadrithTest::FrameSeconds);
    made->GetAnimationSM()->Update(CadrithTest::FrameSeconds);
    for (int i = 0; i < 3; ++i)
        made->GetDeadSM()->Update(CadrithTest::FrameSeconds);
    return made;
}

TEST_F(CharacterClassTest, SaveAndLoadKeepTheThreeMachinesAndTheFields) {
    StartLevel();
    const Core::Ref<CharacterClass> saved = AirborneDeadCharacter();
    saved->isFacingLeft = 1;
    saved->fallStartY = 412.5f;
    saved->savedVelocity = Math::Vector2D(3.0f, -4.0f);
    saved->airTime = 0.75f;
    saved->jumpLocked = 0;
    ASSERT_STREQ(saved->GetMovementSM()->GetCurrentStateName().c_str(), "InTheAir");
    ASSERT_STREQ(saved->GetAnimationSM()->GetCurrentStateName().c_str(), "Jump");
    ASSERT_STREQ(saved->GetDeadSM()->GetCurrentStateName().c_str(), "Dead");
    const Core::Ref<CharacterClass> loaded = OrvaneTest::ReadBack<CharacterClass>(saved.Get());
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(loaded->GetMovementSM()->GetCurrentStateName().c_str(), "InTheAir");
    EXPECT_STREQ(loaded->GetAnimationSM()->GetCurrentStateName().c_str(), "Jump");
    EXPECT_STREQ(loaded->GetDeadSM()->GetCurrentStateName().c_str(), "Dead");
    EXPECT_EQ(loaded->GetDeadSM()->timeInState, saved->GetDeadSM()->timeInState);
    EXPECT_EQ(loaded->GetMovementSM()->owner, loaded.Get());
    EXPECT_EQ(loaded->GetAnimationsCount(), 6u);
    // The fields go on from where they were (a replay's start).
    EXPECT_EQ(loaded->isDead, 1);
    EXPECT_EQ(loaded->jumpRequested, 1);
    EXPECT_EQ(loaded->isAirborne, saved->isAirborne);
    EXPECT_EQ(loaded->isFacingLeft, 1);
    EXPECT_EQ(loaded->fallStartY, 412.5f);
    EXPECT_EQ(loaded->savedVelocity, Math::Vector2D(3.0f, -4.0f));
    EXPECT_EQ(loaded->airTime, 0.75f);
    EXPECT_EQ(loaded->jumpLocked, 0);
}

TEST_F(CharacterClassTest, ARecordCutInTheMachinesIsRefused) {
    StartLevel();
    const Core::Ref<CharacterClass> saved = AirborneDeadCharacter();
    Core::MemoryFile out;
    out.WriteObject(saved.Get());
    // The fields after the machines take 57 bytes; the cut lands 6 bytes
    // before them, in deadSM's record.
    constexpr std::uint32_t fieldBytes = 57;
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize() - fieldBytes - 6);
    const Core::Ref<CharacterClass> loaded(in.ReadObjectAs<CharacterClass>());
    EXPECT_TRUE(in.Failed());
    if (loaded) {
        EXPECT_STREQ(loaded->GetDeadSM()->GetCurrentStateName().c_str(), "Alive")
            << "the cut machine keeps its state";
    }
}

TEST_F(CharacterClassTest, AClonedCharacterOwnsCopiesOfTheMachines) {
    StartLevel();
    HoldKey(Input::KeySpace);
    Frame();
    Core::Ref<CharacterClass> copy(character->Clone());
    EXPECT_NE(copy->GetMovementSM(), character->GetMovementSM());
    EXPECT_EQ(copy->GetMovementSM()->owner, copy.Get());
    EXPECT_EQ(copy->GetAnimationSM()->owner, copy.Get());
    EXPECT_EQ(copy->GetDeadSM()->owner, copy.Get());
    EXPECT_STREQ(copy->GetMovementSM()->GetCurrentStateName().c_str(), "InTheAir");
    EXPECT_EQ(copy->isClimbing, 0);
}

} // namespace CharacterTest
