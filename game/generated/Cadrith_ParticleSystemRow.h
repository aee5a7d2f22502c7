#pragma once

// The level content's particle systems as data. One creator,
// MyLevelFactory::CreateParticleSystem
// (Cadrith_MyLevelFactory_CreateParticleSystem.cpp), makes a row into an
// Orvane::ParticleSystem fed by an Orvane::LineEmitter. The game has two
// kinds, falling leaves ("leavesParticle", copied by every tree) and rain
// ("rain", shown and hidden by the clouds); they are the last objects of
// their level's layer1, and their rows stand in its file,
// Cadrith_MyLevelFactory_N_1.
//
// What CreateParticleSystem does with a row, in order: the emitter on the
// segment pointA to pointB; the system (its texture the image under
// "<game folder>\Resources\ParticleSystems", the pool count, the bounding
// size, gravity) into its levelObjectPointers slot; the emitter; name,
// lifetime 0, z, position, rotation 180, scale (1, 1), centre (0, 0),
// visibility; recycling on, the emission rate, blend factors 6 and 7
// (ordinary alpha blending), colours opaque white to clear white, life
// time, speed, direction mode 0 (facing the motion), starting scale
// (0.9, 0.9) to (1.1, 1.1), ending scale 1, local coordinates, no warm-up;
// the system into layer1, not networked, no owner. Both allocations go
// through the engine's allocation entry under the row's file name and
// line.
//
// The emitter leaves particles along (-d.y, d.x), d = pointB - pointA, in
// the system's own frame; the system's 180-degree turn reverses that in
// the level. With local coordinates (leaves) the turn also turns gravity;
// without (rain) gravity acts in the level's frame. A hidden system keeps
// simulating. The pool is made once; emission allocates nothing.
//
// Units: world units, seconds.

#include "game/generated/Cadrith_SpriteRow.h"

#include <cstdint>

namespace LevelContent {

struct ParticleSystemRow {
    const ContentFile* file = nullptr;
    std::int32_t line = 0;
    // Place in its layer's creation order (the "#" column), from 1.
    std::int16_t order = 0;
    std::int16_t slot = 0;
    const char* name = "";
    // The particle image under "<game folder>\Resources\ParticleSystems\".
    const char* image = "";
    // The emitting segment, in the system's frame.
    Point pointA{};
    Point pointB{};
    // Pool size, fixed for the system's life (10 leaves, 250 drops).
    std::uint32_t count = 1;
    // Side of the square around the origin used to cull the system.
    float boundingSize = 0.0f;
    // Acceleration of every particle, in the frame the particles live in.
    Point gravity{};
    float z = 0.0f;
    Point position{};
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

// The two value sets every level's systems share; a level gives only its
// file line, place, slot, image and position (and the rain its emitter's
// half width).
// The leaves every tree copies: ten leaves drifting down in the system's
// own frame, shown from the start.
constexpr ParticleSystemRow LeavesSystemRow(const ContentFile* file, std::int32_t line,
                                            std::int16_t order, std::int16_t slot,
                                            const char* image, Point position) {
    return {.file = file,
            .line = line,
            .order = order,
            .slot = slot,
            .name = "leavesParticle",
            .image = image,
            .pointA = {-224.0f, 0.0f},
            .pointB = {0.0f, 0.0f},
            .count = 10,
            .boundingSize = 256.0f,
            .gravity = {0.0f, 9.8f},
            .z = 3.0f,
            .position = position,
            .visible = true,
            .rateMin = 1.0f,
            .rateMax = 2.0f,
            .lifeMin = 8.0f,
            .lifeMax = 8.0f,
            .speedMin = 16.0f,
            .speedMax = 32.0f,
            .localCoordinates = true};
}

// The rain under a cloud: 250 drops in the level's frame, hidden until the
// cloud shows it, leaving a segment from (halfWidth, 0) to (-halfWidth, 0).
constexpr ParticleSystemRow RainSystemRow(const ContentFile* file, std::int32_t line,
                                          std::int16_t order, std::int16_t slot,
                                          const char* image, Point position, float halfWidth) {
    return {.file = file,
            .line = line,
            .order = order,
            .slot = slot,
            .name = "rain",
            .image = image,
            .pointA = {halfWidth, 0.0f},
            .pointB = {-halfWidth, 0.0f},
            .count = 250,
            .boundingSize = 3072.0f,
            .gravity = {0.0f, -49.0f},
            .z = -0.5f,
            .position = position,
            .visible = false,
            .rateMin = 10.0f,
            .rateMax = 20.0f,
            .lifeMin = 15.0f,
            .lifeMax = 20.0f,
            .speedMin = 10.0f,
            .speedMax = 32.0f,
            .localCoordinates = false};
}

} // namespace LevelContent
