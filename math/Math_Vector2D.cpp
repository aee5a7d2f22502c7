/*
 * Stores and loads a 2D vector as two floats; loading fills a local array and assigns v only on
 * success.
 */
#include "math/Math_Vector2D.h"

#include "core/Core_FileFloats.h"

namespace Math {

Core::File& operator<<(Core::File& file, const Vector2D& v) {
    Core::WriteFloats(file, {v.x, v.y});
    return file;
}

Core::File& operator>>(Core::File& file, Vector2D& v) {
    float values[2] = {v.x, v.y};
    if (Core::ReadFloats(file, values))
        v = {values[0], values[1]};
    return file;
}

} // namespace Math
