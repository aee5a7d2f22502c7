// The particle systems of the three main levels, built through the game's
// own level factory: the falling leaves of level1 and level2 and the rain of
// level2 and level3, with their values, their place at the end of "layer1",
// and which way their particles go in the level.

#include "CadrithTestSupport.h"

#include "engine/Engine_ParticleSystem.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_ParticleSystem.h"
#include "game/Cadrith_SeasonHandlers.h"
#include "game/generated/Cadrith_MyLevelFactory.h"
#include "renderer/Renderer_ITexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace MainLevelParticlesTest {

// One system as the level's table gives it; the values the two kinds share
// are checked in the tests.
struct SystemCase {
    // The level index, which is also the number in the names of the cases below: level6Leaves
    // belongs to LevelIndex::Level1.
    std::int32_t level;
    // Place in levelObjectPointers where the level's creator leaves the object. System looks it up
    // there.
    std::int32_t slot;
    const char* name;
    const char* texture;
    std::uint32_t pool;
    float box;
    Math::Vector2D gravity;
    // The ends of the emitting line, relative to the system and before its turn by 180 degrees.
    Math::Point2D startPoint;
    Math::Point2D endPoint;
    float z;
    Math::Point2D position;
    bool visible;
    float rateMin, rateMax;
    float lifeMin, lifeMax;
    float speedMin, speedMax;
    // Decides in which frame the particles' positions, velocities and gravity are read: true for
    // the system's own turned frame, false for the level's.
    bool local;
};

// The two leaf systems differ just in level, slot, texture and position. Gravity is positive here
// and still pulls down, because the leaves live in the system's frame, which is turned by 180
// degrees.
constexpr SystemCase LeavesOf(std::int32_t level, std::int32_t slot, const char* texture,
                              Math::Point2D position) {
    // Designated initialisers must keep the order in which SystemCase declares its fields, so a
    // new field needs the same place in both builders.
    return {.level = level,
            .slot = slot,
            .name = "leavesParticle",
            .texture = texture,
            .pool = 10,
            .box = 256.0f,
            .gravity = {0.0f, 9.8f},
            .startPoint = {-224.0f, 0.0f},
            .endPoint = {0.0f, 0.0f},
            .z = 3.0f,
            .position = position,
            .visible = true,
            .rateMin = 1.0f,
            .rateMax = 2.0f,
            .lifeMin = 8.0f,
            .lifeMax = 8.0f,
            .speedMin = 16.0f,
            .speedMax = 32.0f,
            .local = true};
}

// Rain uses level coordinates, so its downward gravity is negative, opposite in sign to that of
// the leaves. Its line is symmetric about the system, so the turn by 180 degrees leaves the
// covered span unchanged.
constexpr SystemCase RainOf(std::int32_t level, std::int32_t slot, const char* texture,
                            Math::Point2D position) {
    return {.level = level,
            .slot = slot,
            .name = "rain",
            .texture = texture,
            .pool = 250,
            .box = 3072.0f,
            .gravity = {0.0f, -49.0f},
            .startPoint = {128.0f, 0.0f},
            .endPoint = {-128.0f, 0.0f},
            .z = -0.5f,
            .position = position,
            .visible = false,
            .rateMin = 10.0f,
            .rateMax = 20.0f,
            .lifeMin = 15.0f,
            .lifeMax = 20.0f,
            .speedMin = 10.0f,
            .speedMax = 32.0f,
            .local = false};
}

const SystemCase level6Leaves = LeavesOf(6, 279, "leaf_particle0.png", {188.0f, -224.0f});
// Level 7 has two systems in neighbouring slots, the rain before the leaves, which is also the
// order in which they are created.
const SystemCase level7Rain = RainOf(7, 351, "Rain_particle.png", {770.0f, 1761.0f});
const SystemCase level7Leaves = LeavesOf(7, 352, "leaf_particle1.png", {-12.0f, -365.0f});
const SystemCase level8Rain = RainOf(8, 396, "Rain_particle0.png", {2167.0f, 1855.0f});

