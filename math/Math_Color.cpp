#include "math/Math_Color.h"

#include "math/Math_Stream.h"

namespace Math {

Core::File& operator<<(Core::File& file, const Color& color) {
    Detail::WriteFloats(file, {color.r, color.g, color.b, color.a});
    return file;
}

Core::File& operator>>(Core::File& file, Color& color) {
    float values[4] = {color.r, color.g, color.b, color.a};
    if (Detail::ReadFloats(file, values))
        color = {values[0], values[1], values[2], values[3]};
    return file;
}

} // namespace Math
