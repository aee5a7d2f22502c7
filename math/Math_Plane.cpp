#include "math/Math_Plane.h"

#include "math/Math_Epsilon.h"

#include <cmath>

namespace Math {

void Plane::SetCoefficients(float a, float b, float c, float d) {
    this->a = a;
    this->b = b;
    this->c = c;
    this->d = d;
    normal = {a, b, c};
    if (std::fabs(c) >= Epsilon)
        point = {0.0f, 0.0f, -d / c};
    else if (std::fabs(b) >= Epsilon)
        point = {0.0f, -d / b, 0.0f};
    else if (std::fabs(a) >= Epsilon)
        point = {-d / a, 0.0f, 0.0f};
}

Classification Vector3D::ClassifyToPlane(const Plane& plane) const {
    // "On the plane" is a fixed 0.05 around the plane's stored point, then
    // the exact side of the normal.
    const Vector3D v = *this - plane.point;
    if (v.Length() < 0.05f)
        return Classification::Intersect;
    const float side = v.Dot(plane.normal);
    if (side > 0.0f)
        return Classification::Front;
    if (side < 0.0f)
        return Classification::Back;
    return Classification::Intersect;
}

} // namespace Math
