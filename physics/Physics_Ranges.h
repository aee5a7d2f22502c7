#pragma once

// The ranges the physics world's numbers are held to. The setters keep their
// values inside them, and every reader refuses a record holding a value
// outside (the stream marked failed, Core::RequireUsable), so that a saved
// game no game of ours could have written is refused whole, and no loaded
// number turns the world's arithmetic into an infinity or a NaN.
//
// Two kinds of number:
// - Settings and coefficients that every step multiplies by (the scale, the
//   largest step, a gravity's magnitude, a mass, an inertia, a drag's or a
//   joint's coefficients). Each has a range of its own, wide around what the
//   game uses and narrow enough that their products with each other and with
//   the world's state stay far inside a float.
// - The world's state: positions, orientations, velocities, forces, torques,
//   the solvers' vectors and clocks, matrix translations, the points, arms
//   and depths of joints and contacts. Finite, and at most MaximumMagnitude
//   in size.
//
// Leave them alone unless the game's worlds grow: widening one range narrows
// the headroom of every product it enters.

#include "core/Core_RecordRanges.h"

#include <initializer_list>

namespace Physics2D::Ranges {

// The largest size of a value of the world's state: 2^56 (about 7.2e16).
// The levels span a few thousand units and the game's speeds a few thousand
// units a second; a body falling from rest under the game's strongest
// gravity (the character's 100, times the scale 15) reaches it after a year.
// A product of two such values (a squared length, a cross product) stays
// below 2^112, and times an inverse mass or inertia (at most 2^10) below
// 2^122, short of a float's 2^128.
inline constexpr float MaximumMagnitude = 0x1p56f;

// The scale (PhysicsEngine::SetScale): velocities cross the engine's
// interface multiplied or divided by it and forces are multiplied by it.
// The game sets 15. From 2^-10 to 2^10, a normal float either way: a
// velocity of the game (up to about 10^4 units a second) stays far inside a
// float through the product and the quotient, and the bodies' turn limit
// (scale x the largest angular velocity) stays at most 2^20 radians a
// second. A subnormal scale would make a quotient infinite; one near the
// float's limit, a product.
inline constexpr float MinimumScale = 0x1p-10f;
inline constexpr float MaximumScale = 0x1p10f;

// The largest step (PhysicsEngine::SetMaximumSimulationStep), in seconds.
// The game keeps 0.02. From 2^-16 s, whose inverse (which multiplies the
// contacts' corrections) is at most 65,536, to 1 s.
inline constexpr float MinimumStep = 0x1p-16f;
inline constexpr float MaximumStep = 1.0f;

// Masses (MassProperties::SetMass): 0, a body that nothing moves, or from
// 2^-10 to 2^20; the game's are 1 and 15. Inverse masses are then at most
// 2^10, and a gravity's weight (mass x magnitude) at most 2^40.
inline constexpr float MinimumMass = 0x1p-10f;
inline constexpr float MaximumMass = 0x1p20f;

// Moments of inertia (MassProperties::SetInertia): 0, a body that torque
// does not turn (every body of the game), or from 2^-10 to 2^40 (the
// largest mass at 2^10 units from its centre).
inline constexpr float MinimumInertia = 0x1p-10f;
inline constexpr float MaximumInertia = 0x1p40f;

// A gravity's magnitude, in units per second squared before the scale,
// either sign (the direction is of unit length). The game uses 1 (standing),
// 9.8 (boxes) and the character's strength (100; its own record allows up to
// 2^20).
inline constexpr float MaximumGravity = 0x1p20f;

// A constant force's vector, before the scale. The game's movement forces
// are at most a few thousand (its character record allows 2^22); at 2^40, a
// body's sum of dozens of them, times the largest scale, stays below
// MaximumMagnitude.
inline constexpr float MaximumForce = 0x1p40f;

// The largest angular velocity (RigidBody::SetMaximumAngularVelocity), in
// radians a second before the scale: 2 pi in the game, 0 to 2^10 here.
inline constexpr float MaximumTurnLimit = 0x1p10f;

// Coefficients: a drag's linear and angular coefficients, a joint's
// stiffness and damping, a contact's restitution and friction. Not below 0
// (a negative drag or stiffness feeds energy in, and the explicit steps
// then grow without bound), at most 2^20.
inline constexpr float MaximumCoefficient = 0x1p20f;

// Values of the world's state, listed at once: each finite and at most
// MaximumMagnitude in size.
inline bool AreState(std::initializer_list<float> values) {
    return Core::AllWithinMagnitude(values, MaximumMagnitude);
}

// A coefficient: 0 to MaximumCoefficient.
inline bool IsCoefficient(float value) {
    return Core::IsWithin(value, 0.0f, MaximumCoefficient);
}

} // namespace Physics2D::Ranges
