// The tutorial levels on their generated terrain, built through the game's
// own factory and run on the real collision and physics engines at 1/60 s:
// the character's movement measured, every level stands still without
// input, level_Tutorial1 is walked through by keys alone.
//
// This binary lives in a folder of its own, where the build writes the
// generated tree beside it: the game reads its files from the executable's
// folder, and the other game tests write fixture files into theirs.

#include "levels/LevelRun.h"
#include "levels/VisiblePicture.h"

#include "pal/PAL_FileSystem.h"
#include "tools/Cadrith_Terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace LevelTerrainTest {

using LevelTests::LevelRun;

// The lowest row the player sees of a sprite now, in world units; NaN
// (with why) when the picture is missing.
float VisibleBottom(Orvane::Sprite& sprite, std::string& why) {
    return LevelTests::VisibleRowsOf(sprite, why).bottom;
}

// The character and every box at rest show their bottom edge on the floor
// they stand on, in every play level: the picture must not sink into the
// ground below the shapes the body rests on.
TEST_F(LevelRun, ObjectsAtRestShowTheirBottomOnTheFloorTheyStandOn) {
    for (std::uint32_t index = 2; index <= 8; ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        Start(index);
        Frames(90);
        std::vector<Orvane::Sprite*> objects;
        for (CharacterClass* c : ObjectsOf<CharacterClass>("character"))
            objects.push_back(c);
        for (BoxClass* b : ObjectsOf<BoxClass>())
            objects.push_back(b);
        int checked = 0;
        bool characterChecked = false;
        for (Orvane::Sprite* object : objects) {
            std::string why;
            const float bottom = VisibleBottom(*object, why);
            ASSERT_FALSE(std::isnan(bottom)) << object->GetName() << ": " << why;
            const float x = object->GetPosition().x;
            // The highest floor under the object that its picture reaches.
            float floor = -1e9f;
            for (const CadrithTerrain::LayerTerrain& layer : CadrithTerrain::TerrainOf(static_cast<int>(index)).layers)
                for (const CadrithTerrain::FloorSpan& span : layer.floors)
                    if (layer.layer == 1 && span.x1 <= x && x <= span.x2 && span.y <= bottom + 20.0f)
                        floor = std::max(floor, span.y);
            // Resting on another box, on a platform object, or still in the air.
            if (bottom - floor > 20.0f)
                continue;
            ++checked;
            if (dynamic_cast<CharacterClass*>(object) != nullptr)
                characterChecked = true;
            EXPECT_NEAR(bottom, floor, 1.0f) << object->GetName() << " at x " << x;
        }
        EXPECT_TRUE(characterChecked);
        EXPECT_GT(checked, 0);
    }
}

// Every play level's start flag stands on a floor, and the character made
// on it lands a few units below, where the flag's foot is: at its start and
// at every respawn it appears standing, not dropping from the air.
TEST_F(LevelRun, EveryPlayLevelsStartFlagStandsOnItsFloor) {
    for (std::uint32_t index = 2; index <= 8; ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        Start(index);
        Orvane::Sprite* flag = FindSpriteByName("start");
        ASSERT_NE(flag, nullptr);
        std::string why;
        const float bottom = VisibleBottom(*flag, why);
        ASSERT_FALSE(std::isnan(bottom)) << why;
        const float x = flag->GetPosition().x;
        float floor = -1e9f;
        for (const CadrithTerrain::LayerTerrain& layer :
             CadrithTerrain::TerrainOf(static_cast<int>(index)).layers)
            for (const CadrithTerrain::FloorSpan& span : layer.floors)
                if (layer.layer == 1 && span.x1 <= x && x <= span.x2 && span.y <= bottom + 8.0f)
                    floor = std::max(floor, span.y);
        // The level data puts the flags off the floors' 32-unit grid: a foot
        // may hover a few units over its floor, never sink into it.
        EXPECT_GE(bottom, floor - 1.0f) << "the flag's foot in the floor under it, at x " << x;
        EXPECT_LT(bottom - floor, 8.0f) << "the flag's foot over the floor under it, at x " << x;

        CharacterClass* c = Character();
        ASSERT_NE(c, nullptr);
        const float startY = c->GetPosition().y;
        Frames(60);
        ASSERT_TRUE(OnGround());
        EXPECT_LT(startY - c->GetPosition().y, 8.0f) << "the character's drop at its start";
    }
}