// GetParticles gives the whole pool, unused entries included, so its size says nothing about how
// many particles are in flight.
std::size_t Alive(const Orvane::ParticleSystem& system) {
    std::size_t count = 0;
    for (const Orvane::ParticleState& particle : system.GetParticles())
        count += particle.alive != 0;
    return count;
}

class MainLevelParticlesTest : public CadrithTest::GameFixture {
protected:
    // The game goes first, while the factory it was created with is still held by the levels
    // member, which is destroyed after this body. The global slots are then cleared so that the
    // next test cannot pick up pointers to objects of this one.
    ~MainLevelParticlesTest() override {
        game.Reset();
        for (Orvane::GameObject*& slot : levelObjectPointers)
            slot = nullptr;
    }

    // The game over the level factory on level, built (its first frame) but
    // not yet updated.
    void Build(std::int32_t level) {
        // The factory is held by the fixture as well as handed to the game, because the tests read
        // its layer1 after the build.
        levels = new MyLevelFactory();
        levels->Reset();
        Create(levels.Get(), static_cast<std::uint32_t>(level));
        // Just one frame: a second would update the level, and ExpectSystem could no longer count
        // on finding no live particle.
        Frame();
        ASSERT_EQ(game->GetCurrentLevelIndex(), level);
    }

    // Gives null for an empty slot and also for a slot holding another kind of object, so callers
    // assert on the result before using it.
    static Orvane::ParticleSystem* System(const SystemCase& system) {
        return dynamic_cast<Orvane::ParticleSystem*>(levelObjectPointers[system.slot]);
    }
    // The names of the last count objects the build made, by id (the
    // order of construction).
    static std::vector<std::string> LastCreated(std::size_t count) {
        std::vector<const Orvane::GameObject*> made;
        for (const Orvane::GameObject* object : levelObjectPointers) {
            if (object != nullptr)
                made.push_back(object);
        }
        // The slot array is ordered by slot number, not by time of creation, so the ids have to
        // supply the order.
        std::sort(made.begin(), made.end(),
                  [](const auto* a, const auto* b) { return a->GetID() < b->GetID(); });
        std::vector<std::string> names;
        // Starts at 0 when fewer than count objects exist, since the unsigned subtraction would
        // wrap round. With 120 objects and a count of 2 it starts at 118.
        for (std::size_t i = made.size() >= count ? made.size() - count : 0; i < made.size(); ++i)
            names.emplace_back(made[i]->GetName().c_str());
        return names;
    }

    // Compares a freshly built system with its row, so it must run right after Build. What both
    // kinds have in common, such as colours, scales and rotation, is written out here instead of
    // in SystemCase.
    void ExpectSystem(const SystemCase& expected) const {
        SCOPED_TRACE(testing::Message() << expected.name << " of level " << expected.level);
        Orvane::ParticleSystem* system = System(expected);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->GetName(), Core::String(expected.name));
        EXPECT_EQ(system->GetLayer(), static_cast<Core::Object*>(levels->layer1));
        // The lookup by name and the slot must lead to the same object.
        EXPECT_EQ(FindParticleSystemByName(expected.name), system);

        const Core::Ref<Renderer::ITexture> texture = system->GetDrawable()->GetTexture();
        ASSERT_TRUE(texture);
        const std::string file = texture->GetFileName().c_str();
        // Only the tail of the path is compared, as the part before Resources depends on where the
        // program runs.
        EXPECT_TRUE(
            file.ends_with(std::string("\\Resources\\ParticleSystems\\") + expected.texture))
            << file;

