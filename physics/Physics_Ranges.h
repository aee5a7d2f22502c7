#pragma once

// What a saved physics record may hold. Every reader refuses a record
// holding a value outside these ranges (the stream marked failed,
// Core::RequireUsable), so that the saved game is refused whole and the
// running world stays as it was.
//
// The ranges refuse only what the engine's own arithmetic cannot run on: a
// value that is not finite, one whose product with the world's state
// overflows within a step, and a divisor so near zero that the quotient
// does. They are no rule for the setters, which take every value their
// rules take (the scale any but 0, the largest step any above 0, a mass or
// an inertia any at all) and refuse only one that is not finite or has an
// infinite inverse: a world such values leave finite saves and loads again,
// unless a factor lies past the bounds below (a scale or a mass beyond
// 2^20 or below 2^-20 in size, an inertia below 2^-20, a largest step below
// 2^-20 s). The game's own 15 and 0.02 s sit far inside, and so do a scale
// of 2048, -15 or 0.0005, a largest step of 2 s, a mass or an inertia of
// 1e-4, a mass below 0 (the body's contacts then push it into the floor,
// through which it falls, finite all the same) and a contact's negative
// friction.
//
// Two kinds of number:
// - The world's state: positions, orientations, velocities, forces (a
//   constant force's vector among them), torques, the solvers' vectors and
//   clocks, matrix translations, the points, arms and depths of joints and
//   contacts. Finite, and at most MaximumMagnitude in size.
// - Factors: the numbers a step multiplies or divides the state by (the
//   scale, the step, its square and its inverse, masses and inertias and
//   their inverses, a gravity's magnitude, a drag's, a joint's and a
//   contact's coefficients). At most MaximumFactor in size, and, where the
//   step divides by one, at least MinimumFactor.
//
// What a record within the ranges may still do. A range per value cannot
// bound what values do together over many steps. Tried with crafted saves:
// a drag force of coefficient 16 or more on a body of mass 1 (the game
// never writes one) turns the world non-finite within 3 s (at the scale 15
// each step of 1/60 s multiplies the velocity by 1 - 15 x 16 / 60 = -3), and
// a constant force of 2^40 on a mass of 2^-10 carries the body past
// MaximumMagnitude within 3 s. From then on the game refuses its own save
// of that world. Ranges narrow enough to prevent either would refuse masses,
// forces and coefficients the setters and constructors take; such a world
// lasts instead until the next level starts, which empties the engine and
// puts the game's own class-wide values back (PhysicsEngine::RestoreSettings).
//
// Leave them alone unless the engine's arithmetic changes: widening one
// range narrows the headroom of every product it enters.

#include "core/Core_RecordRanges.h"

#include <cmath>
#include <initializer_list>

namespace Physics2D::Ranges {

// The largest size of a value of the world's state: 2^56 (about 7.2e16).
// The levels span a few thousand units and the game's speeds a few thousand
// units a second; a body falling from rest under the game's strongest
// gravity (the character's 100, times the scale 15) reaches it after a year.
// A product of two such values (a squared length, a cross product) stays
// below 2^112.
inline constexpr float MaximumMagnitude = 0x1p56f;

// The largest size of a factor, and the least of one the step divides by:
// 2^20 and 2^-20. A step multiplies a value of the state by at most three
// factors at once (a drag's coefficient, the scale and an inverse mass; the
// inverse step, an effective mass and an inverse mass in the solver), which
// leaves it below 2^116: finite, with room for the sums of a body's forces
// and of the solver's sweeps.
inline constexpr float MaximumFactor = 0x1p20f;
inline constexpr float MinimumFactor = 0x1p-20f;

// The scale (PhysicsEngine::SetScale): velocities cross the engine's
// interface multiplied or divided by it, forces are multiplied by it. The
// game sets 15. Either sign, from MinimumFactor to MaximumFactor in size: a
// subnormal scale makes a velocity's quotient infinite, one near the
// float's limit a force's product.
inline bool IsScale(float value) {
    return Core::IsWithin(std::fabs(value), MinimumFactor, MaximumFactor);
}

// The step of a pass, in seconds: an update's dt cut to the largest step.
// It multiplies the velocities, its square the accelerations and its
// inverse the contacts' depths: 0 (the first update), or from MinimumStep to
// MaximumStep. The game's is 1/60 s.
inline constexpr float MinimumStep = MinimumFactor;
inline constexpr float MaximumStep = 0x1p10f;
inline bool IsStep(float seconds) {
    return seconds == 0.0f || Core::IsWithin(seconds, MinimumStep, MaximumStep);
}

// The largest step (PhysicsEngine::SetMaximumSimulationStep), in seconds.
// The game keeps 0.02 s. It only cuts an update's dt, so any size from
// MinimumStep up, an infinite one too (no cut); a smaller one would make
// every step smaller than MinimumStep.
inline bool IsLargestStep(float seconds) {
    return seconds >= MinimumStep;
}

// Masses (MassProperties::SetMass): 0, a body that nothing moves, or from
// MinimumFactor to MaximumFactor in size, either sign; the game's are 1 and
// 15. The inverse multiplies every force of the body, the mass a gravity's
// magnitude.
inline bool IsMass(float value) {
    return value == 0.0f || Core::IsWithin(std::fabs(value), MinimumFactor, MaximumFactor);
}

// Moments of inertia (MassProperties::SetInertia): 0, a body that torque
// does not turn (every body of the game), or at least MinimumFactor in
// size, either sign, and finite: only the inverse enters the arithmetic.
inline bool IsInertia(float value) {
    return value == 0.0f || (Core::IsFinite(value) && std::fabs(value) >= MinimumFactor);
}

// A gravity's magnitude, in units per second squared before the scale,
// either sign (the direction is of unit length): a factor, which multiplies
// the body's mass. The game uses 1 (standing), 9.8 (boxes) and the
// character's strength (100; its own record allows up to 2^20).
inline constexpr float MaximumGravity = MaximumFactor;

// The largest angular velocity (RigidBody::SetMaximumAngularVelocity), in
// radians a second before the scale: 2 pi in the game, 0 to 2^10 here. The
// turn limit is the scale times it.
inline constexpr float MaximumTurnLimit = 0x1p10f;

// Values of the world's state, listed at once: each finite and at most
// MaximumMagnitude in size.
inline bool AreState(std::initializer_list<float> values) {
    return Core::AllWithinMagnitude(values, MaximumMagnitude);
}

// A factor of either sign: at most MaximumFactor in size (a contact's
// restitution and friction; a negative friction bounds the sliding as its
// size does).
inline bool IsFactor(float value) {
    return Core::IsWithinMagnitude(value, MaximumFactor);
}

// A coefficient: 0 to MaximumFactor (a drag's and a joint's; below 0 a drag
// or a spring would feed energy in, and nothing the game or a constructor
// makes holds one).
inline bool IsCoefficient(float value) {
    return Core::IsWithin(value, 0.0f, MaximumFactor);
}

} // namespace Physics2D::Ranges
