/*
 * Builds rotations, inverts by the adjugate divided by the determinant, and stores the nine
 * elements in row order.
 */
#include "math/Math_Matrix3.h"

#include "core/Core_FileFloats.h"
#include "math/Math_Epsilon.h"

#include <cmath>

namespace Math {

Matrix3 Matrix3::Rotation(float degrees) {
    const float radians = degrees * DegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // For 90 degrees c is about 0 and s is 1, so (1, 0) turns into (0, 1).
    return Matrix3({c, -s, 0, s, c, 0, 0, 0, 1});
}

void Matrix3::Inverse(const Matrix3& source, Matrix3& out) {
    const float* m = source.m;
    const float determinant = source.Determinant();
    // Written as a negated comparison so that a NaN determinant also leaves out untouched.
    if (!(std::fabs(determinant) >= Epsilon))
        return;
    const float s = 1.0f / determinant;
    // Built whole before out is written, so out may be the source itself.
    out = Matrix3({(m[4] * m[8] - m[5] * m[7]) * s, (m[2] * m[7] - m[1] * m[8]) * s,
                   (m[1] * m[5] - m[2] * m[4]) * s, (m[5] * m[6] - m[3] * m[8]) * s,
                   (m[0] * m[8] - m[2] * m[6]) * s, (m[2] * m[3] - m[0] * m[5]) * s,
                   (m[3] * m[7] - m[4] * m[6]) * s, (m[1] * m[6] - m[0] * m[7]) * s,
                   (m[0] * m[4] - m[1] * m[3]) * s});
}

void Matrix3::Save(Core::File& file) const {
    Core::WriteFloats(file, m);
}

void Matrix3::Load(Core::File& file) {
    // Reads straight into m in the order Save wrote; the result is not passed on, so the caller is
    // not told of a failed read.
    Core::ReadFloats(file, m);
}

} // namespace Math