TEST_F(LevelRun, TheBuildWroteTheTerrainBesideThisProgram) {
    const std::filesystem::path folder(std::string(Core::ToNativePath(PAL::GetExecutableDirectory())));
    EXPECT_TRUE(std::filesystem::exists(folder / "Resources" / "Layers Collisions" / "level2_layer1.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Resources" / "TileMaps"));
}

// --- The movement, measured on level_Tutorial1's long floor
// (LevelTests::OpenFloorX) and level_Tutorial3's mushroom.

TEST_F(LevelRun, TheCharacterWalksAndJumpsAsTheLevelDesignAssumes) {
    const float floorY = StandOnTheOpenFloor();
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);

    // Apex of a standing jump above the standing height.
    Hold(Input::KeySpace);
    Frame();
    Release(Input::KeySpace);
    float apex = floorY;
    for (int i = 0; i < 120; ++i) {
        Frame();
        apex = std::max(apex, c->GetPosition().y);
    }
    const float jumpApex = apex - floorY;
    ASSERT_TRUE(OnGround());

    // Walking speed: the steady pace over one second.
    Hold(Input::KeyD);
    Frames(30);
    const float x0 = c->GetPosition().x;
    Frames(60);
    const float walkSpeed = c->GetPosition().x - x0;

    // Reach: from take-off while walking to landing at the same height.
    const float takeOff = c->GetPosition().x;
    Hold(Input::KeySpace);
    Frame();
    Release(Input::KeySpace);
    float landing = takeOff;
    for (int i = 0; i < 120; ++i) {
        Frame();
        if (i > 5 && OnGround()) {
            landing = c->GetPosition().x;
            break;
        }
    }
    Release(Input::KeyD);
    const float jumpReach = landing - takeOff;

    std::printf("measured: jump apex %.1f, walking speed %.1f/s, jump reach %.1f\n", jumpApex, walkSpeed,
                jumpReach);
    const CadrithTerrain::Movement& design = CadrithTerrain::MeasuredMovement;
    EXPECT_NEAR(jumpApex, design.jumpApex, 0.03f * design.jumpApex);
    EXPECT_NEAR(walkSpeed, design.walkSpeed, 0.03f * design.walkSpeed);
    EXPECT_NEAR(jumpReach, design.jumpReach, 0.03f * design.jumpReach);
}

// Space pressed in any update around a short drop's landing, in the
// tenth of a second in the air when a jump still works: the jump rises no
// higher than the standing jump over the point it starts from. A press
// read in the update that lands was applied on the ground, under its weak
// pull, for a tenth of a second: a jump 70 units higher than any other,
// into the rock over a low cave.
TEST_F(LevelRun, ASpacePressedAsAShortDropLandsJumpsNoHigherThanAStandingJump) {
    const float floorY = StandOnTheOpenFloor();
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    for (const float drop : {8.0f, 16.0f, 24.0f, 32.0f}) {
        for (int press = 6; press < 20; ++press) {
            SCOPED_TRACE("a drop of " + std::to_string(drop) + ", Space in its update " +
                         std::to_string(press));
            const Math::Point2D above(LevelTests::OpenFloorX, floorY + drop);
            c->SetPosition(above);
            c->SetOldPosition(above);
            c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
            float pressedAt = floorY;
            float apex = floorY;
            for (int i = 0; i < 110; ++i) {
                if (i == press) {
                    Hold(Input::KeySpace);
                    pressedAt = c->GetPosition().y;
                }
                Frame();
                if (i == press)
                    Release(Input::KeySpace);
                if (i >= press)
                    apex = std::max(apex, c->GetPosition().y);
            }
            ASSERT_TRUE(OnGround()) << "at " << c->GetPosition().y;
            EXPECT_LT(apex - std::max(pressedAt, floorY),
                      CadrithTerrain::MeasuredMovement.jumpApex + 6.0f)
                << "from " << pressedAt << " over the floor at " << floorY;
        }
    }
}

