#pragma once

// Orvane::ParticleSystem: the game object that simulates a particle effect.
//
// A fixed number of slots, each living from its emission until its life
// time runs out: it moves on a parabola under a constant gravity from where
// the emitter placed it, turns, and fades from a start colour and scale to
// an end colour and scale. Each frame the system draws the emission rate,
// emits into dead slots, ages the live ones and writes one drawing record
// per slot into its drawable. Dead slots stay, invisible at scale 0.
//
// The slots and the records are allocated once (constructor or Load): a
// frame allocates nothing.
//
// Tuning: the emission rate is in particles per second; with recycling off
// exactly one slot count is ever emitted. Rotation speeds are degrees per
// update (not per second), so they depend on the frame rate.
//
// Units: world units are texels, times seconds, angles degrees.
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "framework/Orvane_ParticleEmitter.h"
#include "framework/Orvane_ParticleSystemBase.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <cstdint>
#include <string_view>

namespace Orvane {

// One slot of the simulation (89 bytes on file, in this order).
struct ParticleState {
    Math::Color startColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color endColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Point2D position;     // current
    Math::Point2D emitPosition; // where it started
    Math::Vector2D velocity;    // start velocity, units per second
    Math::Vector2D startScale{1.0f, 1.0f};
    Math::Vector2D endScale{1.0f, 1.0f};
    float rotation = 0.0f;      // degrees
    float rotationSpeed = 0.0f; // degrees per update
    float lifeTime = 0.0f;      // seconds
    float age = 0.0f;           // seconds
    std::uint8_t alive = 0;
};

class ParticleSystem : public ParticleSystemBase {
public:
    // How a particle turns.
    enum DirectionMode : std::int32_t {
        FollowVelocity = 0, // faces where it moves
        RandomSpin = 1,     // spins at a speed drawn at emission
        // Any other value: spins at the speed it has.
    };

    // For the class registry: no slots, no emitter, until Load.
    ParticleSystem();
    // The base with the first three; a point emitter at (0, 0) with angles
    // 0 to 360; white colours, unit scales, life time 1, speed 0, an
    // emission rate of maxParticles per second, recycling and self-
    // destruction on; then every slot prepared (dead).
    ParticleSystem(std::string_view texturePath, std::uint32_t maxParticles, float boundingSize,
                   const Math::Vector2D& gravity);
    ~ParticleSystem() override;

    // A userdata with the metatable "ParticleSystem".
    int PushToScript(lua_State* state) override;
    // The base copy, the slots, ranges and flags, and a clone of the emitter;
    // "OnClone" with this system when the copy has a script and scripts are
    // enabled.
    ParticleSystem* Clone() override;
    Core::File& Save(Core::File& file) override;
    // A slot count other than the record count is refused (file failed).
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;
    // The simulation step, then the game object's own per-frame step.
    void FrameUpdate(float dt) override;

    // Counted; null stops emission.
    void SetEmitter(const Core::Ref<ParticleEmitter>& newEmitter) { emitter = newEmitter; }
    const Core::Ref<ParticleEmitter>& GetEmitter() const { return emitter; }
    void SetGravity(const Math::Vector2D& value) { gravity = value; }
    const Math::Vector2D& GetGravity() const { return gravity; }
    void SetEmissionRate(float min, float max);
    float GetEmissionRateMin() const { return emissionRateMin; }
    float GetEmissionRateMax() const { return emissionRateMax; }
    void SetRecycleParticles(bool on) { recycleParticles = on ? 1 : 0; }
    bool GetRecycleParticles() const { return recycleParticles != 0; }
    void SetDestroyIfNotRecycling(bool on) { destroyIfNotRecycling = on ? 1 : 0; }
    bool GetDestroyIfNotRecycling() const { return destroyIfNotRecycling != 0; }
    void SetParticleStartingColor(const Math::Color& min, const Math::Color& max);
    void SetParticleEndingColor(const Math::Color& min, const Math::Color& max);
    void SetParticleLifeTime(float min, float max);
    void SetParticleRotationSpeed(float min, float max);
    void SetParticleSpeed(float min, float max);
    void SetParticleStartingScale(const Math::Vector2D& min, const Math::Vector2D& max);
    void SetParticleEndingScale(const Math::Vector2D& min, const Math::Vector2D& max);
    void SetParticleDirection(std::int32_t mode) { directionMode = mode; }
    std::int32_t GetParticleDirection() const { return directionMode; }

    const Math::Color& GetStartColorMin() const { return startColorMin; }
    const Math::Color& GetStartColorMax() const { return startColorMax; }
    const Math::Color& GetEndColorMin() const { return endColorMin; }
    const Math::Color& GetEndColorMax() const { return endColorMax; }
    const Math::Vector2D& GetStartScaleMin() const { return startScaleMin; }
    const Math::Vector2D& GetStartScaleMax() const { return startScaleMax; }
    const Math::Vector2D& GetEndScaleMin() const { return endScaleMin; }
    const Math::Vector2D& GetEndScaleMax() const { return endScaleMax; }
    float GetLifeTimeMin() const { return lifeTimeMin; }
    float GetLifeTimeMax() const { return lifeTimeMax; }
    float GetRotationSpeedMin() const { return rotationSpeedMin; }
    float GetRotationSpeedMax() const { return rotationSpeedMax; }
    float GetSpeedMin() const { return speedMin; }
    float GetSpeedMax() const { return speedMax; }

    // Every slot dead and prepared again; counters cleared; the next update
    // takes the current position as the previous one.
    void Reset();
    // Runs FrameUpdate(0.01) (int)(seconds x 100) times, the product taken
    // in float (0.29 runs 29); nothing for seconds <= 0.
    void WarmUp(float seconds);

    const Core::Vector<ParticleState>& GetParticles() const { return particles; }
    std::uint32_t GetEmittedCount() const { return emittedCount; }
    std::uint32_t GetDeadCount() const { return deadCount; }
    float GetEmissionRemainder() const { return emissionRemainder; }
    const Math::Point2D& GetPreviousPosition() const { return previousPosition; }

    static const BindingTable scriptBindings;

protected:
    ParticleSystem(const ParticleSystem& source);

private:
    // Steps 1 to 4 of a prepared slot: a start from the emitter, speed, life
    // time, scales and colours; dead.
    void PrepareSlot(ParticleState& slot);
    // The draws of an emission, after the emitter's own.
    void DrawParticle(ParticleState& slot);
    void WriteRecord(std::size_t index);

    Core::Vector<ParticleState> particles;
    Math::Vector2D gravity;
    Math::Point2D previousPosition;
    Math::Color startColorMin{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color startColorMax{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color endColorMin{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color endColorMax{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector2D startScaleMin;
    Math::Vector2D startScaleMax;
    Math::Vector2D endScaleMin;
    Math::Vector2D endScaleMax;
    Core::Ref<ParticleEmitter> emitter;
    std::int32_t directionMode = FollowVelocity;
    std::uint32_t deadCount = 0;
    std::uint32_t emittedCount = 0;
    float lifeTimeMin = 0.0f;
    float lifeTimeMax = 0.0f;
    float rotationSpeedMin = 0.0f;
    float rotationSpeedMax = 0.0f;
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float emissionRateMin = 0.0f;
    float emissionRateMax = 0.0f;
    float emissionRemainder = 0.0f;
    std::uint8_t recycleParticles = 0;
    std::uint8_t destroyIfNotRecycling = 0;
    std::uint8_t resetPreviousPosition = 0;
};

} // namespace Orvane
