/*
 * Carries rectangles between local coordinates, the world, files and scripts.
 * TransformBoundingRectangle rotates a local rectangle if needed, takes the bounds of the result
 * and then shifts it into the world. Save and Load must keep the same order of sides, since the
 * values are stored without labels.
 */
#include "collision/Collision_ZelRect.h"

#include "collision/Collision_CollisionBase.h"
#include "core/Core_File.h"
#include "core/Core_FileFloats.h"
#include "math/Math_Epsilon.h"

#include <cmath>

namespace Collision2D {

void ZelRect::Save(Core::File& file) const {
    file << top << left << right << bottom;
}

void ZelRect::Load(Core::File& file) {
    // Every rectangle a record holds is placed and compared by the pass:
    // four finite values, or none taken.
    float values[4] = {top, left, right, bottom};
    if (!Core::ReadFloats(file, values))
        return;
    top = values[0];
    left = values[1];
    right = values[2];
    bottom = values[3];
}

int ZelRect::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "ZelRect");
}

void TransformBoundingRectangle(const ZelRect& local, ZelRect& out, float x, float y, float angle) {
    if (angle == 0.0f || angle == 360.0f) {
        out = local;
    } else {
        const float radians = angle * Math::DegreesToRadians;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Example: top 2, left 0, right 4, bottom 0 turned by 90 degrees sends corner (4, 2) to
        // about (-2, 4), and the bounds become left -2, right 0, bottom 0, top 4.
        const float cornersX[4] = {local.right, local.left, local.left, local.right};
        const float cornersY[4] = {local.top, local.top, local.bottom, local.bottom};
        // The sentinels bound what a rectangle can measure in this world.
        float minX = 99999.0f, minY = 99999.0f, maxX = -99999.0f, maxY = -99999.0f;
        for (int i = 0; i < 4; ++i) {
            const float rx = c * cornersX[i] - s * cornersY[i];
            const float ry = s * cornersX[i] + c * cornersY[i];
            if (rx < minX)
                minX = rx;
            if (rx > maxX)
                maxX = rx;
            if (ry < minY)
                minY = ry;
            if (ry > maxY)
                maxY = ry;
        }
        // The corners were copied before out is written, so local and out may be the same
        // rectangle.
        out.left = minX;
        out.right = maxX;
        out.bottom = minY;
        out.top = maxY;
    }
    out.left += x;
    out.right += x;
    out.top += y;
    out.bottom += y;
}

} // namespace Collision2D
