#pragma once

// Math::Quaternion: w first, then the vector part (x, y, z). Meant to hold a
// unit quaternion, a rotation (the camera's free rotation).

#include "math/Math_Epsilon.h"
#include "math/Math_Vector3D.h"

#include <cmath>

namespace Core {
class File;
}

namespace Math {

class Matrix4;

struct Quaternion {
    float w = 1.0f;
    Vector3D v;

    // The identity rotation (1, 0, 0, 0).
    constexpr Quaternion() = default;
    constexpr Quaternion(float w, float x, float y, float z) : w(w), v(x, y, z) {}
    constexpr Quaternion(float w, const Vector3D& v) : w(w), v(v) {}

    // This quaternion p becomes the Hamilton product p x q; every term uses
    // the values of p and q from before the update (q may be p itself).
    Quaternion& operator*=(const Quaternion& q) {
        const float pw = w, px = v.x, py = v.y, pz = v.z;
        const float qw = q.w, qx = q.v.x, qy = q.v.y, qz = q.v.z;
        w = pw * qw - px * qx - py * qy - pz * qz;
        v.x = pw * qx + px * qw + py * qz - pz * qy;
        v.y = pw * qy - px * qz + py * qw + pz * qx;
        v.z = pw * qz + px * qy - py * qx + pz * qw;
        return *this;
    }

    // Scales to unit length (multiplying by the reciprocal of the length); a
    // quaternion of length exactly 0 is left as it is.
    void Normalize() {
        const float length = std::sqrt(w * w + v.x * v.x + v.y * v.y + v.z * v.z);
        if (length == 0.0f)
            return;
        const float inverse = 1.0f / length;
        w *= inverse;
        v.x *= inverse;
        v.y *= inverse;
        v.z *= inverse;
    }

    // The rotation by degrees about axis. The caller's axis is normalised in
    // place (callers rely on getting the unit axis back).
    static Quaternion FromAxisAngle(Vector3D& axis, float degrees) {
        axis.Normalize();
        const float half = degrees * DegreesToHalfRadians;
        const float s = std::sin(half);
        Quaternion q(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
        q.Normalize();
        return q;
    }

    constexpr bool operator==(const Quaternion&) const = default;
};

inline Quaternion operator*(Quaternion p, const Quaternion& q) {
    p *= q;
    return p;
}

// Fills out with the transpose of the usual rotation matrix of q: element 1
// is 2(xy - wz) and element 4 is 2(xy + wz) in column order. This is the
// engine's convention for quaternion matrices; a caller that wants the usual
// rotation transposes the result.
void QuaternionToMatrix(const Quaternion& q, Matrix4& out);

// File form: w, x, y, z as 4-byte floats. A read that cannot complete leaves
// q untouched.
Core::File& operator<<(Core::File& file, const Quaternion& q);
Core::File& operator>>(Core::File& file, Quaternion& q);

} // namespace Math
