#pragma once

// The random draws of the particle emitters and systems, over the engine's
// 15-bit generator (Core::Random, 0 to 32767): one generator call per draw.
//
// Every draw takes t = Core::Random() / 32767 in [0, 1] and moves from a
// towards b by t. a > b is allowed and gives a value between them.

#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

namespace Orvane {

// a + t x (b - a), in float.
float RandRange(float a, float b);

// The sign of n times the nearest integer to t x |n|, a fraction of
// exactly 0.5 going down: RandInt(3) gives 0 to 3, where 0 and 3 are half
// as likely as 1 and 2.
int RandInt(int n);

// One t for every component: the components move together.
Math::Vector2D RandVector(const Math::Vector2D& a, const Math::Vector2D& b);
Math::Color RandColor(const Math::Color& a, const Math::Color& b);

} // namespace Orvane
