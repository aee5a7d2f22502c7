#include "math/Math_BoundingBox.h"

namespace Math {

namespace boundingBoxDetail {

// The box around every corner of boxAt(0) to boxAt(count - 1), written to
// out once every corner has been read (so out may be one of the boxes).
// count is at least 1.
template <typename BoxAt>
void EncloseInto(const BoxAt& boxAt, std::size_t count, float margin, BoundingBox& out) {
    if (margin < 0.0f)
        margin = 0.0f;

    Vector3D low = boxAt(0).corners[0];
    Vector3D high = low;
    for (std::size_t i = 0; i < count; ++i) {
        for (const Vector3D& corner : boxAt(i).corners) {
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

    out.center = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, (low.z + high.z) / 2.0f};

    const float x0 = low.x - margin, y0 = low.y - margin, z0 = low.z - margin;
    const float x1 = high.x + margin, y1 = high.y + margin, z1 = high.z + margin;
    Vector3D* c = out.corners;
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
    out.planes[0].Set(c[0], Cross(c[3] - c[0], c[1] - c[0]));
    out.planes[1].Set(c[4], Cross(c[5] - c[4], c[7] - c[4]));
    out.planes[2].Set(c[4], Cross(c[0] - c[4], c[5] - c[4]));
    out.planes[3].Set(c[6], Cross(c[2] - c[6], c[7] - c[6]));
    out.planes[4].Set(c[4], Cross(c[7] - c[4], c[0] - c[4]));
    out.planes[5].Set(c[5], Cross(c[1] - c[5], c[6] - c[5]));
}

} // namespace boundingBoxDetail

BoundingBox BoundingBox::Enclose(std::span<const BoundingBox> boxes, float margin) {
    BoundingBox box;
    if (!boxes.empty())
        boundingBoxDetail::EncloseInto(
            [&boxes](std::size_t i) -> const BoundingBox& { return boxes[i]; }, boxes.size(),
            margin, box);
    return box;
}

BoundingBox BoundingBox::Enclose(const BoundingBox& a, const BoundingBox& b, float margin) {
    BoundingBox box;
    Enclose(a, b, margin, box);
    return box;
}

void BoundingBox::Enclose(const BoundingBox& a, const BoundingBox& b, float margin,
                          BoundingBox& out) {
    // By reference: neither box is copied.
    boundingBoxDetail::EncloseInto(
        [&a, &b](std::size_t i) -> const BoundingBox& { return i == 0 ? a : b; }, 2, margin, out);
}

} // namespace Math
