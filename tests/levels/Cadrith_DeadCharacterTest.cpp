// A dead character ends no level, on the real engines: from its death until
// the respawn puts it at the flag the portal does not take it. level3's
// start ledge lies at the top of the sea: walked off either end, the
// character drowns, and its body goes on sinking during the fade; off the
// east end it sinks onto the gallery, where the portal stands. It once
// finished the level from there.
//
// And the respawn puts it at the flag at rest, however it died: the body
// once kept the speed it sank or fell with, and after a death on the
// ground it kept no gravity at all, so it hung a few units over the flag's
// floor while a held walk key carried it through the air. From the next
// update it is alive, and its keys move it.

#include "levels/RouteWalk.h"

#include "input/Input_KeyCode.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace DeadCharacterTest {

using LevelTests::LevelRun;

constexpr std::uint32_t Level3 = 8;
// level3's flag; the character stands about 27 above the floor it stands
// on, and the flag stands 34 above the ledge.
constexpr float FlagX = 1026.0f;
constexpr float LedgeTop = 1696.0f, StandingHeight = 27.0f;

struct LedgeWalk {
    const char* what;
    int key;    // the walk key held from the start
    int frames; // how long it is held: about 0.8 s takes the character past the ledge's end
};

void PrintTo(const LedgeWalk& walk, std::ostream* out) {
    *out << "the " << walk.what << " end";
}

constexpr LedgeWalk walks[] = {
    {.what = "east", .key = Input::KeyD, .frames = 48},
    {.what = "west", .key = Input::KeyA, .frames = 48},
};

class WalkOffLevel3sStartLedge : public LevelRun, public ::testing::WithParamInterface<LedgeWalk> {};

// The walk key held for 0.8 s and let go: the character walks off the
// ledge into the sea and drowns; the level goes on, the movement machine
// never leaves the level, and after the fade the character stands alive on
// the ledge at the flag.
TEST_P(WalkOffLevel3sStartLedge, DrownsAndStandsAgainAtTheFlagWithoutEndingTheLevel) {
    const LedgeWalk& walk = GetParam();
    Start(Level3);
    CharacterClass* c = Character();
    ASSERT_NE(c, nullptr);
    Frames(30);
    Hold(walk.key);
    int update = 0, diedAt = -1, standingAgainAt = -1;
    for (; update < 600 && standingAgainAt < 0; ++update) {
        if (update == walk.frames)
            Release(walk.key);
        Frame();
        ASSERT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(Level3))
            << "the level ended at update " << update << " (dead from update " << diedAt << ")";
        ASSERT_FALSE(game->IsLevelSwitchPending()) << "at update " << update;
        c = Character();
        const std::string movement = c->GetMovementSM()->GetCurrentStateName().c_str();
        ASSERT_TRUE(movement == "OnGround" || movement == "InTheAir")
            << movement << " at update " << update << " (dead from update " << diedAt << ")";
        if (diedAt < 0 && c->isDead != 0)
            diedAt = update;
        // Back at the flag it drops the few units onto the ledge: it stands
        // once a floor under its feet holds it.
        if (diedAt >= 0 && c->isDead == 0 && c->GetDeadSM()->GetCurrentStateName() == "Alive" &&
            OnGround() && c->IsOnGround(0.0f))
            standingAgainAt = update;
    }
    ASSERT_GE(diedAt, 0) << "the walk off the " << walk.what << " end never drowned";
    ASSERT_GE(standingAgainAt, 0) << "dead from update " << diedAt << ", never standing again";
    const Math::Point2D at = c->GetPosition();
    EXPECT_NEAR(at.x, FlagX, 1.0f) << "dead from update " << diedAt << ", standing at update "
                                   << standingAgainAt;
    EXPECT_NEAR(at.y, LedgeTop + StandingHeight, 3.0f);
    // And it stays there, alive, in the level.
    Frames(60);
    EXPECT_EQ(game->GetCurrentLevelIndex(), static_cast<std::int32_t>(Level3));
    EXPECT_EQ(Character()->isDead, 0);
    EXPECT_TRUE(OnGround());
}

INSTANTIATE_TEST_SUITE_P(Level3, WalkOffLevel3sStartLedge, ::testing::ValuesIn(walks),
                         [](const ::testing::TestParamInfo<LedgeWalk>& info) {
                             return std::string(info.param.what) + "End";
                         });

// --- The respawn.

struct Death {
    const char* what;
    std::uint32_t level;
    // The route's steps that lead to the place of the death (none: the
    // level's start).
    std::span<const LevelRoutes::Step> approach = {};
    int key; // the walk key held from the approach's end into the death and through the respawn
};

void PrintTo(const Death& death, std::ostream* out) {
    *out << "death by " << death.what;
}

const Death deaths[] = {
    // level3's start ledge ends over the sea: the body sinks in the water.
    {.what = "water", .level = 8, .key = Input::KeyD},
    // level_Tutorial2's pit, walked into from its edge: the body drops
    // through the spikes onto the pit's floor.
    {.what = "spikes", .level = 3, .approach = std::span(LevelRoutes::tutorial2).first(1), .key = Input::KeyD},
    // level_Tutorial3's plateau, walked off where autumn's leaves would
    // soften the drop: dead on the ground where it lands.
    {.what = "a fall", .level = 4, .key = Input::KeyD},
};

