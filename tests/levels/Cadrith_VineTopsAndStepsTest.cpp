// The two places a player leaves by a jump and where a jump once went
// missing: the top of a vine and the wall of a step, on the real engines.
//
// A vine is climbed with W held, and W holds the vine only while the
// character touches it: at the top it climbs out of the vine, drops back
// and catches it again, a bob of about 9 frames of which 3 hold the vine.
// That is the climbing rule. The ledge a vine leads to lies under the
// vine's top, so every moment of the bob is a place to leave from: letting
// go of W leaves the character hanging on the vine (or, out of it at that
// moment, dropping onto the ledge), and A or D with Space takes it onto the
// ledge.
//
// A step's wall: the character pressed against it as it comes down beside
// the step's edge (stepping off backwards and turning back, or a jump that
// ends just short of the top) catches the edge, and the physics holds it
// there for as long as it pushes into the wall. The wall of a step counts as
// ground while it is touched, so Space jumps from there too.

#include "levels/LevelRun.h"

#include "input/Input_KeyCode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace VineTopsAndStepsTest {

using LevelTests::LevelRun;
using LevelTests::WorldLayer;

// --- Vine tops.

struct VineTop {
    int level;
    float vineX;       // the vine map's left edge
    const char* ledge; // the floor its top leads to
    int side;          // -1: the ledge lies to the left (A), 1: to the right (D)
};

constexpr VineTop vineTops[] = {
    {.level = 6, .vineX = 1710, .ledge = "high road", .side = 1},
    {.level = 6, .vineX = 2262, .ledge = "east shelf", .side = 1},
    {.level = 6, .vineX = 1335, .ledge = "box ledge", .side = -1},
    {.level = 3, .vineX = 2603, .ledge = "portal ledge", .side = -1},
};

class VineTops : public LevelRun, public ::testing::WithParamInterface<VineTop> {
protected:
    const CadrithTerrain::FloorSpan& Ledge() const {
        for (const CadrithTerrain::FloorSpan& floor : WorldLayer(GetParam().level).floors)
            if (std::string(floor.name) == GetParam().ledge)
                return floor;
        static const CadrithTerrain::FloorSpan none{};
        ADD_FAILURE() << "no floor \"" << GetParam().ledge << "\"";
        return none;
    }
    // The vine's top cell: where the vine map ends.
    float VineTop() const {
        for (BaseObject* vine : ObjectsOf<BaseObject>("vine"))
            if (vine->GetPosition().x == GetParam().vineX)
                return vine->GetPosition().y + 32.0f * static_cast<float>(vine->GetRowsCount());
        ADD_FAILURE() << "no vine at " << GetParam().vineX;
        return 0.0f;
    }
    // The character hung on the vine two cells under its top, then W held
    // until it climbs no higher: it bobs at the top. W stays held.
    void ClimbToTheTop() {
        CharacterClass* c = Character();
        const Math::Point2D at(GetParam().vineX + 16.0f, VineTop() - 64.0f);
        c->SetPosition(at);
        c->SetOldPosition(at);
        c->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        Hold(Input::KeyW);
        ASSERT_GT(RiseUntilStill(30, 300), VineTop()) << "the character never reached the vine's top";
    }
    // Frames until the character stands or dies (90 at most); whether it
    // stands on the ledge, alive (or on the box that level1's box ledge
    // carries: up to 120 above the ledge).
    ::testing::AssertionResult StandsOnTheLedge(const char* after) {
        CharacterClass* c = Character();
        for (int i = 0; i < 90 && c->isDead == 0 && !(i > 5 && OnGround()); ++i)
            Frame();
        const CadrithTerrain::FloorSpan& ledge = Ledge();
        const Math::Point2D at = c->GetPosition();
        if (c->isDead == 0 && OnGround() && at.y > ledge.y && at.y < ledge.y + 120.0f &&
            at.x > ledge.x1 && at.x < ledge.x2)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << after << ": at " << at.x << ", " << at.y << (c->isDead != 0 ? ", dead" : "")
               << ", " << c->GetMovementSM()->GetCurrentStateName().c_str() << "; the ledge is at "
               << ledge.y << " from " << ledge.x1 << " to " << ledge.x2;
    }
};

// Two bobs' worth of moments: each lets go of W and presses the ledge's
// side with Space in the same frame, as the README teaches.
TEST_P(VineTops, FromAnyMomentOfTheBobAtTheTopTheSideKeyWithSpaceReachesTheLedge) {
    Start(static_cast<std::uint32_t>(GetParam().level));
    ASSERT_NE(Character(), nullptr);
    const int side = GetParam().side < 0 ? Input::KeyA : Input::KeyD;
    for (int moment = 0; moment < 18; ++moment) {
        ClimbToTheTop();
        Frames(moment);
        Release(Input::KeyW);
        Hold(side);
        Hold(Input::KeySpace);
        Frame();
        Release(Input::KeySpace);
        Frames(20);
        Release(side);
        EXPECT_TRUE(StandsOnTheLedge(("jumped off at moment " + std::to_string(moment)).c_str()));
        Character()->isDead = 0;
    }
}

