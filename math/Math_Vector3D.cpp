/*
 * Serialises a 3D vector in x, y, z order; reads land in a local array, so a failed one cannot
 * leave v half updated.
 */
#include "math/Math_Vector3D.h"

#include "core/Core_FileFloats.h"

namespace Math {

Core::File& operator<<(Core::File& file, const Vector3D& v) {
    Core::WriteFloats(file, {v.x, v.y, v.z});
    return file;
}

Core::File& operator>>(Core::File& file, Vector3D& v) {
    float values[3] = {v.x, v.y, v.z};
    if (Core::ReadFloats(file, values))
        v = {values[0], values[1], values[2]};
    return file;
}

} // namespace Math
