#include "math/Math_Frustum.h"

#include "math/Math_Vector4D.h"

#include <cmath>

namespace Math {

namespace {

// Scales (a, b, c, d) so that (a, b, c) has unit length and stores it. A
// plane without a normal (the all-zero planes of a default frustum) is stored
// as it is rather than divided by zero.
void SetNormalized(Plane& plane, Vector4D p) {
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (length > 0.0f) {
        p.x /= length;
        p.y /= length;
        p.z /= length;
        p.w /= length;
    }
    plane.SetCoefficients(p.x, p.y, p.z, p.w);
}

} // namespace

void Frustum::SetFromProjection(const Matrix4& p) {
    projection = p;
    const float* e = p.m;

    const float f = e[14] / (e[10] + 1.0f);
    const float n = e[14] / (e[10] - 1.0f);
    const float xn = n * (e[8] + 1.0f) / e[0];
    const float yn = n * (e[9] + 1.0f) / e[5];
    const float xf = xn * f / n;
    const float yf = yn * f / n;

    corners[0] = {xn, yn, -n};
    corners[1] = {-xn, yn, -n};
    corners[2] = {-xf, yf, -f};
    corners[3] = {xf, yf, -f};
    corners[4] = {xn, -yn, -n};
    corners[5] = {-xn, -yn, -n};
    corners[6] = {-xf, -yf, -f};
    corners[7] = {xf, -yf, -f};

    // Row r of P is (e[r], e[r + 4], e[r + 8], e[r + 12]).
    auto row = [e](int r) { return Vector4D(e[r], e[r + 4], e[r + 8], e[r + 12]); };
    auto add = [](const Vector4D& u, const Vector4D& v) {
        return Vector4D(u.x + v.x, u.y + v.y, u.z + v.z, u.w + v.w);
    };
    auto subtract = [](const Vector4D& u, const Vector4D& v) {
        return Vector4D(u.x - v.x, u.y - v.y, u.z - v.z, u.w - v.w);
    };
    const Vector4D r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    SetNormalized(planes[0], subtract(r3, r1)); // top
    SetNormalized(planes[1], add(r3, r1));      // bottom
    SetNormalized(planes[2], add(r3, r2));      // near
    SetNormalized(planes[3], subtract(r3, r2)); // far
    SetNormalized(planes[4], subtract(r3, r0)); // right
    SetNormalized(planes[5], add(r3, r0));      // left
}

void Frustum::Transform(const Matrix4& m) {
    // Planes are covectors: they move by the transpose of the inverse.
    Matrix4 t = m;
    t.Invert();
    t.Transpose();
    for (Plane& plane : planes)
        SetNormalized(plane, t * Vector4D(plane.a, plane.b, plane.c, plane.d));
    for (Vector3D& corner : corners)
        corner = m * corner;
}

Classification Frustum::ClassifyBox(const BoundingBox& box) const {
    Classification result = Classification::Inside;
    for (const Plane& plane : planes) {
        int behind = 0;
        for (const Vector3D& corner : box.corners) {
            if (corner.ClassifyToPlane(plane) == Classification::Back)
                ++behind;
        }
        if (behind == 8)
            return Classification::Outside;
        if (behind > 0)
            result = Classification::Intersect;
    }
    return result;
}

} // namespace Math
