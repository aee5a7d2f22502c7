#pragma once

// Math::Frustum: the view volume of a perspective projection, as six planes
// with unit normals pointing inwards and its eight corners (in the corner
// order of Math::BoundingBox). The planes are, in order: top, bottom, near,
// far, right, left.

#include "math/Math_BoundingBox.h"
#include "math/Math_Classification.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Plane.h"
#include "math/Math_Vector3D.h"

namespace Math {

class Frustum {
public:
    Matrix4 projection;
    Plane planes[6];
    Vector3D corners[8];

    // The frustum of a perspective projection (column order, looking down -z)
    // in eye space.
    void SetFromProjection(const Matrix4& projection);
    // Carries the planes and corners by m (for example from eye space into
    // world space with the camera's world matrix). Works on the current
    // planes and corners, so two calls compose.
    void Transform(const Matrix4& m);
    // Inside (3), Intersect (0, partly inside) or Outside (2, all eight
    // corners behind one plane). Each plane first sees the box as a centre
    // and a reach along its normal (six dot products), and stops at the
    // first plane the whole box is behind; only a box within a hair of a
    // plane is judged corner by corner there, so the answer is always that
    // of the corner test (Vector3D::ClassifyToPlane). The corners must be a
    // box's as built or carried by an affine transform (a parallelepiped).
    Classification ClassifyBox(const BoundingBox& box) const;
};

} // namespace Math