class Respawn : public LevelTests::RouteWalk, public ::testing::WithParamInterface<Death> {
protected:
    // The character as each update leaves it to the physics step (its own
    // update done).
    struct Sample {
        std::string life, movement;
        Math::Point2D at = {};
        Math::Vector2D velocity = {};
        std::vector<float> gravity = {}; // the magnitudes of the gravity forces on its body
        bool onGround = false;      // its last pass found a floor under it
    };

    void SeeStep(Orvane::Game::UpdateStep step) override {
        CharacterClass* c = Character();
        if (step != Orvane::Game::UpdateStep::Physics || c == nullptr)
            return;
        Sample sample{.life = c->GetDeadSM()->GetCurrentStateName().c_str(),
                      .movement = c->GetMovementSM()->GetCurrentStateName().c_str(),
                      .at = c->GetPosition(),
                      .onGround = c->IsOnGround(0.0f)};
        c->GetVelocity(sample.velocity);
        if (Physics2D::RigidBody* body = game->GetPhysicsEngine()->GetRigidBody(c->GetPhysicsId())) {
            Physics2D::Forces& forces = body->GetForces();
            for (std::uint32_t i = 0; i < forces.GetSlotCount(); ++i)
                if (auto* gravity = dynamic_cast<Physics2D::GravityForce*>(forces.GetForce(i)))
                    sample.gravity.push_back(gravity->GetMagnitude());
        }
        samples.push_back(sample);
    }

    std::vector<Sample> samples;
};

// Whatever killed it, the character comes back at the flag at rest with
// the air's gravity on its body, and is alive in the next update. The walk
// key, held from before the death through the whole respawn, walks it on
// from there at once; it drops the few units onto the floor and stands.
TEST_P(Respawn, PutsTheCharacterAtTheFlagAtRestAliveInTheNextUpdate) {
    const Death& death = GetParam();
    UseMachineHands();
    Begin(death.level);
    ASSERT_NE(Character(), nullptr);
    const Orvane::Sprite* start = FindSpriteByName("start");
    ASSERT_NE(start, nullptr);
    const Math::Point2D flag = start->GetPosition();
    Ticks(30);
    for (const LevelRoutes::Step& step : death.approach)
        ASSERT_EQ(Play(step, death.level), "") << step.what;

    Want(death.key, true);
    for (int i = 0; i < 900 && Character()->isDead == 0; ++i)
        Tick();
    ASSERT_EQ(Character()->isDead, 1) << "never died, at " << Character()->GetPosition().x << ", "
                                      << Character()->GetPosition().y;
    samples.clear();
    // The fade takes a second; the respawn and the landing follow.
    Ticks(120);

    std::size_t respawn = 0;
    while (respawn < samples.size() && samples[respawn].life == "Dead")
        ++respawn;
    ASSERT_LT(respawn + 3, samples.size()) << "no respawn within 2 s of the death";
    ASSERT_GT(respawn, 0u) << "not dead in the update after the death";
    const Sample& back = samples[respawn];
    EXPECT_EQ(back.life, "Respawn");
    EXPECT_EQ(back.at.x, flag.x) << "put at the flag";
    EXPECT_EQ(back.at.y, flag.y) << "put at the flag";
    EXPECT_EQ(back.velocity.x, 0.0f) << "at rest";
    EXPECT_EQ(back.velocity.y, 0.0f) << "at rest";
    EXPECT_EQ(back.gravity, std::vector<float>{100.0f}) << "the air's gravity";
    EXPECT_EQ(samples[respawn + 1].life, "Alive") << "the update after the respawn";

    // The held key walks it from that update on.
    const float towards = death.key == Input::KeyD ? 1.0f : -1.0f;
    EXPECT_GT(towards * (samples[respawn + 3].at.x - flag.x), 0.5f)
        << "two updates after it came back alive";
    // And it lands on the floor under the flag: alive, on the ground by the
    // movement machine and by the pass under it, with the ground's weak
    // gravity.
    std::size_t stood = respawn;
    while (stood < samples.size() &&
           !(samples[stood].life == "Alive" && samples[stood].movement == "OnGround" && samples[stood].onGround))
        ++stood;
    ASSERT_LT(stood, samples.size()) << "never stood again after the respawn";
    EXPECT_LE(stood - respawn, 12u) << "updates from the respawn to standing";
    const Sample& standing = samples[stood];
    EXPECT_LE(standing.at.y, flag.y);
    EXPECT_GT(standing.at.y, flag.y - 10.0f) << "on the floor under the flag";
    EXPECT_EQ(standing.gravity, std::vector<float>{1.0f}) << "the ground's weak gravity";
    EXPECT_GT(towards * (samples.back().at.x - flag.x), 20.0f)
        << (samples.size() - 1 - stood) << " updates after it stood";
}

INSTANTIATE_TEST_SUITE_P(Deaths, Respawn, ::testing::ValuesIn(deaths),
                         [](const ::testing::TestParamInfo<Death>& info) {
                             std::string name = std::string("By_") + info.param.what;
                             for (char& letter : name)
                                 if (letter == ' ')
                                     letter = '_';
                             return name;
                         });

} // namespace DeadCharacterTest
