// The character's movement on machines that do not draw 60 frames a
// second, on the real engines and the generated levels: with the game's
// frame clock moving 16.7, 20, 33.3 or 50 ms a frame, the jump is as high,
// the walk and the free look as fast per real second, and a jump just after
// walking off a step still comes, as at 1/60 s a frame; after one stall
// while walking the character is on the floor and Space jumps.

#include "levels/LevelRun.h"

#include "game/Cadrith_CameraClass.h"
#include "input/Input_KeyCode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace MovementAtFrameLengthsTest {

using LevelTests::LevelRun;

constexpr double Sixtieth = CadrithTest::FrameMilliseconds;
// Under the sanitizers (CADRITH_FRAME_WALKS_SUBSET, tests/levels/CMakeLists.txt)
// the longest lengths, the latest taps and the longest stall.
#ifndef CADRITH_FRAME_WALKS_SUBSET
constexpr double frameLengths[] = {16.7, 20.0, 100.0 / 3.0, 50.0};
constexpr double stepFrameLengths[] = {Sixtieth, 16.7, 20.0, 100.0 / 3.0, 50.0};
constexpr double stepDelays[] = {0.0, 50.0, 100.0};
constexpr double stallLengths[] = {100.0, 250.0, 500.0};
#else
constexpr double frameLengths[] = {50.0};
constexpr double stepFrameLengths[] = {100.0 / 3.0, 50.0};
constexpr double stepDelays[] = {100.0};
constexpr double stallLengths[] = {500.0};
#endif

std::string LengthName(double milliseconds) {
    if (milliseconds == Sixtieth)
        return "sixtieth";
    const auto tenths = static_cast<int>(std::lround(milliseconds * 10.0));
    return std::to_string(tenths / 10) + "_" + std::to_string(tenths % 10) + "ms";
}

class MovementRun : public LevelRun {
protected:
    // Frames of length (1/60 s when 0) from now on.
    void UseFrames(double length) {
        if (length > 0.0)
            game.SetFrameLength(length);
        else
            game.UseSixtiethFrames();
    }
    // Frames until milliseconds of the clock have passed.
    void Run(double milliseconds) {
        const double end = game.Now() + milliseconds;
        while (game.Now() + 1.0e-6 < end)
            Frame();
    }
    // A key down for one frame.
    void Tap(int key) {
        Hold(key);
        Frame();
        Release(key);
        Frame();
    }
};

// --- Jump, walk and free look.

struct Movement {
    float jumpApex = 0.0f; // above the standing height
    double walkPerSecond = 0.0;
    double lookPerSecond = 0.0; // the free look's camera, sideways
};

class MovementAtFrameLengths : public MovementRun, public ::testing::WithParamInterface<double> {
protected:
    // On level_Tutorial1's long floor.
    Movement Measure(double frameLength) {
        Movement measured;
        Start(LevelTests::OpenFloorLevel);
        CharacterClass* c = Character();
        EXPECT_NE(c, nullptr);
        if (c == nullptr || !PlaceAndLand(LevelTests::OpenFloorX, LevelTests::OpenFloorY + 40.0f)) {
            ADD_FAILURE() << "the character did not land";
            return measured;
        }
        // At rest on the floor, then the frames of the length measured.
        Run(1000.0);
        UseFrames(frameLength);
        Run(200.0);
        EXPECT_TRUE(c->IsOnGround(0.0f)) << "not on the floor";
        const float floorY = c->GetPosition().y;

        // A standing jump's apex.
        Tap(Input::KeySpace);
        float apex = floorY;
        const double jumpEnd = game.Now() + 2000.0;
        while (game.Now() < jumpEnd) {
            Frame();
            apex = std::max(apex, c->GetPosition().y);
        }
        measured.jumpApex = apex - floorY;
        EXPECT_TRUE(OnGround()) << "not back on the floor";

        // The free look, A held, over a second and a half (the level's
        // left edge is farther than that from the floor's start), and
        // back.
        Tap(Input::KeyLeftControl);
        Hold(Input::KeyA);
        Run(200.0);
        const float cameraX0 = CameraPosition().x;
        const double lookStart = game.Now();
        Run(1500.0);
        measured.lookPerSecond =
            (cameraX0 - CameraPosition().x) * 1000.0 / (game.Now() - lookStart);
        Release(Input::KeyA);
        Tap(Input::KeyLeftControl);
        Run(2000.0);

        // The steady walk over three seconds.
        Hold(Input::KeyD);
        Run(500.0);
        const float x0 = c->GetPosition().x;
        const double walkStart = game.Now();
        Run(3000.0);
        measured.walkPerSecond = (c->GetPosition().x - x0) * 1000.0 / (game.Now() - walkStart);
        Release(Input::KeyD);
        return measured;
    }
};

