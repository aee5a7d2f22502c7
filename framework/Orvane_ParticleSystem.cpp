/*
 * Simulates a fixed set of particle slots and turns them into drawing records. FrameUpdate is the
 * hub: it works out how many particles are due, restarts dead slots with values from the emitter
 * and the configured ranges, ages the live ones and passes each slot to WriteRecord. Slot i and
 * record i belong together, so the slot array and the drawable's records must have the same
 * length. Reset, WarmUp and cloning work on the same slots and counters, and Save and Load must
 * handle the fields in the same order.
 */
#include "framework/Orvane_ParticleSystem.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_EmitterShapes.h"
#include "framework/Orvane_Random.h"

#include <cmath>
#include <limits>

namespace Orvane::ParticleSystemDetail {

// Ties the class name, the same string GetClassName returns, to a factory for objects that stay
// without slots or emitter until Load fills them.
Core::ClassRegistration registration("Orvane::ParticleSystem",
                                     &Core::CreateInstance<Orvane::ParticleSystem>);

// Angles are kept in degrees while the std trigonometry functions use radians, so FrameUpdate
// converts the object's rotation with the first factor and the result of atan2 with the second.
constexpr float RadiansPerDegree = 0.017453292f;
constexpr float DegreesPerRadian = 57.29578f;
// A slot on file: two colours, two points, three vectors, four floats and
// the alive byte.
constexpr std::uint32_t SlotBytes = 89;
// Seconds per warm-up step. WarmUp multiplies by 100 to get its step count, so the two must change
// together.
constexpr float WarmUpStep = 0.01f;

// The fields add up to 32 bytes of colours, 16 of points, 24 of vectors, 16 of floats and 1 for
// alive, which is SlotBytes. A new field must change that constant, this order and ReadSlot
// together.
void WriteSlot(Core::File& file, const ParticleState& slot) {
    file << slot.startColor << slot.endColor << slot.position << slot.emitPosition;
    file << slot.velocity << slot.startScale << slot.endScale;
    file << slot.rotation << slot.rotationSpeed << slot.lifeTime << slot.age << slot.alive;
}

void ReadSlot(Core::File& file, ParticleState& slot) {
    file >> slot.startColor >> slot.endColor >> slot.position >> slot.emitPosition;
    file >> slot.velocity >> slot.startScale >> slot.endScale;
    file >> slot.rotation >> slot.rotationSpeed >> slot.lifeTime >> slot.age >> slot.alive;
}

// t is not clamped: 0 gives a and 1 gives b. WriteRecord does not go past 1, because a slot that
// is still alive has not outlived its life time.
Math::Color Mix(const Math::Color& a, const Math::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

} // namespace Orvane::ParticleSystemDetail

namespace Orvane {

ParticleSystem::ParticleSystem() = default;

// The base constructor has attached the drawable before the body runs, so the records are ready
// for WriteRecord. With a life time of 1 second and maxParticles emitted per second, the default
// settings use about all the slots once the effect is running.
ParticleSystem::ParticleSystem(std::string_view texturePath, std::uint32_t maxParticles,
                               float boundingSize, const Math::Vector2D& gravity)
    : ParticleSystemBase(texturePath, maxParticles, boundingSize), gravity(gravity),
      startColorMin(Math::Color::White), startColorMax(Math::Color::White),
      endColorMin(Math::Color::White), endColorMax(Math::Color::White), startScaleMin(1.0f, 1.0f),
      startScaleMax(1.0f, 1.0f), endScaleMin(1.0f, 1.0f), endScaleMax(1.0f, 1.0f),
      emitter(new (__FILE__, __LINE__) PointEmitter()), lifeTimeMin(1.0f), lifeTimeMax(1.0f),
      emissionRateMin(static_cast<float>(maxParticles)),
      emissionRateMax(static_cast<float>(maxParticles)), recycleParticles(1),
      destroyIfNotRecycling(1), resetPreviousPosition(1) {
    particles.reserve(maxParticles);
    for (std::uint32_t i = 0; i < maxParticles; ++i) {
        // The slot must exist before WriteRecord(i) reads it. It is dead at this point, so its
        // record gets scale 0 and nothing shows before the first emission.
        particles.emplace_back();
        PrepareSlot(particles.back());
        WriteRecord(i);
    }
}

// Live slots, counters and the emission remainder are copied, so the copy carries on from the same
// moment of the effect. The base copy attaches a clone of the drawable, which gives the copy its
// own records.
ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : ParticleSystemBase(source), particles(source.particles), gravity(source.gravity),
      previousPosition(source.previousPosition), startColorMin(source.startColorMin),
      startColorMax(source.startColorMax), endColorMin(source.endColorMin),
      endColorMax(source.endColorMax), startScaleMin(source.startScaleMin),
      startScaleMax(source.startScaleMax), endScaleMin(source.endScaleMin),
      endScaleMax(source.endScaleMax), directionMode(source.directionMode),
      deadCount(source.deadCount), emittedCount(source.emittedCount),
      lifeTimeMin(source.lifeTimeMin), lifeTimeMax(source.lifeTimeMax),
      rotationSpeedMin(source.rotationSpeedMin), rotationSpeedMax(source.rotationSpeedMax),
      speedMin(source.speedMin), speedMax(source.speedMax), emissionRateMin(source.emissionRateMin),
      emissionRateMax(source.emissionRateMax), emissionRemainder(source.emissionRemainder),
      recycleParticles(source.recycleParticles),
      destroyIfNotRecycling(source.destroyIfNotRecycling),
      resetPreviousPosition(source.resetPreviousPosition) {
    // Cloned and not shared: FrameUpdate steps the emitter, so a shared one would be stepped by
    // both systems.
    if (source.emitter)
        emitter = source.emitter->Clone();
}

ParticleSystem::~ParticleSystem() {
    // The emitter, then the slots; the drawable goes with the base.
    emitter.Reset();
    particles.clear();
}

ParticleSystem* ParticleSystem::Clone() {
    auto* copy = new (__FILE__, __LINE__) ParticleSystem(*this);
    // The call comes after construction, so the script of the copy sees a fully built object.
    if (IsScriptEnabled() && copy->GetScript() != nullptr)
        copy->GetScript()->CallFunction("OnClone", this);
    return copy;
}

int ParticleSystem::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "ParticleSystem");
}

