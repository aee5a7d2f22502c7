#include "math/Math_BoundingBox.h"

namespace Math {

namespace Detail {
// The shared two-box list (Math_Initialize.cpp), or null outside the math
// layer's scope.
BoundingBox* SharedTwoBoxes();
} // namespace Detail

BoundingBox BoundingBox::Enclose(std::span<const BoundingBox> boxes, float margin) {
    BoundingBox box;
    if (boxes.empty())
        return box;
    if (margin < 0.0f)
        margin = 0.0f;

    Vector3D low = boxes[0].corners[0];
    Vector3D high = low;
    for (const BoundingBox& source : boxes) {
        for (const Vector3D& corner : source.corners) {
            if (corner.x > high.x)
                high.x = corner.x;
            else if (corner.x < low.x)
                low.x = corner.x;
            if (corner.y > high.y)
                high.y = corner.y;
            else if (corner.y < low.y)
                low.y = corner.y;
            if (corner.z > high.z)
                high.z = corner.z;
            else if (corner.z < low.z)
                low.z = corner.z;
        }
    }

    box.center = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, (low.z + high.z) / 2.0f};

    const float x0 = low.x - margin, y0 = low.y - margin, z0 = low.z - margin;
    const float x1 = high.x + margin, y1 = high.y + margin, z1 = high.z + margin;
    Vector3D* c = box.corners;
    c[0] = {x1, y1, z1};
    c[1] = {x0, y1, z1};
    c[2] = {x0, y1, z0};
    c[3] = {x1, y1, z0};
    c[4] = {x1, y0, z1};
    c[5] = {x0, y0, z1};
    c[6] = {x0, y0, z0};
    c[7] = {x1, y0, z0};

    // Each face through one of its corners, its normal the cross product of
    // two edges taken so that it points out of the box.
    box.planes[0].Set(c[0], Cross(c[3] - c[0], c[1] - c[0]));
    box.planes[1].Set(c[4], Cross(c[5] - c[4], c[7] - c[4]));
    box.planes[2].Set(c[4], Cross(c[0] - c[4], c[5] - c[4]));
    box.planes[3].Set(c[6], Cross(c[2] - c[6], c[7] - c[6]));
    box.planes[4].Set(c[4], Cross(c[7] - c[4], c[0] - c[4]));
    box.planes[5].Set(c[5], Cross(c[1] - c[5], c[6] - c[5]));
    return box;
}

BoundingBox BoundingBox::Enclose(const BoundingBox& a, const BoundingBox& b, float margin) {
    BoundingBox* shared = Detail::SharedTwoBoxes();
    if (shared == nullptr) {
        // Outside the main routine's math scope (tools, tests): a pair on the
        // stack serves just as well and still allocates nothing.
        const BoundingBox pair[2] = {a, b};
        return Enclose(std::span<const BoundingBox>(pair), margin);
    }
    shared[0] = a;
    shared[1] = b;
    return Enclose(std::span<const BoundingBox>(shared, 2), margin);
}

} // namespace Math
