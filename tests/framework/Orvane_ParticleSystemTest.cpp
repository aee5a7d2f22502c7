// The particle system: emission, ageing and motion, the drawing records,
// warming up, world coordinates, its records on file, and steady frames
// that allocate nothing.

#include "support/AllocationCounter.h"
#include "support/Records.h"

#include "core/Core_Allocator.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_TransformationGroup.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_TextureRegistry.h"

#include "framework/Orvane_Camera.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_ParticleSystem.h"
#include "framework/Orvane_Viewport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cmath>

namespace ParticleSystemTest {

using namespace Orvane;

// A point emitter that counts the system's calls of its Update.
class CountingEmitter : public PointEmitter {
public:
    // Counts the call before forwarding it, so the emitter still behaves as the point emitter it
    // derives from and the tests can tell how many updates reached it.
    void Update(float dt) override {
        ++updates;
        PointEmitter::Update(dt);
    }
    int updates = 0;
};

// A system without texture (none is needed to simulate) of slots slots,
// aiming every particle along +x from (3, 4).
Core::Ref<ParticleSystem> MakeSystem(std::uint32_t slots, const Math::Vector2D& gravity = {0, 0}) {
    // The empty name is the texture, and 256 is the size that GetBoundingSize gives back in the
    // records test.
    Core::Ref<ParticleSystem> system(new ParticleSystem("", slots, 256.0f, gravity));
    Core::Ref<CountingEmitter> emitter(new CountingEmitter());
    // Equal bounds leave the random choice of angle a single value, so positions can be worked out
    // by hand.
    emitter->minAngle = emitter->maxAngle = 0.0f;
    emitter->position = {3.0f, 4.0f};
    // The system holds on to the emitter after the local reference goes, and Counter reads the
    // count back from it there.
    system->SetEmitter(emitter);
    return system;
}

// Only for systems that still hold the emitter MakeSystem gave them. The cast is unchecked, so a
// system with another emitter, such as one read from a file, must not be passed.
CountingEmitter& Counter(ParticleSystem& system) {
    return static_cast<CountingEmitter&>(*system.GetEmitter());
}

std::uint32_t AliveCount(const ParticleSystem& system) {
    std::uint32_t alive = 0;
    // The flag is added up as a number, so the sum is a count only while alive holds nothing but 0
    // or 1.
    for (const ParticleState& slot : system.GetParticles())
        alive += slot.alive;
    return alive;
}

// The fraction of a particle is carried over. The first second owes 2.5, emits 2 and keeps 0.5;
// the next owes 3.0, emits 3 and keeps nothing. Both values are exact in binary, so the pattern
// does not drift.
TEST(ParticleSystemEmission, ARateOfTwoAndAHalfEmitsTwoThenThreeInTurn) {
    const auto system = MakeSystem(10);
    system->SetEmissionRate(2.5f, 2.5f);
    system->SetParticleLifeTime(0.5f, 0.5f); // each dies in its own update
    const std::uint32_t expected[] = {2, 3, 2, 3, 2, 3};
    for (const std::uint32_t count : expected) {
        system->FrameUpdate(1.0f);
        // The expected counts go up and down, so with recycling on this is the number from the
        // latest update and not a running total.
        EXPECT_EQ(system->GetEmittedCount(), count);
    }
}

// 100.5 particles are due and 10 slots are free: 10 are emitted, 90 are dropped, and only the
// fraction 0.5 stays for the next update. If the 90 were carried, later updates would burst.
TEST(ParticleSystemEmission, AnExcessOverTheSlotsIsLostNotCarried) {
    const auto system = MakeSystem(10);
    system->SetEmissionRate(100.5f, 100.5f);
    system->SetParticleLifeTime(5.0f, 5.0f);
    system->FrameUpdate(1.0f);
    EXPECT_EQ(system->GetEmittedCount(), 10u);
    EXPECT_EQ(AliveCount(*system), 10u);
    EXPECT_FLOAT_EQ(system->GetEmissionRemainder(), 0.5f);
}

// At 4 a second the ten slots are used up as 4, 4 and 2. A particle is one second old after its
// first update and dies in its second, when its age of 2 passes 1.5.
TEST(ParticleSystemEmission, WithoutRecyclingThePoolIsEmittedOnceAndTheSystemThenGoes) {
    const auto system = MakeSystem(10);
    system->SetRecycleParticles(false);
    system->SetEmissionRate(4.0f, 4.0f);
    system->SetParticleLifeTime(1.5f, 1.5f);
    // This is the life time of the system itself, not of its particles. It is long enough that old
    // age cannot be what destroys the system below.
    system->SetLifeTime(1000.0f);
    int frames = 0;
    // The frame limit only keeps a broken count from looping for ever; the loop is meant to end on
    // the dead count.
    while (system->GetDeadCount() < 10 && frames < 50) {
        system->FrameUpdate(1.0f);
        ++frames;
    }
    EXPECT_EQ(system->GetEmittedCount(), 10u);
    EXPECT_EQ(system->GetDeadCount(), 10u);
    // The last death alone does not destroy the system; that takes one more update.
    EXPECT_FALSE(system->IsPendingDestruction());

    // The next update destroys it before the emitter or the object's age
    // move.
    const int updates = Counter(*system).updates;
    const float age = system->GetAge();
    system->FrameUpdate(1.0f);
    EXPECT_TRUE(system->IsPendingDestruction());
    EXPECT_EQ(Counter(*system).updates, updates);
    EXPECT_EQ(system->GetAge(), age);
    EXPECT_EQ(system->GetEmittedCount(), 10u);
}

// A slot that was used once is not filled again, so ten updates still emit just the four particles
// of the pool, and the empty system stays in place.
TEST(ParticleSystemEmission, WithoutRecyclingOrSelfDestructionItJustStops) {
    const auto system = MakeSystem(4);
    system->SetRecycleParticles(false);
    system->SetDestroyIfNotRecycling(false);
    system->SetParticleLifeTime(0.5f, 0.5f);
    for (int i = 0; i < 10; ++i)
        system->FrameUpdate(1.0f);
    EXPECT_EQ(system->GetEmittedCount(), 4u);
    EXPECT_EQ(AliveCount(*system), 0u);
    EXPECT_FALSE(system->IsPendingDestruction());
}

TEST(ParticleSystemMotion, AParticleFallsOnItsParabolaAndFacesWhereItMoves) {
    const auto system = MakeSystem(1, {0.0f, 9.8f});
    system->SetEmissionRate(1.0f, 1.0f);
    system->SetParticleSpeed(10.0f, 10.0f);
    system->SetParticleLifeTime(5.0f, 5.0f);
    system->SetParticleStartingColor({0, 0, 0, 1}, {0, 0, 0, 1});
    system->SetParticleEndingColor({1, 1, 1, 0}, {1, 1, 1, 0});
    system->SetParticleEndingScale({3, 5}, {3, 5});
    system->FrameUpdate(1.0f); // emitted, and one second old already
    // Now two seconds old: x is 3 + 10 * 2 = 23 and y is 4 + 9.8 * 2 * 2 / 2 = 23.6. Adding up
    // whole steps of one second would miss this, so the position has to come from the particle's
    // start and age.
    system->FrameUpdate(1.0f);

    const ParticleState& slot = system->GetParticles()[0];
    ASSERT_EQ(slot.alive, 1u);
    EXPECT_FLOAT_EQ(slot.age, 2.0f);
    EXPECT_NEAR(slot.position.x, 3.0f + 20.0f, 1e-4f);
    EXPECT_NEAR(slot.position.y, 4.0f + 19.6f, 1e-4f);
    // The angle follows the present velocity, (10, 9.8 * 2), turned into degrees: about 63.
    EXPECT_NEAR(slot.rotation, std::atan2(19.6f, 10.0f) * 57.29578f, 1e-3f);

    // Its drawing record, two fifths of the way through its life.
    const Engine::Particle& record = system->GetDrawable()->GetParticles()[0];
    EXPECT_NEAR(record.position.x, 23.0f, 1e-4f);
    EXPECT_NEAR(record.position.y, 23.6f, 1e-4f);
    EXPECT_EQ(record.position.z, 0.0f);
    // Age 2 of 5 gives the fraction 0.4. Each drawn value goes in a straight line from start to
    // end: the scale from 1 to 3 is at 1.8, from 1 to 5 at 2.6, red from 0 to 1 at 0.4 and alpha
    // from 1 to 0 at 0.6.
    EXPECT_NEAR(record.scaleX, 1.0f + 2.0f * 0.4f, 1e-5f);
    EXPECT_NEAR(record.scaleY, 1.0f + 4.0f * 0.4f, 1e-5f);
    EXPECT_NEAR(record.color.r, 0.4f, 1e-5f);
    EXPECT_NEAR(record.color.a, 0.6f, 1e-5f);
    EXPECT_EQ(record.rotation, slot.rotation);
}

// The life time is an inclusive limit: at age 2 of 2 the particle is alive and drawn at fraction
// 1, and at age 3 it is dead.
TEST(ParticleSystemMotion, AParticleAtItsLifeTimeIsDrawnAtItsEndAndDiesNext) {
    const auto system = MakeSystem(1);
    system->SetEmissionRate(1.0f, 1.0f);
    system->SetParticleLifeTime(2.0f, 2.0f);
    system->SetParticleEndingScale({4, 4}, {4, 4});
    // With recycling on, the freed slot could be emitted into again, and the cleared values
    // checked below would be gone.
    system->SetRecycleParticles(false);
    system->SetDestroyIfNotRecycling(false);
    system->FrameUpdate(1.0f);
    system->FrameUpdate(1.0f);
    // This reference is read again after the next update, so it relies on the drawable keeping its
    // records in place.
    const Engine::Particle& record = system->GetDrawable()->GetParticles()[0];
    EXPECT_EQ(system->GetParticles()[0].alive, 1u);
    EXPECT_EQ(record.scaleX, 4.0f);

    system->FrameUpdate(1.0f);
    const ParticleState& dead = system->GetParticles()[0];
    EXPECT_EQ(dead.alive, 0u);
    EXPECT_EQ(dead.age, 0.0f);
    EXPECT_EQ(dead.endScale, Math::Vector2D(0, 0));
    // Death has to clear the drawing record as well as the slot. A record left at scale 4 would go
    // on showing a particle that no longer exists.
    EXPECT_EQ(record.scaleX, 0.0f);
    EXPECT_EQ(record.scaleY, 0.0f);
    EXPECT_EQ(system->GetDeadCount(), 1u);
}

// The spin is a step per update, not per second. At rate 1 the first half second owes only 0.5 and
// emits nothing; the particle comes in the second update and turns in that one and the third, 2 *
// 15 = 30. Scaled by time it would be 15.
TEST(ParticleSystemMotion, ARandomSpinAddsItsSpeedEveryUpdate) {
    const auto system = MakeSystem(1);
    system->SetEmissionRate(1.0f, 1.0f);
    system->SetParticleLifeTime(10.0f, 10.0f);
    system->SetParticleDirection(ParticleSystem::RandomSpin);
    system->SetParticleRotationSpeed(15.0f, 15.0f);
    system->FrameUpdate(0.5f);
    system->FrameUpdate(0.5f);
    system->FrameUpdate(0.5f);
    EXPECT_FLOAT_EQ(system->GetParticles()[0].rotation, 30.0f);
}

TEST(ParticleSystemMotion, InWorldModeParticlesStartOnTheTurnedEmitterAndTakeTheMotion) {
    const Core::Ref<ParticleSystem> system(new ParticleSystem("", 4, 64.0f, {0, 0}));
    const Core::Ref<LineEmitter> line(new LineEmitter());
    line->pointB = {10, 0};
    system->SetEmitter(line);
    system->SetUseLocalCoordinates(false);
    system->SetParticleLifeTime(100.0f, 100.0f);
    system->SetEmissionRate(0.0f, 0.0f);
    system->SetPosition(20.0f, 30.0f);
    // Without this update the system would have no earlier position to measure from, and the move
    // below would not come out as the 5 units from 20 to 25.
    system->FrameUpdate(0.0f); // takes the position, emits nothing

    system->SetRotationAngle(90.0f);
    system->SetPosition(25.0f, 30.0f);
    system->SetEmissionRate(2.0f, 2.0f);
    system->FrameUpdate(1.0f);
    // Stops here if nothing was emitted, because the loop below would then pass without checking a
    // single particle.
    ASSERT_EQ(system->GetEmittedCount(), 2u);
    for (const ParticleState& slot : system->GetParticles()) {
        if (slot.alive == 0)
            continue;
        // The segment turned a quarter, about the object's position.
        EXPECT_NEAR(slot.emitPosition.x, 25.0f, 1e-3f);
        // The place along the segment is left open, so only its range is checked: a quarter turn
        // takes (10, 0) to (0, 10), which gives y from 30 to 40.
        EXPECT_GE(slot.emitPosition.y, 30.0f - 1e-3f);
        EXPECT_LE(slot.emitPosition.y, 40.0f + 1e-3f);
        // Speed 0: the velocity is the object's displacement alone.
        EXPECT_NEAR(slot.velocity.x, 5.0f, 1e-4f);
        EXPECT_NEAR(slot.velocity.y, 0.0f, 1e-4f);
    }
}

// The step count is the seconds over 0.01, cut down to a whole number: 1.239 gives 123, not 124.
// 0.29 shows why the type matters: in float it comes to 29, while in double the same value falls
// just short and would be cut to 28. Zero and negative times run no step.
TEST(ParticleSystemWarmUp, RunsAHundredthOfASecondPerStepCountedInFloat) {
    struct Case {
        float seconds;
        int updates;
    };
    const Case cases[] = {{.seconds = 1.0f, .updates = 100},   {.seconds = 0.29f, .updates = 29},
                          {.seconds = 1.239f, .updates = 123}, {.seconds = 0.005f, .updates = 0},
                          {.seconds = 0.0f, .updates = 0},     {.seconds = -1.0f, .updates = 0}};
    for (const Case& c : cases) {
        const auto system = MakeSystem(3);
        system->SetLifeTime(1000.0f);
        system->WarmUp(c.seconds);
        // Each step updates the emitter once, so its counter gives the number of steps.
        EXPECT_EQ(Counter(*system).updates, c.updates) << c.seconds;
        // The age is a sum of many small float steps, hence the tolerance.
        EXPECT_NEAR(system->GetAge(), c.updates * 0.01f, 1e-4f) << c.seconds;
    }
}

TEST(ParticleSystemReset, KillsEverySlotAndClearsTheCounters) {
    const auto system = MakeSystem(5);
    system->SetParticleLifeTime(10.0f, 10.0f);
    system->FrameUpdate(1.0f);
    // Makes sure there is something to kill, so that the checks after Reset mean something.
    ASSERT_EQ(AliveCount(*system), 5u);
    system->Reset();
    EXPECT_EQ(AliveCount(*system), 0u);
    EXPECT_EQ(system->GetEmittedCount(), 0u);
    // The drawing records must be cleared too, or the dead particles would stay visible until the
    // next update.
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(system->GetDrawable()->GetParticles()[i].scaleX, 0.0f);
}

TEST(ParticleSystemClone, CopiesSlotsRangesAndAnEmitterOfItsOwn) {
    const auto system = MakeSystem(3, {0, -2});
    system->SetParticleLifeTime(9.0f, 9.0f);
    // A quarter second at this rate owes 25 particles, which fills all three slots, so slot 1
    // compared below is in use.
    system->SetEmissionRate(100.0f, 100.0f);
    system->FrameUpdate(0.25f);
    const Core::Ref<ParticleSystem> copy(system->Clone());
    EXPECT_EQ(copy->GetParticles().size(), 3u);
    EXPECT_EQ(copy->GetParticles()[1].position, system->GetParticles()[1].position);
    EXPECT_EQ(copy->GetGravity(), Math::Vector2D(0, -2));
    ASSERT_TRUE(copy->GetEmitter());
    // Different pointers show deep copies. With a shared emitter or drawable, updating one system
    // would change the other.
    EXPECT_NE(copy->GetEmitter().Get(), system->GetEmitter().Get());
    EXPECT_NE(copy->GetDrawable().Get(), system->GetDrawable().Get());
    // The copy draws into its own records.
    copy->FrameUpdate(0.25f);
    // Only the copy was updated again, so its particle is 0.5 old and the original's still 0.25.
    // Both are exact in float, which allows the plain comparison.
    EXPECT_EQ(copy->GetParticles()[0].age, 0.5f);
    EXPECT_EQ(system->GetParticles()[0].age, 0.25f);
}

TEST(ParticleSystemView, IsInViewWhileItsBoxMeetsTheCamerasFrustum) {
    // A camera 724 units above z = 0, as the game's cameras stand.
    const Core::Ref<Engine::TransformationGroup> cameraGroup(new Engine::TransformationGroup());
    const Core::Ref<Engine::Camera> camera(new Engine::Camera(45.0f, 0.1f, 10000.0f));
    // Taking the 45 degrees as the vertical angle, 2 * 724.264 * tan(22.5) is 600, so at z = 0 an
    // 800 by 600 view covers about 800 by 600 units around the origin. (100, -50) lies well
    // inside; at x = 5000 even a box of 256 stays far outside.
    cameraGroup->SetTransform(Math::Matrix4::Translation(0.0f, 0.0f, 724.264f));
    cameraGroup->AddChild(camera);
    // The group is updated after it has been placed and given its child, and before the camera's
    // frustum is asked for.
    cameraGroup->Update(0.0f);

    const auto system = MakeSystem(2);
    system->SetPosition(100.0f, -50.0f);
    EXPECT_TRUE(system->IsInView(camera.Get(), 800, 600));
    system->SetPosition(5000.0f, 0.0f);
    EXPECT_FALSE(system->IsInView(camera.Get(), 800, 600));
    EXPECT_FALSE(system->IsInView(nullptr, 800, 600));
}

TEST(ParticleSystemView, IsInViewportAsksTheFrustumOfTheViewportsCamera) {
    // The viewport's camera stands 724 units above z = 0, as the game's do.
    const Core::Ref<Orvane::Camera> camera(new Orvane::Camera());
    camera->GetNode()->SetTransform(Math::Matrix4::Translation(0.0f, 0.0f, 724.264f));
    camera->GetNode()->Update(0.0f);
    const Core::Ref<Orvane::Viewport> viewport(new Orvane::Viewport());

    const auto system = MakeSystem(2);
    system->SetPosition(100.0f, -50.0f);
    // Both missing parts are tried before the camera is set: no viewport at all, then a viewport
    // without a camera. Each answers false.
    EXPECT_FALSE(system->IsInViewport(nullptr));
    EXPECT_FALSE(system->IsInViewport(viewport.Get())) << "a viewport without a camera sees nothing";
    viewport->SetCamera(camera.Get());
    EXPECT_TRUE(system->IsInViewport(viewport.Get()));
    system->SetPosition(5000.0f, 0.0f);
    EXPECT_FALSE(system->IsInViewport(viewport.Get()));
}

// --- Records

TEST(ParticleSystemRecords, BothClassNamesCreateTheirClass) {
    for (const char* name : {"Orvane::ParticleSystemBase", "Orvane::ParticleSystem"}) {
        const Core::Ref<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object) << name;
        // Comparing the name also catches one of the two being registered with the other's
        // factory.
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

TEST(ParticleSystemRecords, ASavedSystemComesBackWithSlotsRangesCountersAndEmitter) {
    const auto system = MakeSystem(6, {1, 2});
    // The lower and upper bounds differ, so a swapped or doubled field in the record would show.
    system->SetParticleLifeTime(2.0f, 3.0f);
    system->SetParticleSpeed(1.0f, 4.0f);
    system->SetEmissionRate(3.0f, 3.0f);
    system->SetParticleStartingColor({0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f});
    system->SetParticleDirection(7);
    system->SetRecycleParticles(false);
    system->GetDrawable()->srcBlendFactor = 1;
    system->SetHUDObject(true);
    // These two updates owe 1.5 and then 2.0 particles, emitting 1 and 2. Three of the six slots
    // are then in use, and the comparison covers both used and unused ones.
    system->FrameUpdate(0.5f);
    system->FrameUpdate(0.5f);

    const Core::Ref<ParticleSystem> loaded = OrvaneTest::ReadBack<ParticleSystem>(system.Get());
    ASSERT_TRUE(loaded);

    ASSERT_EQ(loaded->GetParticles().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const ParticleState& a = system->GetParticles()[i];
        const ParticleState& b = loaded->GetParticles()[i];
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.velocity, b.velocity);
        // Exact equality is right here, since the values are stored and read back, not worked out
        // again.
        EXPECT_EQ(a.age, b.age);
        EXPECT_EQ(a.alive, b.alive);
        EXPECT_EQ(a.endColor, b.endColor);
        // The drawable shows the saved records until the next update.
        const Engine::Particle& ra = system->GetDrawable()->GetParticles()[i];
        const Engine::Particle& rb = loaded->GetDrawable()->GetParticles()[i];
        EXPECT_EQ(ra.position.x, rb.position.x);
        EXPECT_EQ(ra.scaleY, rb.scaleY);
        EXPECT_EQ(ra.color, rb.color);
    }
    EXPECT_EQ(loaded->GetGravity(), Math::Vector2D(1, 2));
    EXPECT_EQ(loaded->GetLifeTimeMax(), 3.0f);
    EXPECT_EQ(loaded->GetSpeedMin(), 1.0f);
    EXPECT_EQ(loaded->GetStartColorMax(), (Math::Color{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(loaded->GetParticleDirection(), 7);
    EXPECT_FALSE(loaded->GetRecycleParticles());
    EXPECT_EQ(loaded->GetEmittedCount(), system->GetEmittedCount());
    EXPECT_EQ(loaded->GetDeadCount(), system->GetDeadCount());
    EXPECT_EQ(loaded->GetEmissionRemainder(), system->GetEmissionRemainder());
    EXPECT_EQ(loaded->GetMaxParticles(), 6u);
    EXPECT_EQ(loaded->GetBoundingSize(), 256.0f);
    EXPECT_EQ(loaded->GetSrcBlendFactor(), 1);
    EXPECT_TRUE(loaded->IsHUDObject());
    ASSERT_TRUE(loaded->GetEmitter());
    // The counting emitter has no class name of its own and is saved under its base's name. What
    // comes back is a plain PointEmitter, so Counter must not be used on a loaded system.
    EXPECT_STREQ(loaded->GetEmitter()->GetClassName(), "Orvane::PointEmitter");
    EXPECT_EQ(static_cast<PointEmitter&>(*loaded->GetEmitter()).position, Math::Point2D(3, 4));
    // The drawable hangs under the object's node.
    EXPECT_EQ(loaded->GetDrawable()->GetParent(), loaded->GetNode().Get());

    // And it runs on from there.
    loaded->FrameUpdate(0.5f);
}

TEST(ParticleSystemRecords, TheTextureComesBackFromTheParticleFolderByItsFileNameOnly) {
    std::vector<std::string> asked;
    Renderer::TextureRegistry registry([&](const Core::String& name, bool) {
        asked.emplace_back(name.c_str());
        return Core::Ref<Renderer::ITexture>(Renderer::FakeTexture::Create(16, 8, name));
    });
    const Core::Ref<ParticleSystem> system(
        new ParticleSystem("C:\\Game\\Resources\\ParticleSystems\\leaf.png", 2, 32.0f, {0, 0}));
    const Core::Ref<ParticleSystem> loaded = OrvaneTest::ReadBack<ParticleSystem>(system.Get());
    ASSERT_TRUE(loaded);
    // One request comes from the constructor above and one from reading the record, so index 1 is
    // the name that loading built.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].ends_with("\\Resources\\ParticleSystems\\leaf.png")) << asked[1];
    EXPECT_EQ(loaded->GetDrawable()->GetWidth(), 16.0f);

    // A name with folders in it, of either kind, loses them.
    const Core::Ref<ParticleSystem> sneaky(
        new ParticleSystem("..\\../x/../../y.png", 1, 1.0f, {0, 0}));
    Core::MemoryFile second;
    second.WriteObject(sneaky.Get());
    Core::Vector<std::uint8_t> bytes = second.GetBuffer().bytes;
    Core::MemoryFile read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const Core::Ref<ParticleSystem> loadedSneaky(read.ReadObjectAs<ParticleSystem>());
    ASSERT_TRUE(loadedSneaky);
    // The constructor's request comes first and the load's last, so the last entry is the one to
    // check. Both kinds of slash count as separators, which leaves y.png.
    EXPECT_TRUE(asked.back().ends_with("\\Resources\\ParticleSystems\\y.png")) << asked.back();
}

// Tries each shorter length, from nothing up to one byte less than the whole; the whole record
// itself is left out because it should load.
TEST(ParticleSystemRecords, EveryTruncationIsRefusedCleanly) {
    const auto system = MakeSystem(2);
    system->FrameUpdate(0.5f);
    Core::MemoryFile whole;
    whole.WriteObject(system.Get());
    for (std::uint32_t cut = 0; cut < whole.GetBuffer().GetSize(); ++cut) {
        Core::MemoryFile part(whole.GetBuffer().GetData(), cut);
        const Core::Ref<Core::Object> loaded(part.ReadObject());
        EXPECT_TRUE(part.Failed()) << cut;
        // A failed read may still hand back an object. If that is a particle system, it must at
        // least stand an update in its half-read state.
        if (auto* read = dynamic_cast<ParticleSystem*>(loaded.Get()))
            read->FrameUpdate(0.5f);
    }
}

TEST(ParticleSystemRecords, ASlotCountOtherThanTheRecordCountIsRefused) {
    // Slot i writes record i: more slots than records would write past the
    // drawable.
    const auto system = MakeSystem(2);
    Core::MemoryFile file;
    // Save is called directly, not through WriteObject, so the bytes begin with the base part and
    // its length is the offset of the slot count.
    system->Save(file);
    // The slot count follows the base part; find it by saving the base alone.
    Core::MemoryFile basePart;
    // The qualified name bypasses the virtual call and writes the base fields alone.
    system->ParticleSystemBase::Save(basePart);
    Core::Vector<std::uint8_t> bytes = file.GetBuffer().bytes;
    // Changes the lowest byte of the count from 2 to 3 while the drawable still has two records.
    bytes[basePart.GetBuffer().GetSize()] = 3;
    Core::MemoryFile damaged(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const Core::Ref<ParticleSystem> loaded(new ParticleSystem());
    loaded->Load(damaged);
    EXPECT_TRUE(damaged.Failed());
    // The refused load must leave no slots behind, and the update after it has to cope with an
    // empty pool.
    EXPECT_TRUE(loaded->GetParticles().empty());
    loaded->FrameUpdate(1.0f);
}

// --- Steady frames

TEST(ParticleSystemFrames, NothingIsAllocatedPerFrame) {
    struct Case {
        const char* name;
        bool local;
        std::int32_t direction;
    };
    const Case cases[] = {{.name = "local", .local = true, .direction = 0},
                          {.name = "world, spinning", .local = false, .direction = 1}};
    for (const Case& c : cases) {
        const auto system = MakeSystem(200, {0, -9.8f});
        system->SetUseLocalCoordinates(c.local);
        system->SetParticleDirection(c.direction);
        system->SetParticleLifeTime(0.2f, 1.0f);
        system->SetParticleSpeed(10.0f, 50.0f);
        // At 60 updates a second this owes 5 to 8 particles each time, and with lives of 0.2 to 1
        // second the 120 measured frames see both deaths and refilled slots.
        system->SetEmissionRate(300.0f, 500.0f);
        system->SetLifeTime(1e6f);
        // The first few updates may allocate what is made once and then kept; they run before the
        // counters are read.
        for (int i = 0; i < 5; ++i)
            system->FrameUpdate(1.0f / 60.0f);

        // Two counters are needed because memory can come from the project's own allocator or from
        // the global new, and either one alone would miss the other.
        const std::uint64_t pool = Core::Allocator::GetThreadAllocationCount();
        const std::uint64_t heap = OrvaneTest::GlobalAllocationCount();
        for (int i = 0; i < 120; ++i) {
            // Moving the system on each frame brings the cost of a changed position into the
            // measurement, and in world mode the motion handed to new particles.
            system->SetPosition(float(i), 0.0f);
            system->FrameUpdate(1.0f / 60.0f);
        }
        EXPECT_EQ(Core::Allocator::GetThreadAllocationCount() - pool, 0u) << c.name;
        EXPECT_EQ(OrvaneTest::GlobalAllocationCount() - heap, 0u) << c.name;
        // A system with no particles would also allocate nothing, so this shows that the frames
        // did real work.
        EXPECT_GT(AliveCount(*system), 0u) << c.name;
    }
}

} // namespace ParticleSystemTest