const char* ParticleSystem::GetClassName() const {
    return "Orvane::ParticleSystem";
}

std::uint32_t ParticleSystem::GetSize() const {
    return sizeof(ParticleSystem);
}

// --- Settings

void ParticleSystem::SetEmissionRate(float min, float max) {
    // Read afresh at every update, so a new range takes effect at the next one.
    emissionRateMin = min;
    emissionRateMax = max;
}

// The colour, scale, life time and speed ranges are read when a particle starts; those already
// alive keep the values they drew.
void ParticleSystem::SetParticleStartingColor(const Math::Color& min, const Math::Color& max) {
    startColorMin = min;
    startColorMax = max;
}

void ParticleSystem::SetParticleEndingColor(const Math::Color& min, const Math::Color& max) {
    endColorMin = min;
    endColorMax = max;
}

void ParticleSystem::SetParticleLifeTime(float min, float max) {
    lifeTimeMin = min;
    lifeTimeMax = max;
}

// Drawn from at emission in RandomSpin mode only; the other modes ignore this range.
void ParticleSystem::SetParticleRotationSpeed(float min, float max) {
    rotationSpeedMin = min;
    rotationSpeedMax = max;
}

// The speed multiplies the direction the emitter returns, so it is a true speed only for
// directions of length 1.
void ParticleSystem::SetParticleSpeed(float min, float max) {
    speedMin = min;
    speedMax = max;
}

void ParticleSystem::SetParticleStartingScale(const Math::Vector2D& min,
                                              const Math::Vector2D& max) {
    startScaleMin = min;
    startScaleMax = max;
}

void ParticleSystem::SetParticleEndingScale(const Math::Vector2D& min, const Math::Vector2D& max) {
    endScaleMin = min;
    endScaleMax = max;
}

// --- Simulation

