#pragma once

// Math::BoundingBox: an axis-aligned box with its centre, eight corners and
// six face planes, the culling volume of every drawable.
//
// With the box spanning (x0, y0, z0) to (x1, y1, z1) the corners are
//   0 (x1, y1, z1)  1 (x0, y1, z1)  2 (x0, y1, z0)  3 (x1, y1, z0)
//   4 (x1, y0, z1)  5 (x0, y0, z1)  6 (x0, y0, z0)  7 (x1, y0, z0)
// and the planes, with outward normals that are not normalised,
//   0 y = y1 (+y)  1 y = y0 (-y)  2 z = z1 (+z)  3 z = z0 (-z)
//   4 x = x1 (+x)  5 x = x0 (-x).
// Once the corners are carried by a transform the box is no longer axis
// aligned; the centre and planes then describe the box it was built as.

#include "math/Math_Plane.h"
#include "math/Math_Vector3D.h"

#include <span>

namespace Math {

class BoundingBox {
public:
    Vector3D center;
    Vector3D corners[8];
    Plane planes[6];

    // The axis-aligned box around every corner of every box in boxes, grown
    // by margin on each side (a negative margin counts as 0). The centre is
    // that of the extents before the margin. An empty list gives an all-zero
    // box.
    static BoundingBox Enclose(std::span<const BoundingBox> boxes, float margin);
    // The box around a and b, as the list form makes it; it copies neither
    // box and allocates nothing.
    static BoundingBox Enclose(const BoundingBox& a, const BoundingBox& b, float margin);
    // The same, written to out, which may be a or b (the parent's box
    // growing around a child's).
    static void Enclose(const BoundingBox& a, const BoundingBox& b, float margin, BoundingBox& out);
};

} // namespace Math
