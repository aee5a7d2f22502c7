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

namespace frustumDetail {

// The largest magnitude of the three. A NaN anywhere also reaches the
// distance or the reach below, which then sends the box to the corner test.
float MaxAbs(const Vector3D& v) {
    const float x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
    const float xy = x > y ? x : y;
    return xy > z ? xy : z;
}

// Which of the box's corners lie behind plane, by the point-on-plane test
// of Vector3D::ClassifyToPlane: 0, some (1 to 7) or all (8).
int CornersBehind(const BoundingBox& box, const Plane& plane) {
    int behind = 0;
    for (const Vector3D& corner : box.corners)
        if (corner.ClassifyToPlane(plane) == Classification::Back)
            ++behind;
    return behind;
}

} // namespace frustumDetail

Classification Frustum::ClassifyBox(const BoundingBox& box) const {
    using frustumDetail::CornersBehind;
    using frustumDetail::MaxAbs;
    // The box as a centre and three half-axes (corner 0 is the high corner
    // of all three; a transformed box is a parallelepiped, which this
    // describes exactly).
    const Vector3D* k = box.corners;
    const Vector3D center = (k[0] + k[6]) * 0.5f;
    const Vector3D axisX = (k[0] - k[1]) * 0.5f;
    const Vector3D axisY = (k[0] - k[4]) * 0.5f;
    const Vector3D axisZ = (k[0] - k[3]) * 0.5f;
    const float size = MaxAbs(center) + MaxAbs(axisX) + MaxAbs(axisY) + MaxAbs(axisZ);

    Classification result = Classification::Inside;
    for (const Plane& plane : planes) {
        const Vector3D& n = plane.normal;
        const float length1 = std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);
        // Distance of the centre along the normal, and how far the corners
        // reach either side of it.
        const float distance = n.Dot(center - plane.point);
        const float reach =
            std::fabs(n.Dot(axisX)) + std::fabs(n.Dot(axisY)) + std::fabs(n.Dot(axisZ));
        // Corners within this of the plane are judged one by one, as the
        // point test judges them: it calls a corner within 0.05 of the
        // plane's point "on" the plane, and rounds on its own.
        const float doubt = length1 * (0.0625f + 1e-5f * (size + MaxAbs(plane.point)));
        if (distance - reach > doubt)
            continue; // every corner in front
        if (distance + reach < -doubt)
            return Classification::Outside; // every corner behind
        const int behind = CornersBehind(box, plane);
        if (behind == 8)
            return Classification::Outside;
        if (behind > 0)
            result = Classification::Intersect;
    }
    return result;
}

} // namespace Math