void ParticleSystem::DrawParticle(ParticleState& slot) {
    // Replaces what PrepareSlot drew, so ranges changed in the meantime apply to the new particle.
    // The draws run in the same order as there; reordering them changes which random value goes to
    // which property.
    slot.lifeTime = RandRange(lifeTimeMin, lifeTimeMax);
    slot.startScale = RandVector(startScaleMin, startScaleMax);
    slot.endScale = RandVector(endScaleMin, endScaleMax);
    slot.startColor = RandColor(startColorMin, startColorMax);
    slot.endColor = RandColor(endColorMin, endColorMax);
}

// Fills a slot but leaves it dead. Emission draws most of this again; the rotation speed of 0
// stays unless the mode is RandomSpin. Age and rotation are not touched here, which is why Reset
// clears them itself.
void ParticleSystem::PrepareSlot(ParticleState& slot) {
    if (emitter)
        emitter->GetPositionAndDirection(0.0f, slot.emitPosition, slot.velocity);
    slot.velocity = RandRange(speedMin, speedMax) * slot.velocity;
    slot.lifeTime = RandRange(lifeTimeMin, lifeTimeMax);
    slot.alive = 0;
    slot.startScale = RandVector(startScaleMin, startScaleMax);
    slot.endScale = RandVector(endScaleMin, endScaleMax);
    slot.startColor = RandColor(startColorMin, startColorMax);
    slot.endColor = RandColor(endColorMin, endColorMax);
    slot.rotationSpeed = 0.0f;
}

void ParticleSystem::WriteRecord(std::size_t index) {
    if (records == nullptr || index >= maxParticles)
        return;
    const ParticleState& slot = particles[index];
    Engine::Particle& record = records[index];
    // Zero scale is enough to hide a dead slot; the record's position, rotation and colour keep
    // their last values.
    if (slot.alive == 0) {
        record.scaleX = 0.0f;
        record.scaleY = 0.0f;
        return;
    }
    // A particle whose age equals its life time is drawn at its end.
    const float t = slot.lifeTime > 0.0f ? slot.age / slot.lifeTime : 1.0f;
    record.position = Math::Vector3D(slot.position.x, slot.position.y, 0.0f);
    // With a life time of 2 and an age of 0.5, t is 0.25, so a scale going from 1 to 3 is drawn at
    // 1.5.
    record.scaleX = slot.startScale.x + (slot.endScale.x - slot.startScale.x) * t;
    record.scaleY = slot.startScale.y + (slot.endScale.y - slot.startScale.y) * t;
    record.rotation = slot.rotation;
    record.color = ParticleSystemDetail::Mix(slot.startColor, slot.endColor, t);
}

void ParticleSystem::Reset() {
    emissionRemainder = 0.0f;
    emittedCount = 0;
    deadCount = 0;
    previousPosition = position;
    // Makes the next update take its start position anew, so a move made between Reset and that
    // update adds nothing to the velocity of the first particles.
    resetPreviousPosition = 1;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        ParticleState& slot = particles[i];
        slot.age = 0.0f;
        slot.alive = 0;
        slot.rotation = 0.0f;
        PrepareSlot(slot);
        WriteRecord(i);
    }
}

void ParticleSystem::WarmUp(float seconds) {
    // The negated comparison turns away NaN along with zero and negative values.
    if (!(seconds > 0.0f))
        return;
    // In float on purpose: 0.29f x 100 rounds to 29 there (28 in double).
    const float steps = seconds * 100.0f;
    // The limit is the largest float below 2 to the power of 31. Converting anything larger to int
    // is undefined, so such counts stop at the int maximum.
    const int count =
        steps >= 2147483520.0f ? std::numeric_limits<int>::max() : static_cast<int>(steps);
    // A step can destroy the system, for example when a non-recycling effect runs out, so this is
    // tested before each one.
    for (int i = 0; i < count && !IsPendingDestruction() && !IsDestroyed(); ++i)
        FrameUpdate(ParticleSystemDetail::WarmUpStep);
}

