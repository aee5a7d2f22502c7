#pragma once

// Math::Plane: a point on the plane, its normal, and the coefficients of
// a x + b y + c z + d = 0. The normal keeps whatever length it was built
// with: a bounding box's planes are not of unit length, a frustum's are.

#include "math/Math_Vector3D.h"

namespace Math {

class Plane {
public:
    Vector3D point;
    Vector3D normal;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    // Stores both; (a, b, c) = normal, d = -dot(point, normal).
    void Set(const Vector3D& point, const Vector3D& normal) {
        this->point = point;
        this->normal = normal;
        a = normal.x;
        b = normal.y;
        c = normal.z;
        d = -(point.x * normal.x + point.y * normal.y + point.z * normal.z);
    }

    // Stores the coefficients and normal = (a, b, c). The stored point is
    // where the plane crosses the z axis, else the y axis, else the x axis
    // (the first coefficient of at least Epsilon decides); a plane with all
    // three below Epsilon keeps its previous point.
    void SetCoefficients(float a, float b, float c, float d);
};

} // namespace Math