TEST_F(LevelRun, TheMushroomThrowsTheCharacterUpAsTheLevelDesignAssumes) {
    Start(4);
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    // The mushroom grown by spring (it starts small, which does not throw),
    // the character dropped onto the floor through its middle.
    const auto mushrooms = ObjectsOf<BaseObject>("mushroom");
    ASSERT_EQ(mushrooms.size(), 1u);
    mushrooms.front()->ApplySeason(Season::Spring, Math::Point2D(0.0f, 0.0f), Math::Point2D(2.0f, 2.0f));
    const Math::Point2D above(1291.0f + 32.0f, 200.0f);
    c->SetPosition(above);
    c->SetOldPosition(above);
    c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    float lowest = 1e9f, apex = -1e9f;
    bool bounced = false;
    for (int i = 0; i < 180; ++i) {
        Frame();
        const float y = c->GetPosition().y;
        if (!bounced) {
            lowest = std::min(lowest, y);
            Math::Vector2D v;
            bounced = c->GetVelocity(v) && v.y > 0.0f;
        } else {
            apex = std::max(apex, y);
        }
    }
    ASSERT_TRUE(bounced);
    const float bounce = apex - lowest;
    std::printf("measured: bounce %.1f\n", bounce);
    EXPECT_NEAR(bounce, CadrithTerrain::MeasuredMovement.bounceApex,
                0.03f * CadrithTerrain::MeasuredMovement.bounceApex);
}

// --- Each tutorial level stands still without input.

class StandingLevel : public LevelRun, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(StandingLevel, TheCharacterLandsWithinHalfASecondAndLivesFiveSecondsAndTheBoxesRest) {
    Start(GetParam());
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    int landedAt = -1;
    for (int i = 0; i < 30 && landedAt < 0; ++i) {
        Frame();
        if (OnGround())
            landedAt = i;
    }
    EXPECT_GE(landedAt, 0) << "not on ground within 30 frames at y " << c->GetPosition().y;
    for (int i = 0; i < 300; ++i) {
        Frame();
        ASSERT_EQ(c->isDead, 0) << "frame " << i << " at " << c->GetPosition().x << ", " << c->GetPosition().y;
    }
    EXPECT_TRUE(OnGround());
    for (BoxClass* box : ObjectsOf<BoxClass>()) {
        Math::Vector2D v;
        if (box->GetVelocity(v)) {
            EXPECT_LT(std::abs(v.x) + std::abs(v.y), 1.0f) << box->GetName().c_str();
        }
        EXPECT_GT(box->GetPosition().y, 0.0f) << box->GetName().c_str();
    }
}

INSTANTIATE_TEST_SUITE_P(Tutorials, StandingLevel, ::testing::Values(2u, 3u, 4u, 5u));
INSTANTIATE_TEST_SUITE_P(MainLevels, StandingLevel, ::testing::Values(6u, 7u, 8u));

