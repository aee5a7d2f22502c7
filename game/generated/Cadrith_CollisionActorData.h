#pragma once

// The game's collision actors as data: one row per actor, read by
// MyLevelFactory's one builder (Cadrith_MyLevelFactory.cpp). The rows live in
// the seven files Cadrith_CollisionActors0.cpp to Cadrith_CollisionActors6.cpp
// (file n holds actors 10n to 10n + 9; the last one actors 60 to 63).
//
// Coordinates are pixels in the sprite's own frame: origin at its centre, x
// to the right, y up. Rectangles are Collision2D::ZelRect, written (top,
// left, right, bottom). The builder adds every rectangle, segment and circle
// with the mirror flag set, so the flipped variants come from the engine.
//
// An actor has one animation per sprite animation with the same frame
// counts: the sprite picks the collision frame of its current animation and
// frame every frame, so a count that differs from the sprite's leaves frames
// without collision.

#include "collision/Collision_ZelRect.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace CollisionActorData {

// How many actors the game has; actor k is entry k of the factory's
// collisionActors and of the game's collision-asset list.
inline constexpr int ActorCount = 64;
// The most animations one actor has (the player character's six).
inline constexpr std::size_t MaxAnimations = 6;

// A line segment from (startX, startY) to (endX, endY). The user id comes
// back with every collision of the segment (0 unless a row says otherwise).
struct Segment {
    float startX = 0.0f;
    float startY = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    std::int32_t userId = 0;
};

struct Circle {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    std::int32_t userId = 0;
};

// A set of frames of one animation: bit f stands for frame f.
using FrameSet = std::uint16_t;

constexpr FrameSet Frames(std::initializer_list<int> frames) {
    FrameSet set = 0;
    for (int frame : frames)
        set = static_cast<FrameSet>(set | (1u << frame));
    return set;
}

// The shapes of the frames of `frames` in animation `animation`: its
// segments, then its circles, in order. Rows that name the same frame add
// their shapes in row order.
struct ShapeRow {
    std::uint8_t animation = 0;
    FrameSet frames = Frames({0});
    std::span<const Segment> segments = {};
    std::span<const Circle> circles = {};
};

// A frame whose rectangle is not the actor's usual one.
struct RectangleException {
    std::uint8_t animation = 0;
    std::uint8_t frame = 0;
    Collision2D::ZelRect rectangle;
};

struct Actor {
    // Frames of each animation, animation 0 first; the list ends at the
    // first 0 (an actor has at least one animation of one frame).
    std::array<std::uint8_t, MaxAnimations> frames{};
    // The bounding rectangle of every frame but the exceptions.
    Collision2D::ZelRect rectangle;
    std::span<const RectangleException> exceptions = {};
    std::span<const ShapeRow> shapes = {};
};

// The rows of each file, indexed by actor index minus the file's first.
extern const Actor actorsOfFile0[10];
extern const Actor actorsOfFile1[10];
extern const Actor actorsOfFile2[10];
extern const Actor actorsOfFile3[10];
extern const Actor actorsOfFile4[10];
extern const Actor actorsOfFile5[10];
extern const Actor actorsOfFile6[4];

// The shapes of the player character's frames (actor 38), per sprite
// animation: STAND, WALK, PUSH, PULL, JUMP and CLIMB. The end screen's
// walking figure (actor 63) has the first two animations.
inline constexpr Circle standing[] = {{.x = 3, .y = -20, .radius = 7},
                                      {.x = -1, .y = 13, .radius = 13}};
inline constexpr Circle walkingFirst[] = {{.x = 3, .y = -19, .radius = 7},
                                          {.x = -1, .y = 11, .radius = 13}};
inline constexpr Circle walking[] = {{.x = 3, .y = -19, .radius = 7}};
// The pushing arms: a straight edge in front of the body.
inline constexpr Segment pushingArms[] = {{.startX = 12, .startY = 18, .endX = 12, .endY = -27}};
inline constexpr Circle pushingOut[] = {{.x = -3, .y = 11, .radius = 13},
                                        {.x = -14, .y = -21, .radius = 7}};
inline constexpr Circle pushingIn[] = {{.x = -4, .y = 9, .radius = 13},
                                       {.x = -14, .y = -21, .radius = 7}};
inline constexpr Circle pullingUp[] = {{.x = 4, .y = 15, .radius = 13},
                                       {.x = -5, .y = -21, .radius = 7}};
inline constexpr Circle pullingMiddle[] = {{.x = 4, .y = 14, .radius = 13},
                                           {.x = -5, .y = -21, .radius = 7}};
inline constexpr Circle pullingLast[] = {{.x = 3, .y = 14, .radius = 13},
                                         {.x = -5, .y = -21, .radius = 7}};
inline constexpr Circle jumping[] = {{.x = 6, .y = 11, .radius = 13},
                                     {.x = 5, .y = -21, .radius = 7}};

// CLIMB (animation 5) has no shapes besides its rectangle.
inline constexpr ShapeRow characterShapes[] = {
    {.animation = 0, .frames = Frames({0, 1}), .circles = standing},
    {.animation = 1, .frames = Frames({0}), .circles = walkingFirst},
    {.animation = 1, .frames = Frames({1, 2, 3}), .circles = walking},
    {.animation = 2, .frames = Frames({0, 3}), .segments = pushingArms, .circles = pushingOut},
    {.animation = 2, .frames = Frames({1, 2}), .segments = pushingArms, .circles = pushingIn},
    {.animation = 3, .frames = Frames({0, 2}), .circles = pullingUp},
    {.animation = 3, .frames = Frames({1}), .circles = pullingMiddle},
    {.animation = 3, .frames = Frames({3}), .circles = pullingLast},
    {.animation = 4, .frames = Frames({0, 1}), .circles = jumping},
};

// Rectangles many actors share.
namespace Rectangles {
inline constexpr Collision2D::ZelRect Button{30, -67, 68, -30};
inline constexpr Collision2D::ZelRect NarrowButton{30, -67, 67, -30};
inline constexpr Collision2D::ZelRect WideButton{30, -112, 113, -30};
inline constexpr Collision2D::ZelRect EvenWideButton{30, -112, 112, -30};
inline constexpr Collision2D::ZelRect Icon{16, -16, 16, -16};
inline constexpr Collision2D::ZelRect Tile{32, -32, 32, -32};
inline constexpr Collision2D::ZelRect Panel{300, -150, 150, -300};
inline constexpr Collision2D::ZelRect Large{150, -150, 150, -150};
// One unit wide and high, below and to the right of the centre: the
// full-screen fade and the selection box take their size elsewhere.
inline constexpr Collision2D::ZelRect Point{0, 0, 1, -1};
} // namespace Rectangles

} // namespace CollisionActorData