        EXPECT_EQ(system->GetMaxParticles(), expected.pool);
        EXPECT_EQ(system->GetParticles().size(), expected.pool);
        EXPECT_EQ(system->GetBoundingSize(), expected.box);
        EXPECT_EQ(system->GetGravity(), expected.gravity);
        auto* emitter = dynamic_cast<Orvane::LineEmitter*>(system->GetEmitter().Get());
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->pointA, expected.startPoint);
        EXPECT_EQ(emitter->pointB, expected.endPoint);

        // This is the lifetime of the system itself; that of its particles is checked further down
        // as a range.
        EXPECT_EQ(system->GetLifeTime(), 0.0f);
        EXPECT_EQ(system->GetZOrder(), expected.z);
        EXPECT_EQ(system->GetPosition(), expected.position);
        // Both kinds are turned by half a circle. The signs of their gravity and the conversions
        // in the leaves test depend on this angle.
        EXPECT_EQ(system->GetRotationAngle(), 180.0f);
        EXPECT_EQ(system->GetScaleX(), 1.0f);
        EXPECT_EQ(system->GetScaleY(), 1.0f);
        EXPECT_EQ(system->GetCenter(), Math::Point2D(0.0f, 0.0f));
        EXPECT_EQ(system->GetVisible(), expected.visible);

        EXPECT_TRUE(system->GetRecycleParticles());
        EXPECT_EQ(system->GetEmissionRateMin(), expected.rateMin);
        EXPECT_EQ(system->GetEmissionRateMax(), expected.rateMax);
        EXPECT_EQ(system->GetSrcBlendFactor(), 6);
        EXPECT_EQ(system->GetDstBlendFactor(), 7);
        // The two colours differ in alpha alone, so a particle fades out without changing its
        // tint. Minimum and maximum are equal at both ends, which leaves no random spread.
        const Math::Color white{1.0f, 1.0f, 1.0f, 1.0f};
        const Math::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
        EXPECT_EQ(system->GetStartColorMin(), white);
        EXPECT_EQ(system->GetStartColorMax(), white);
        EXPECT_EQ(system->GetEndColorMin(), clear);
        EXPECT_EQ(system->GetEndColorMax(), clear);
        EXPECT_EQ(system->GetLifeTimeMin(), expected.lifeMin);
        EXPECT_EQ(system->GetLifeTimeMax(), expected.lifeMax);
        EXPECT_EQ(system->GetSpeedMin(), expected.speedMin);
        EXPECT_EQ(system->GetSpeedMax(), expected.speedMax);
        EXPECT_EQ(system->GetParticleDirection(), 0);
        EXPECT_EQ(system->GetStartScaleMin(), Math::Vector2D(0.9f, 0.9f));
        EXPECT_EQ(system->GetStartScaleMax(), Math::Vector2D(1.1f, 1.1f));
        EXPECT_EQ(system->GetEndScaleMin(), Math::Vector2D(1.0f, 1.0f));
        EXPECT_EQ(system->GetEndScaleMax(), Math::Vector2D(1.0f, 1.0f));
        EXPECT_EQ(system->GetUseLocalCoordinates(), expected.local);
        // No warm-up: the level starts without a particle.
        EXPECT_EQ(Alive(*system), 0u);
    }

    Core::Ref<MyLevelFactory> levels;
};

TEST_F(MainLevelParticlesTest, Level1EndsLayer1WithItsLeaves) {
    Build(LevelIndex::Level1);
    ExpectSystem(level6Leaves);
    EXPECT_EQ(LastCreated(1), std::vector<std::string>{"leavesParticle"});
}

// LastCreated returns the oldest first, so the rain must come before the leaves for the names to
// match.
TEST_F(MainLevelParticlesTest, Level2EndsLayer1WithTheRainThenTheLeaves) {
    Build(LevelIndex::Level2);
    ExpectSystem(level7Rain);
    ExpectSystem(level7Leaves);
    EXPECT_EQ(LastCreated(2), (std::vector<std::string>{"rain", "leavesParticle"}));
}

TEST_F(MainLevelParticlesTest, Level3EndsLayer1WithItsRain) {
    Build(LevelIndex::Level3);
    ExpectSystem(level8Rain);
    EXPECT_EQ(LastCreated(1), std::vector<std::string>{"rain"});
}

