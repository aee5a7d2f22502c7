#pragma once

// Math::Sphere: a centre and a radius (1 by default).

#include "math/Math_Vector3D.h"

namespace Math {

struct Sphere {
    Vector3D center;
    float radius = 1.0f;
};

} // namespace Math
