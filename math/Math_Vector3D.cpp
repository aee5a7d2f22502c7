#include "math/Math_Vector3D.h"

#include "math/Math_Stream.h"

namespace Math {

Core::File& operator<<(Core::File& file, const Vector3D& v) {
    Detail::WriteFloats(file, {v.x, v.y, v.z});
    return file;
}

Core::File& operator>>(Core::File& file, Vector3D& v) {
    float values[3] = {v.x, v.y, v.z};
    if (Detail::ReadFloats(file, values))
        v = {values[0], values[1], values[2]};
    return file;
}

} // namespace Math