TEST_F(MainLevelParticlesTest, Level2sHiddenRainLeavesUpwardInTheLevelFromUnderTheCloud) {
    Build(LevelIndex::Level2);
    Orvane::ParticleSystem* rain = System(level7Rain);
    ASSERT_NE(rain, nullptr);
    RunFor(1.0f);
    EXPECT_FALSE(rain->GetVisible());
    // Hidden, it has simulated since the first update: 10 to 20 drops a
    // second.
    ASSERT_GE(Alive(*rain), 8u);
    // One second at 10 to 20 a second gives 10 to 20 drops, and the limits leave a little room for
    // the frame steps. No drop has expired yet, as the shortest life is 15 seconds, and the pool
    // of 250 is far from full.
    ASSERT_LE(Alive(*rain), 21u);
    for (const Orvane::ParticleState& drop : rain->GetParticles()) {
        if (drop.alive == 0)
            continue;
        // Level coordinates: the 256-unit segment centred on (770, 1761),
        // which lies inside the cloud's span x 608 to 928; the start
        // velocity points up.
        EXPECT_NEAR(drop.emitPosition.y, 1761.0f, 1e-3f);
        // The line reaches 128 to either side of x 770, hence 642 to 898.
        EXPECT_GE(drop.emitPosition.x, 642.0f - 1e-3f);
        EXPECT_LE(drop.emitPosition.x, 898.0f + 1e-3f);
        EXPECT_NEAR(drop.velocity.x, 0.0f, 1e-3f);
        // The velocity stays the one the drop started with, as gravity is added separately below,
        // so it can be held against the speed range at any age.
        EXPECT_GE(drop.velocity.y, 10.0f - 1e-3f);
        EXPECT_LE(drop.velocity.y, 32.0f + 1e-3f);
        EXPECT_GE(drop.lifeTime, 15.0f);
        EXPECT_LE(drop.lifeTime, 20.0f);
        // Gravity pulls it down in the level's frame.
        const float y =
            drop.emitPosition.y + drop.velocity.y * drop.age - 0.5f * 49.0f * drop.age * drop.age;
        // A drop that starts at speed 20 is at 1761 + 20 - 24.5 = 1756.5 after one second, already
        // below its starting height.
        EXPECT_NEAR(drop.position.y, y, 1e-2f);
    }
}

TEST_F(MainLevelParticlesTest, Level2sLeavesFallDownwardInTheLevelFromTheirSegment) {
    Build(LevelIndex::Level2);
    Orvane::ParticleSystem* leaves = System(level7Leaves);
    ASSERT_NE(leaves, nullptr);
    RunFor(3.0f);
    // Without a live leaf the loop would check nothing. Three seconds at 1 to 2 a second should
    // give several, and none has reached its 8 seconds.
    ASSERT_GT(Alive(*leaves), 0u);
    const Math::Point2D origin = leaves->GetPosition();
    for (const Orvane::ParticleState& leaf : leaves->GetParticles()) {
        if (leaf.alive == 0)
            continue;
        // Local coordinates, turned by 180 degrees: a leaf that leaves
        // along (0, 1) in the system's frame goes along (0, -1) in the
        // level, from the segment x -12 to 212 at y -365.
        EXPECT_NEAR(leaf.velocity.x, 0.0f, 1e-4f);
        EXPECT_GE(leaf.velocity.y, 16.0f - 1e-4f);
        EXPECT_LE(leaf.velocity.y, 32.0f + 1e-4f);
        // Minimum and maximum life are both 8, so the value is exact and needs no tolerance.
        EXPECT_EQ(leaf.lifeTime, 8.0f);
        // A turn by 180 degrees negates both local coordinates, so converting to the level is a
        // subtraction from the origin. Local x -224 becomes -12 + 224 = 212, and local x 0 stays
        // at -12.
        const float levelX = origin.x - leaf.emitPosition.x;
        EXPECT_GE(levelX, -12.0f - 1e-3f);
        EXPECT_LE(levelX, 212.0f + 1e-3f);
        const float levelY = origin.y - leaf.position.y;
        // The distance travelled from the line, positive in the local frame and downward in the
        // level. A leaf of speed 20 and age 2 has fallen 40 + 19.6 = 59.6, which puts it at level
        // y -424.6.
        const float fallen = leaf.velocity.y * leaf.age + 0.5f * 9.8f * leaf.age * leaf.age;
        EXPECT_NEAR(levelY, -365.0f - fallen, 1e-2f);
    }
}

} // namespace MainLevelParticlesTest