// Letting go of W at any moment of the bob leaves the character at the top:
// holding the vine, or standing on the ledge under its top; never fallen.
TEST_P(VineTops, LettingGoOfWAtAnyMomentOfTheBobRestsTheCharacterAtTheTop) {
    Start(static_cast<std::uint32_t>(GetParam().level));
    ASSERT_NE(Character(), nullptr);
    for (int moment = 0; moment < 18; ++moment) {
        ClimbToTheTop();
        Frames(moment);
        Release(Input::KeyW);
        Frames(60);
        CharacterClass* c = Character();
        const float y = c->GetPosition().y;
        EXPECT_TRUE(c->isDead == 0 && y > Ledge().y && (c->IsClimbing(0.0f) || OnGround()))
            << "let go at moment " << moment << ": at " << c->GetPosition().x << ", " << y << ", "
            << c->GetMovementSM()->GetCurrentStateName().c_str()
            << (c->isDead != 0 ? ", dead" : "");
        c->isDead = 0;
    }
}

INSTANTIATE_TEST_SUITE_P(LedgeVines, VineTops, ::testing::ValuesIn(vineTops),
                         [](const ::testing::TestParamInfo<VineTop>& info) {
                             return "level" + std::to_string(info.param.level) + "vine" +
                                    std::to_string(static_cast<int>(info.param.vineX));
                         });

// --- The walls of steps.

struct StepWall {
    int level;
    float wallX; // the step's face, which the character meets walking right
    float top;   // the step's floor
    float below; // the floor at the face's foot
};

// level_Tutorial1's first step and level_Tutorial2's second, where jumps
// went missing.
constexpr StepWall stepWalls[] = {
    {.level = 2, .wallX = 480, .top = 256, .below = 160},
    {.level = 3, .wallX = 800, .top = 384, .below = 288},
};

class StepWalls : public LevelRun, public ::testing::WithParamInterface<StepWall> {
protected:
    // Frames until the character has stood on the ground, or hung still in
    // the air, for 8 frames (200 at most).
    void Settle() {
        CharacterClass* c = Character();
        int ground = 0, hanging = 0;
        for (int i = 0; i < 200 && ground < 8 && hanging < 8; ++i) {
            Frame();
            Math::Vector2D v;
            c->GetVelocity(v);
            ground = OnGround() ? ground + 1 : 0;
            hanging = !OnGround() && std::abs(v.y) < 0.5f && i > 5 ? hanging + 1 : 0;
        }
    }
    // With D still held into the wall: unless the character already stands
    // on the step, Space (held 3 frames) lifts it by at least 20 units.
    ::testing::AssertionResult SpaceJumps(const std::string& how) {
        CharacterClass* c = Character();
        const Math::Point2D before = c->GetPosition();
        if (before.y > GetParam().top + 20.0f)
            return ::testing::AssertionSuccess(); // up on the step already
        const std::string state = c->GetMovementSM()->GetCurrentStateName().c_str();
        Hold(Input::KeySpace);
        float highest = before.y;
        for (int i = 0; i < 30; ++i) {
            if (i == 3)
                Release(Input::KeySpace);
            Frame();
            highest = std::max(highest, c->GetPosition().y);
        }
        Release(Input::KeySpace);
        if (highest >= before.y + 20.0f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << how << ": Space at " << before.x << ", " << before.y
                                             << " (" << state << ") lifted it to " << highest;
    }
};

// Back off the step's edge with A, a pause, then D into the wall below it
// while the character comes down beside it, and Space.
TEST_P(StepWalls, SpaceJumpsAtTheWallAfterSteppingOffTheEdgeAndTurningBack) {
    const StepWall& wall = GetParam();
    Start(static_cast<std::uint32_t>(wall.level));
    ASSERT_NE(Character(), nullptr);
    for (const int back : {15, 16, 17, 18})
        for (const int pause : {20, 30})
            for (const int into : {32, 39, 46}) {
                Release(Input::KeyD);
                ASSERT_TRUE(PlaceAndLand(wall.wallX + 56.0f, wall.top + 40.0f));
                Hold(Input::KeyA);
                Frames(back);
                Release(Input::KeyA);
                Frames(pause);
                Hold(Input::KeyD);
                Frames(into);
                EXPECT_TRUE(SpaceJumps("A " + std::to_string(back) + ", pause " +
                                       std::to_string(pause) + ", D " + std::to_string(into)));
                Release(Input::KeyD);
            }
}

// A running jump at the step, D held, from distances where it ends at the
// wall near the step's edge; Space once it has come to rest.
TEST_P(StepWalls, SpaceJumpsAtTheWallAfterARunningJumpThatFellShort) {
    const StepWall& wall = GetParam();
    Start(static_cast<std::uint32_t>(wall.level));
    ASSERT_NE(Character(), nullptr);
    for (float distance = 180.0f; distance <= 232.0f; distance += 2.0f) {
        Release(Input::KeyD);
        ASSERT_TRUE(PlaceAndLand(wall.wallX - 300.0f, wall.below + 40.0f));
        Hold(Input::KeyD);
        for (int i = 0; i < 300 && Character()->GetPosition().x < wall.wallX - distance; ++i)
            Frame();
        Hold(Input::KeySpace);
        Frames(3);
        Release(Input::KeySpace);
        Settle();
        EXPECT_TRUE(SpaceJumps("jumped " + std::to_string(static_cast<int>(distance)) +
                               " before the wall"));
        Release(Input::KeyD);
    }
}

INSTANTIATE_TEST_SUITE_P(TutorialSteps, StepWalls, ::testing::ValuesIn(stepWalls),
                         [](const ::testing::TestParamInfo<StepWall>& info) {
                             return "level" + std::to_string(info.param.level) + "x" +
                                    std::to_string(static_cast<int>(info.param.wallX));
                         });

} // namespace VineTopsAndStepsTest
