/*
 * Expands a quaternion into the 16 matrix elements and stores it as four floats, w first. Reading
 * goes through a temporary array, so q changes only when ReadFloats succeeds.
 */
#include "math/Math_Quaternion.h"

#include "core/Core_FileFloats.h"
#include "math/Math_Matrix4.h"

namespace Math {

void QuaternionToMatrix(const Quaternion& q, Matrix4& out) {
    const float w = q.w, x = q.v.x, y = q.v.y, z = q.v.z;
    float* e = out.m;
    // Nothing is normalised here, so q must have unit length. A 90 degree turn about z has w = z =
    // 0.7071, giving e[0] = 0, e[1] = -1 and e[4] = 1.
    e[0] = 1.0f - 2.0f * (y * y + z * z);
    e[1] = 2.0f * (x * y - w * z);
    e[2] = 2.0f * (x * z + w * y);
    e[3] = 0.0f;
    e[4] = 2.0f * (x * y + w * z);
    e[5] = 1.0f - 2.0f * (x * x + z * z);
    e[6] = 2.0f * (y * z - w * x);
    e[7] = 0.0f;
    e[8] = 2.0f * (x * z - w * y);
    e[9] = 2.0f * (y * z + w * x);
    e[10] = 1.0f - 2.0f * (x * x + y * y);
    e[11] = 0.0f;
    e[12] = 0.0f;
    e[13] = 0.0f;
    e[14] = 0.0f;
    e[15] = 1.0f;
}

Core::File& operator<<(Core::File& file, const Quaternion& q) {
    Core::WriteFloats(file, {q.w, q.v.x, q.v.y, q.v.z});
    return file;
}

Core::File& operator>>(Core::File& file, Quaternion& q) {
    float values[4] = {q.w, q.v.x, q.v.y, q.v.z};
    if (Core::ReadFloats(file, values))
        q = Quaternion(values[0], values[1], values[2], values[3]);
    return file;
}

} // namespace Math
