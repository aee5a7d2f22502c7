#pragma once

// Math::Matrix4: the renderer's 4 x 4 matrix, 16 floats in the order OpenGL
// expects: column after column. The element in row r and column c is
// m[4c + r]; an affine transform has its translation in m[12], m[13], m[14]
// and 1 in m[15]. A matrix applies to column vectors (matrix x vector).

#include "math/Math_Vector3D.h"
#include "math/Math_Vector4D.h"

namespace Core {
class File;
}

namespace Math {

class Matrix4 {
public:
    float m[16];

    // The identity.
    constexpr Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // The 16 elements in storage (column) order.
    constexpr explicit Matrix4(const float (&elements)[16]) : m{} {
        for (int i = 0; i < 16; ++i)
            m[i] = elements[i];
    }

    float& operator[](int index) { return m[index]; }
    constexpr float operator[](int index) const { return m[index]; }
    // The element in row r and column c.
    float& At(int row, int column) { return m[4 * column + row]; }
    constexpr float At(int row, int column) const { return m[4 * column + row]; }

    void SetIdentity() { *this = Matrix4(); }
    static constexpr Matrix4 Identity() { return Matrix4(); }

    // Diagonal (sx, sy, sz, 1).
    static constexpr Matrix4 Scale(float sx, float sy, float sz) {
        Matrix4 r;
        r.m[0] = sx;
        r.m[5] = sy;
        r.m[10] = sz;
        return r;
    }
    // The identity with (x, y, z) in elements 12, 13, 14.
    static constexpr Matrix4 Translation(float x, float y, float z) {
        Matrix4 r;
        r.m[12] = x;
        r.m[13] = y;
        r.m[14] = z;
        return r;
    }
    // Rotation about the z axis, counter-clockwise for a positive angle seen
    // with y up. Every element of out is written.
    static void RotationZ(Matrix4& out, float degrees);
    static Matrix4 RotationZ(float degrees) {
        Matrix4 r;
        RotationZ(r, degrees);
        return r;
    }
    // The OpenGL perspective projection (looking down -z, depth -1 to 1);
    // fovY is the vertical field of view in degrees.
    static Matrix4 Perspective(float fovY, float aspect, float zNear, float zFar);
    // The 2D orthographic projection with depth range -1 to 1.
    static Matrix4 Orthographic2D(float left, float right, float bottom, float top);

    // this x other.
    Matrix4 operator*(const Matrix4& other) const {
        Matrix4 r(Uninitialized{});
        for (int c = 0; c < 4; ++c) {
            const float b0 = other.m[4 * c], b1 = other.m[4 * c + 1];
            const float b2 = other.m[4 * c + 2], b3 = other.m[4 * c + 3];
            for (int row = 0; row < 4; ++row)
                r.m[4 * c + row] =
                    m[row] * b0 + m[4 + row] * b1 + m[8 + row] * b2 + m[12 + row] * b3;
        }
        return r;
    }

    // Transposes in place.
    void Transpose() {
        Swap(1, 4);
        Swap(2, 8);
        Swap(3, 12);
        Swap(6, 9);
        Swap(7, 13);
        Swap(11, 14);
    }

    // Expansion along the first row with the 3 x 3 minors of the lower rows.
    float Determinant() const;
    // In place: the adjugate times the reciprocal of the determinant. Only an
    // exactly zero determinant counts as singular; the matrix then stays as it
    // was.
    void Invert();

    constexpr bool operator==(const Matrix4&) const = default;

private:
    struct Uninitialized {};
    explicit Matrix4(Uninitialized) {}
    void Swap(int i, int j) {
        const float t = m[i];
        m[i] = m[j];
        m[j] = t;
    }
};

// The inverse of m when abs(determinant) >= Epsilon, otherwise an unchanged
// copy of m: a nearly singular matrix is not inverted.
Matrix4 Inverse(const Matrix4& m);

// m x (v.x, v.y, v.z, 1), the first three components; no division by the
// fourth.
inline Vector3D operator*(const Matrix4& m, const Vector3D& v) {
    const float* e = m.m;
    return {e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12],
            e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13],
            e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14]};
}

// m x v, all four components.
inline Vector4D operator*(const Matrix4& m, const Vector4D& v) {
    const float* e = m.m;
    return {e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12] * v.w,
            e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13] * v.w,
            e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14] * v.w,
            e[3] * v.x + e[7] * v.y + e[11] * v.z + e[15] * v.w};
}

// Every element times s.
inline Matrix4 operator*(const Matrix4& m, float s) {
    Matrix4 r = m;
    for (float& e : r.m)
        e *= s;
    return r;
}

// File form: one block of 64 bytes, the 16 floats in storage order. A read
// that cannot complete leaves m untouched.
Core::File& operator<<(Core::File& file, const Matrix4& m);
Core::File& operator>>(Core::File& file, Matrix4& m);

} // namespace Math
