#pragma once

// One particle system of a level's "layer1" as data: MyLevelFactory::
// CreateParticleSystem builds the Orvane::ParticleSystem, fed by an
// Orvane::LineEmitter, that a row describes. The game has two kinds,
// falling leaves ("leavesParticle", copied by every tree) and rain
// ("rain", shown and hidden by the clouds); the rows differ only in the
// values below. What every system shares (rotation 180, white fading to
// clear, blend 6 and 7, starting scale 0.9 to 1.1, recycling, no warm-up)
// is the creator's.
//
// The emitter leaves particles along (-d.y, d.x), d = pointB - pointA, in
// the system's own frame; the system's 180-degree turn reverses that in
// the level. With local coordinates (leaves) the turn also turns gravity;
// without (rain) gravity acts in the level's frame.
//
// Units: world units, seconds, degrees.

#include <cstdint>

struct ParticleSystemRow {
    // The level (0 to 9): the allocations are filed under
    // "Cadrith_MyLevelFactory_<level>_1".
    std::int32_t level = 0;
    // The line of the row in its file, for the allocations.
    std::int32_t line = 0;
    // Entry of levelObjectPointers (0 to 449).
    std::int32_t slot = 0;
    const char* name = "";
    // The particle image under "<game folder>\Resources\ParticleSystems\".
    const char* image = "";
    // The emitting segment, in the system's frame.
    float pointAX = 0.0f;
    float pointAY = 0.0f;
    float pointBX = 0.0f;
    float pointBY = 0.0f;
    // Pool size, fixed for the system's life (10 leaves, 250 drops).
    std::uint32_t count = 1;
    // Side of the square around the origin used to cull the system.
    float boundingSize = 0.0f;
    // Acceleration of every particle, in the frame the particles live in.
    float gravityX = 0.0f;
    float gravityY = 0.0f;
    float z = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // A hidden system keeps simulating.
    bool visible = true;
    // Particles a second, one rate drawn per frame.
    float rateMin = 0.0f;
    float rateMax = 0.0f;
    // Seconds a particle lives.
    float lifeMin = 0.0f;
    float lifeMax = 0.0f;
    // Units a second along the emitter's direction at birth.
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    // true: the particles live in the system's frame and move with it.
    bool localCoordinates = false;
};
