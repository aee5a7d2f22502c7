#include "math/Math_Matrix4.h"

#include "math/Math_Epsilon.h"
#include "math/Math_Stream.h"

#include <cmath>

namespace Math {

namespace {

// The adjugate of a (its cofactors, transposed) in column order, and the
// determinant: the expansion along the first row, whose cofactors are the
// adjugate's first column. The 3 x 3 minors are built from shared 2 x 2
// minors of rows 0-1 (s) and rows 2-3 (c).
float Adjugate(const float* a, float* out) {
    // a(r, c) = a[4c + r]
    const float a00 = a[0], a10 = a[1], a20 = a[2], a30 = a[3];
    const float a01 = a[4], a11 = a[5], a21 = a[6], a31 = a[7];
    const float a02 = a[8], a12 = a[9], a22 = a[10], a32 = a[11];
    const float a03 = a[12], a13 = a[13], a23 = a[14], a33 = a[15];

    const float s0 = a00 * a11 - a10 * a01;
    const float s1 = a00 * a12 - a10 * a02;
    const float s2 = a00 * a13 - a10 * a03;
    const float s3 = a01 * a12 - a11 * a02;
    const float s4 = a01 * a13 - a11 * a03;
    const float s5 = a02 * a13 - a12 * a03;

    const float c5 = a22 * a33 - a32 * a23;
    const float c4 = a21 * a33 - a31 * a23;
    const float c3 = a21 * a32 - a31 * a22;
    const float c2 = a20 * a33 - a30 * a23;
    const float c1 = a20 * a32 - a30 * a22;
    const float c0 = a20 * a31 - a30 * a21;

    // out(r, c) = cofactor(c, r)
    out[0] = a11 * c5 - a12 * c4 + a13 * c3;
    out[1] = -a10 * c5 + a12 * c2 - a13 * c1;
    out[2] = a10 * c4 - a11 * c2 + a13 * c0;
    out[3] = -a10 * c3 + a11 * c1 - a12 * c0;

    out[4] = -a01 * c5 + a02 * c4 - a03 * c3;
    out[5] = a00 * c5 - a02 * c2 + a03 * c1;
    out[6] = -a00 * c4 + a01 * c2 - a03 * c0;
    out[7] = a00 * c3 - a01 * c1 + a02 * c0;

    out[8] = a31 * s5 - a32 * s4 + a33 * s3;
    out[9] = -a30 * s5 + a32 * s2 - a33 * s1;
    out[10] = a30 * s4 - a31 * s2 + a33 * s0;
    out[11] = -a30 * s3 + a31 * s1 - a32 * s0;

    out[12] = -a21 * s5 + a22 * s4 - a23 * s3;
    out[13] = a20 * s5 - a22 * s2 + a23 * s1;
    out[14] = -a20 * s4 + a21 * s2 - a23 * s0;
    out[15] = a20 * s3 - a21 * s1 + a22 * s0;

    return a00 * out[0] + a01 * out[1] + a02 * out[2] + a03 * out[3];
}

} // namespace

void Matrix4::RotationZ(Matrix4& out, float degrees) {
    const float radians = degrees * DegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    out = Matrix4({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

Matrix4 Matrix4::Perspective(float fovY, float aspect, float zNear, float zFar) {
    // The half angle in double precision, as the fixed-function pipeline's
    // own perspective helper computes it.
    const float f =
        static_cast<float>(1.0 / std::tan(static_cast<double>(fovY) * 0.5 * 0.017453292519943295));
    Matrix4 r({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (zNear + zFar) / (zNear - zFar);
    r.m[11] = -1.0f;
    r.m[14] = 2.0f * zFar * zNear / (zNear - zFar);
    return r;
}

Matrix4 Matrix4::Orthographic2D(float left, float right, float bottom, float top) {
    Matrix4 r({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    r.m[0] = 2.0f / (right - left);
    r.m[12] = (right + left) / (left - right);
    r.m[5] = 2.0f / (top - bottom);
    r.m[13] = (top + bottom) / (bottom - top);
    r.m[10] = -1.0f;
    r.m[15] = 1.0f;
    return r;
}

float Matrix4::Determinant() const {
    float adjugate[16];
    return Adjugate(m, adjugate);
}

void Matrix4::Invert() {
    float adjugate[16];
    const float determinant = Adjugate(m, adjugate);
    if (determinant == 0.0f)
        return;
    const float inverse = 1.0f / determinant;
    for (int i = 0; i < 16; ++i)
        m[i] = adjugate[i] * inverse;
}

Matrix4 Inverse(const Matrix4& m) {
    Matrix4 r;
    const float determinant = Adjugate(m.m, r.m);
    if (!(std::fabs(determinant) >= Epsilon))
        return m;
    const float inverse = 1.0f / determinant;
    for (float& e : r.m)
        e *= inverse;
    return r;
}

Core::File& operator<<(Core::File& file, const Matrix4& m) {
    file.Write(m.m, sizeof(m.m));
    return file;
}

Core::File& operator>>(Core::File& file, Matrix4& m) {
    // Core::File reads all 64 bytes or none.
    file.Read(m.m, sizeof(m.m));
    return file;
}

} // namespace Math
