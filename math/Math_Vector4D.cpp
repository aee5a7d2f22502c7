/*
 * Writes and reads the four components in one helper call each, assigning v as a whole once all
 * the floats have arrived.
 */
#include "math/Math_Vector4D.h"

#include "core/Core_FileFloats.h"

namespace Math {

Core::File& operator<<(Core::File& file, const Vector4D& v) {
    Core::WriteFloats(file, {v.x, v.y, v.z, v.w});
    return file;
}

Core::File& operator>>(Core::File& file, Vector4D& v) {
    float values[4] = {v.x, v.y, v.z, v.w};
    if (Core::ReadFloats(file, values))
        v = {values[0], values[1], values[2], values[3]};
    return file;
}

} // namespace Math
