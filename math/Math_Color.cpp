/*
 * Moves a colour to and from a file as four floats; loading assigns the colour only after a
 * complete read.
 */
#include "math/Math_Color.h"

#include "core/Core_FileFloats.h"

namespace Math {

Core::File& operator<<(Core::File& file, const Color& color) {
    Core::WriteFloats(file, {color.r, color.g, color.b, color.a});
    return file;
}

Core::File& operator>>(Core::File& file, Color& color) {
    float values[4] = {color.r, color.g, color.b, color.a};
    if (Core::ReadFloats(file, values))
        color = {values[0], values[1], values[2], values[3]};
    return file;
}

} // namespace Math