void ParticleSystem::FrameUpdate(float dt) {
    const auto slotCount = static_cast<std::uint32_t>(particles.size());

    // 1. The rate draw comes first; the fraction carries over, the excess
    // over the slot count is lost.
    const float rate = RandRange(emissionRateMin, emissionRateMax);
    // At 30 per second and a dt of 0.25, 7.5 are due: 7 are emitted and 0.5 is kept. The next
    // update then has 7.5 + 0.5 and emits 8.
    const float wanted = rate * dt + emissionRemainder;
    float whole = std::floor(wanted);
    emissionRemainder = wanted - whole;
    // A negative amount becomes 0 here and a large one is capped at the slot count below, since
    // converting a float that does not fit the unsigned type is undefined.
    if (!(whole > 0.0f))
        whole = 0.0f;
    std::uint32_t emit =
        whole >= static_cast<float>(slotCount) ? slotCount : static_cast<std::uint32_t>(whole);

    // 2. Recycling clears the counters every frame; otherwise one slot
    // count is emitted in all (an update never goes past it, even when dead
    // slots would take more), and once all of them died the system goes.
    if (recycleParticles != 0) {
        // With recycling on, the counters therefore describe the latest update alone.
        emittedCount = 0;
        deadCount = 0;
    } else if (emittedCount >= slotCount) {
        emit = 0;
        // deadCount does not yet include this update's ageing, so the system goes one update after
        // its last particle died. The return also skips the game object's own step.
        if (destroyIfNotRecycling != 0 && deadCount >= slotCount) {
            Destroy();
            return;
        }
    } else if (emit > slotCount - emittedCount) {
        // With 100 slots, 95 emitted and 8 due, 5 are emitted. The branch before has caught
        // emittedCount >= slotCount, so the unsigned subtraction cannot wrap.
        emit = slotCount - emittedCount;
    }
    // The emitter of this update stays alive through it, even when its own
    // script hands the system another one (its script must not be deleted
    // inside its own call); the new one takes over at the next update.
    const Core::Ref<ParticleEmitter> source = emitter;
    // Keeps the loop from using a null emitter; particles already alive go on ageing.
    if (!source)
        emit = 0;

    // 3. The emitter's own step.
    if (source)
        source->Update(dt);

    // 4. The object's displacement since the last update.
    const Math::Point2D here = position;
    // On the first update after construction or Reset the displacement is zero, whatever the
    // object's position.
    if (resetPreviousPosition != 0) {
        previousPosition = here;
        resetPreviousPosition = 0;
    }
    const Math::Vector2D displacement = here - previousPosition;
    previousPosition = here;

    const bool local = useLocalCoordinates != 0;
    const float turn = rotationAngle * ParticleSystemDetail::RadiansPerDegree;
    const float cosine = std::cos(turn);
    const float sine = std::sin(turn);
    const Math::Vector2D halfGravity = gravity * 0.5f;

    // 5. Emit into dead slots, age the live ones, write every record.
    for (std::uint32_t i = 0; i < slotCount; ++i) {
        ParticleState& slot = particles[i];
        // Dead slots are filled in index order. This test comes before the ageing, so a slot whose
        // particle dies in this update is free again only at the next one.
        if (slot.alive == 0 && emit > 0) {
            source->GetPositionAndDirection(dt, slot.emitPosition, slot.velocity);
            const float speed = RandRange(speedMin, speedMax);
            // Local particles stay in the emitter's own coordinates, without the object's
            // position, turn or displacement.
            if (local) {
                slot.velocity = speed * slot.velocity;
            } else {
                // Turned with the object and placed at it; the object's own
                // displacement is added to the velocity.
                const Math::Point2D& e = slot.emitPosition;
                // For an object at (100, 50) turned by 90 degrees, a start at (10, 0) becomes
                // (100, 60). e refers to the field being assigned, so the whole point is built
                // first and y still uses the old x.
                slot.emitPosition = Math::Point2D(e.x * cosine - e.y * sine + here.x,
                                                  e.x * sine + e.y * cosine + here.y);
                const Math::Vector2D& v = slot.velocity;
                slot.velocity =
                    speed * Math::Vector2D(v.x * cosine - v.y * sine, v.x * sine + v.y * cosine) +
                    displacement;
            }
            DrawParticle(slot);
            slot.alive = 1;
            if (directionMode == RandomSpin)
                slot.rotationSpeed = RandRange(rotationSpeedMin, rotationSpeedMax);
            ++emittedCount;
            --emit;
        }
        if (slot.alive != 0) {
            // A new particle is aged at once, so it is first drawn at age dt. If its life time is
            // shorter than dt, it counts as emitted and dead in the same update and never shows.
            slot.age += dt;
            if (slot.age > slot.lifeTime) {
                slot.alive = 0;
                // The slot's next particle relies on this to start from age 0, as emission does
                // not set the age.
                slot.age = 0.0f;
                slot.startScale = Math::Vector2D(0.0f, 0.0f);
                slot.endScale = Math::Vector2D(0.0f, 0.0f);
                ++deadCount;
            } else {
                const float age = slot.age;
                // Computed from the start and the age, not added up step by step, so errors do not
                // build up. With velocity (10, 0), gravity (0, 20) and age 2 the offset is (20,
                // 40). A gravity change moves live particles as if it had applied since their
                // emission.
                slot.position = slot.emitPosition + slot.velocity * age + halfGravity * (age * age);
                if (directionMode != FollowVelocity) {
                    slot.rotation += slot.rotationSpeed;
                } else {
                    // The velocity at this age: (10, 0) under gravity (0, 20) is (10, 10) after
                    // half a second, which gives 45 degrees.
                    const Math::Vector2D now = slot.velocity + gravity * age;
                    slot.rotation =
                        std::atan2(now.y, now.x) * ParticleSystemDetail::DegreesPerRadian;
                }
            }
        }
        // Runs for dead slots too, so a particle that just died is hidden in the same update.
        WriteRecord(i);
    }

    // 6. The game object's own step: age, script, post-frame.
    GameObject::FrameUpdate(dt);
}