// Every pool's water is held on both sides by earth (or the world's edge)
// up to its top: it never ends in a face over open air, full or filled by
// the rain, nor against a wall the player cannot see.
TEST_F(LevelRun, EveryPoolsWaterIsHeldOnItsSidesUpToItsTop) {
    int pools = 0;
    for (int level = 2; level <= 8; ++level) {
        Start(static_cast<std::uint32_t>(level));
        const auto waters = ObjectsOf<BaseObject>("water");
        if (waters.empty())
            continue;
        ++pools;
        const BaseObject& water = *waters.front();
        const CadrithTerrain::LayerTerrain& layer = LevelTests::WorldLayer(level);
        const float left = water.GetPosition().x;
        const float right = left + 32.0f * static_cast<float>(water.GetColumnsCount());
        for (const bool west : {true, false}) {
            const float x = west ? left - 1.0f : right + 1.0f;
            for (std::uint32_t row = 0; row < water.GetRowsCount(); ++row) {
                const float y = water.GetPosition().y + 32.0f * static_cast<float>(row) + 16.0f;
                EXPECT_TRUE(CadrithTerrain::InsideSolid(layer, x, y))
                    << "level " << level << ": the water's " << (west ? "west" : "east")
                    << " side stands over open air at " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(pools, 3); // level_Tutorial4's, level2's and level3's
}

// The end's figure walks in over the drawn ground without touching
// anything: it has no gravity and the level has no collision shapes, so
// nothing stops or lifts it.
TEST_F(LevelRun, TheEndsFigureWalksFiveAndAHalfSecondsWithoutAContact) {
    Start(9);
    const auto figures = ObjectsOf<Orvane::Sprite>("character");
    ASSERT_EQ(figures.size(), 1u);
    Orvane::Sprite* figure = figures.front();
    const Math::Point2D from = figure->GetPosition();
    for (int i = 0; i < 330; ++i) {
        Frame();
        // Shape contacts only: the backdrop's rectangle covers the whole
        // scene, which the broad phase records without any contact.
        const Orvane::CollisionQuery q = figure->GetCollisionQuery();
        const int contacts = q.GetNumberOfCollidedSprites(true) + q.GetNumberOfCollidedTileMaps() +
                             q.GetNumberOfCollidedLineSegments() + q.GetNumberOfCollidedCircles();
        ASSERT_EQ(contacts, 0) << "frame " << i << " at " << figure->GetPosition().x << ", "
                               << figure->GetPosition().y << " maps " << q.GetNumberOfCollidedTileMaps() << " sprites " << q.GetNumberOfCollidedSprites(true);
    }
    EXPECT_GT(figure->GetPosition().x, from.x);
    EXPECT_FLOAT_EQ(figure->GetPosition().y, from.y);
}

// --- The route's floors.

class RouteLevel : public LevelRun, public ::testing::WithParamInterface<int> {};

TEST_P(RouteLevel, TheCharacterPlacedOnEachFloorOfTheRouteLandsThereAndTheLastLeadsToTheNextLevel) {
    const int level = GetParam();
    Start(static_cast<std::uint32_t>(level));
    const auto route = CadrithTerrain::TerrainOf(level).route;
    ASSERT_FALSE(route.empty());
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    if (level == 8) {
        // level3's route starts with summer over the water between the
        // start's ledge and the gallery, which the character would drown
        // in: here all of it is dried, for every floor of the route.
        const auto water = ObjectsOf<BaseObject>("water");
        ASSERT_EQ(water.size(), 1u);
        water.front()->ApplySeason(Season::Summer, Math::Point2D(0.0f, 0.0f), Math::Point2D(97.0f, 53.0f));
    }
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const CadrithTerrain::Waypoint& point = route[i];
        SCOPED_TRACE("waypoint " + std::to_string(i));
        ASSERT_TRUE(PlaceAndLand(point.x, point.y + 10.0f));
        EXPECT_NEAR(c->GetPosition().y, point.y, 40.0f);
        EXPECT_EQ(c->isDead, 0);
    }
    // The last one is the portal: the character dropped there reaches the
    // level's end (and so never stands on ground again).
    const CadrithTerrain::Waypoint& portal = route.back();
    c->SetPosition(Math::Point2D(portal.x, portal.y + 10.0f));
    c->SetOldPosition(Math::Point2D(portal.x, portal.y + 10.0f));
    c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    bool atEnd = false;
    for (int i = 0; i < 60 && !atEnd; ++i) {
        Frame();
        atEnd = c->GetMovementSM()->GetCurrentStateName() == "END";
    }
    ASSERT_TRUE(atEnd);
    EXPECT_EQ(c->isDead, 0);
    // And the game goes on to the next level.
    const std::int32_t next = level + 1;
    for (int i = 0; i < 600 && game->GetCurrentLevelIndex() != next; ++i)
        Frame();
    EXPECT_EQ(game->GetCurrentLevelIndex(), next);
}

INSTANTIATE_TEST_SUITE_P(Tutorials, RouteLevel, ::testing::Values(3, 4, 5));
INSTANTIATE_TEST_SUITE_P(MainLevels, RouteLevel, ::testing::Values(6, 7, 8));

// --- level_Tutorial1 by keys alone: walk right and jump at each step.

TEST_F(LevelRun, Tutorial1IsFinishedByWalkingAndJumping) {
    Start(2);
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    Frames(30);
    Hold(Input::KeyD);
    bool left = false;
    for (int i = 0; i < 60 * 20 && !left; ++i) {
        // A jump each time the character stands against a step.
        if (i % 20 == 0 && OnGround() && c->GetPosition().x < 920.0f) {
            Hold(Input::KeySpace);
            Frame();
            Release(Input::KeySpace);
        }
        // Past the portal's middle (983): the walk has met it.
        if (c->GetPosition().x > 990.0f)
            Release(Input::KeyD);
        Frame();
        left = game->GetCurrentLevelIndex() != 2;
    }
    EXPECT_TRUE(left) << "character at " << c->GetPosition().x << ", " << c->GetPosition().y;
    Frames(120);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 3) << "one step to the next level";
}


// --- level_Tutorial2's spikes pit, the first pit a player meets: an
// ordinary running jump clears it, Space pressed anywhere in the last 100
// units before its mouth (the "pit" sign's floor ends at 1760).

TEST_F(LevelRun, ARunningJumpFromTheLastHundredUnitsBeforeTheFirstPitClearsIt) {
    constexpr float Mouth = 1760.0f;
    constexpr float FarSide = 1856.0f;
    constexpr float SignFloorY = 384.0f;
    for (const float before : {10.0f, 40.0f, 70.0f, 100.0f}) {
        SCOPED_TRACE("Space " + std::to_string(before) + " before the mouth");
        Start(3);
        CharacterClass* c = Character();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(PlaceAndLand(Mouth - before - 250.0f, SignFloorY + 40.0f));
        Hold(Input::KeyD);
        for (int i = 0; i < 120 && c->GetPosition().x < Mouth - before; ++i)
            Frame();
        Hold(Input::KeySpace);
        Frame();
        Release(Input::KeySpace);
        bool landed = false;
        for (int i = 0; i < 120 && !landed && c->isDead == 0; ++i) {
            Frame();
            landed = i > 5 && OnGround();
        }
        Release(Input::KeyD);
        EXPECT_EQ(c->isDead, 0);
        EXPECT_TRUE(landed);
        EXPECT_GT(c->GetPosition().x, FarSide);
        EXPECT_NEAR(c->GetPosition().y, SignFloorY + 27.0f, 4.0f);
    }
}

// --- level_Tutorial3's plateau: a drop of 640, above the longest safe fall,
// onto the floor under the lower tree. Its fallen leaves soften it.

class PlateauDrop : public LevelRun {
protected:
    // Walks right off the plateau's edge from near it; true when the
    // character died within three seconds.
    bool WalkOffThePlateau() {
        CharacterClass* c = Character();
        EXPECT_TRUE(PlaceAndLand(640.0f, 780.0f));
        Frames(30);
        EXPECT_NEAR(c->GetPosition().y, 736.0f + 30.0f, 8.0f); // standing on the plateau
        Hold(Input::KeyD);
        bool dead = false;
        bool wentOver = false;
        for (int i = 0; i < 180 && !dead; ++i) {
            Frame();
            if (c->GetPosition().x > 760.0f)
                Release(Input::KeyD);
            wentOver = wentOver || c->GetPosition().y < 500.0f;
            dead = c->isDead != 0;
        }
        Release(Input::KeyD);
        EXPECT_TRUE(wentOver) << "the character never left the plateau";
        return dead;
    }
};

TEST_F(PlateauDrop, KillsWithoutLeaves) {
    Start(4);
    ASSERT_NE(Character(), nullptr);
    EXPECT_TRUE(WalkOffThePlateau());
}

TEST_F(PlateauDrop, DoesNotKillOntoTheFallenLeavesOfTheLowerTree) {
    Start(4);
    ASSERT_NE(Character(), nullptr);
    // Fall on the tree at (738, 96): its leaves fall onto the floor below.
    BaseObject* lower = nullptr;
    for (BaseObject* tree : ObjectsOf<BaseObject>("tree"))
        if (tree->GetPosition().y < 200.0f)
            lower = tree;
    ASSERT_NE(lower, nullptr);
    lower->ApplySeason(Season::Fall, Math::Point2D(0.0f, 0.0f), Math::Point2D(10.0f, 10.0f));
    Frames(240);
    ASSERT_FALSE(ObjectsOf<Orvane::Sprite>("leaves").empty());
    EXPECT_FALSE(WalkOffThePlateau());
}

} // namespace LevelTerrainTest