TEST_P(MovementAtFrameLengths, JumpWalkAndFreeLookAgreeWithSixtyFramesASecondWithinTwoPercent) {
    // At 1/60 s a frame, measured once for every length.
    static const Movement sixty = Measure(0.0);
    const Movement here = Measure(GetParam());
    std::printf(
        "at 1/60 s: apex %.1f, walk %.1f/s, look %.1f/s; at %.1f ms: apex %.1f, walk %.1f/s, "
        "look %.1f/s\n",
        sixty.jumpApex, sixty.walkPerSecond, sixty.lookPerSecond, GetParam(), here.jumpApex,
        here.walkPerSecond, here.lookPerSecond);
    ASSERT_GT(sixty.jumpApex, 100.0f);
    ASSERT_GT(sixty.walkPerSecond, 100.0);
    ASSERT_GT(sixty.lookPerSecond, 100.0);
    EXPECT_NEAR(here.jumpApex, sixty.jumpApex, 0.02f * sixty.jumpApex);
    EXPECT_NEAR(here.walkPerSecond, sixty.walkPerSecond, 0.02 * sixty.walkPerSecond);
    EXPECT_NEAR(here.lookPerSecond, sixty.lookPerSecond, 0.02 * sixty.lookPerSecond);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, MovementAtFrameLengths, ::testing::ValuesIn(frameLengths),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return LengthName(info.param);
                         });

// --- A jump just after walking off a step.

// level2's first step: the east ground (128) ends at x 1088 over the cave
// (96). The character walks left off it, and Space, tapped for 100 ms a
// moment after it left the ground, jumps: the movement machine keeps the
// ground 0.1 s after the feet leave it, and allows a jump for 0.1 s in the
// air after that.
class JumpOffAStep : public MovementRun,
                     public ::testing::WithParamInterface<std::tuple<double, double>> {};

TEST_P(JumpOffAStep, SpaceTappedWithinTheGraceAfterWalkingOffJumps) {
    const auto [frameLength, delay] = GetParam();
    Start(7);
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(PlaceAndLand(1180.0f, 200.0f));
    UseFrames(frameLength);
    Run(500.0);
    ASSERT_TRUE(c->IsOnGround(0.0f));
    const float groundY = c->GetPosition().y;
    Hold(Input::KeyA);
    // Until the feet leave the east ground's edge.
    const double walkEnd = game.Now() + 3000.0;
    while (game.Now() < walkEnd && !c->IsOffGround(0.0f))
        Frame();
    ASSERT_TRUE(c->IsOffGround(0.0f)) << "never walked off the step";
    const double off = game.Now();
    Run(delay);
    const double pressed = game.Now() - off;
    Hold(Input::KeySpace);
    Run(100.0);
    Release(Input::KeySpace);
    float highest = c->GetPosition().y;
    const double end = game.Now() + 1000.0;
    while (game.Now() < end) {
        Frame();
        highest = std::max(highest, c->GetPosition().y);
    }
    Release(Input::KeyA);
    EXPECT_GT(highest, groundY + 60.0f)
        << "Space " << delay << " ms after leaving the ground (pressed " << pressed
        << " ms after the frame that showed it off) gave no jump";
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, JumpOffAStep,
                         ::testing::Combine(::testing::ValuesIn(stepFrameLengths),
                                            ::testing::ValuesIn(stepDelays)),
                         [](const ::testing::TestParamInfo<std::tuple<double, double>>& info) {
                             return LengthName(std::get<0>(info.param)) + "_after" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param))) +
                                    "ms";
                         });

// --- A stall while walking.

// One frame of a stall (a level's files loading, a window dragged, the
// focus lost) while the character walks along level_Tutorial1's long floor
// at 1/60 s a frame: it stays on the floor, and Space, held for 100 ms from
// the frame after the stall or one of the two after that, jumps.
class StallWhileWalking : public MovementRun,
                          public ::testing::WithParamInterface<std::tuple<double, int>> {};

TEST_P(StallWhileWalking, TheCharacterStaysOnTheFloorAndTheNextSpaceJumps) {
    const auto [stall, framesAfter] = GetParam();
    Start(LevelTests::OpenFloorLevel);
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(PlaceAndLand(LevelTests::OpenFloorX, LevelTests::OpenFloorY + 40.0f));
    Run(1000.0);
    Hold(Input::KeyD);
    Run(500.0);
    game.Stall(stall);
    Frame();
    Frames(framesAfter);
    EXPECT_TRUE(OnGround()) << "put in the air by the stall";
    const float floorY = c->GetPosition().y;
    Hold(Input::KeySpace);
    Run(100.0);
    Release(Input::KeySpace);
    float highest = floorY;
    const double end = game.Now() + 1000.0;
    while (game.Now() < end) {
        Frame();
        highest = std::max(highest, c->GetPosition().y);
    }
    Release(Input::KeyD);
    EXPECT_GT(highest, floorY + 100.0f) << "Space gave no jump";
}

INSTANTIATE_TEST_SUITE_P(Stalls, StallWhileWalking,
                         ::testing::Combine(::testing::ValuesIn(stallLengths),
                                            ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<double, int>>& info) {
                             return std::to_string(static_cast<int>(std::get<0>(info.param))) +
                                    "msThenSpaceAfter" + std::to_string(std::get<1>(info.param)) +
                                    "Frames";
                         });

} // namespace MovementAtFrameLengthsTest