// --- Saving and loading

Core::File& ParticleSystem::Save(Core::File& file) {
    // The base part goes first because Load needs the record count from it before it can check the
    // slot count.
    ParticleSystemBase::Save(file);
    file << static_cast<std::uint32_t>(particles.size());
    for (const ParticleState& slot : particles)
        ParticleSystemDetail::WriteSlot(file, slot);
    file << gravity << previousPosition;
    file << startColorMin << startColorMax << endColorMin << endColorMax;
    file << startScaleMin << startScaleMax << endScaleMin << endScaleMax;
    file.WriteObject(emitter.Get());
    file << directionMode << deadCount << emittedCount;
    file << lifeTimeMin << lifeTimeMax << rotationSpeedMin << rotationSpeedMax;
    file << speedMin << speedMax << emissionRateMin << emissionRateMax << emissionRemainder;
    file << recycleParticles << destroyIfNotRecycling << resetPreviousPosition;
    return file;
}

Core::File& ParticleSystem::Load(Core::File& file) {
    ParticleSystemBase::Load(file);
    const std::uint32_t count = Core::ReadCount(file, ParticleSystemDetail::SlotBytes);
    if (file.Failed())
        return file;
    // Slot i writes record i: a count that is not the record count would
    // write outside the drawable (or leave records unwritten).
    if (count != maxParticles) {
        file.MarkFailed();
        particles.clear();
        return file;
    }
    // Loading replaces the slots; their number was checked against maxParticles before this
    // reserve.
    particles.clear();
    particles.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        particles.emplace_back();
        ParticleSystemDetail::ReadSlot(file, particles.back());
    }
    file >> gravity >> previousPosition;
    file >> startColorMin >> startColorMax >> endColorMin >> endColorMax;
    file >> startScaleMin >> startScaleMax >> endScaleMin >> endScaleMax;
    // Must be read at the same place where Save writes the emitter, between the scales and the
    // direction mode.
    emitter = file.ReadObjectAs<ParticleEmitter>();
    file >> directionMode >> deadCount >> emittedCount;
    file >> lifeTimeMin >> lifeTimeMax >> rotationSpeedMin >> rotationSpeedMax;
    file >> speedMin >> speedMax >> emissionRateMin >> emissionRateMax >> emissionRemainder;
    file >> recycleParticles >> destroyIfNotRecycling >> resetPreviousPosition;
    if (file.Failed()) {
        // A record cut short runs nothing half read.
        particles.clear();
        emitter.Reset();
    }
    return file;
}

} // namespace Orvane
