#pragma once

// Math::Matrix3: the 3 x 3 matrix of 2D affine transforms used by collision
// and physics, 9 floats stored row after row. The element in row r and
// column c is m[3r + c]; the linear part is m[0], m[1], m[3], m[4], the
// translation m[2] (x) and m[5] (y), and the last row (0, 0, 1). It applies
// to column vectors (x, y, 1).

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Core {
class File;
}

namespace Math {

class Matrix3 {
public:
    float m[9];

    // The identity.
    constexpr Matrix3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}
    // The 9 elements in storage (row) order.
    constexpr explicit Matrix3(const float (&elements)[9]) : m{} {
        for (int i = 0; i < 9; ++i)
            m[i] = elements[i];
    }

    float& operator[](int index) { return m[index]; }
    constexpr float operator[](int index) const { return m[index]; }

    void SetIdentity() { *this = Matrix3(); }

    // The identity with x in element 2 and y in element 5.
    static constexpr Matrix3 Translation(float x, float y) {
        Matrix3 r;
        r.m[2] = x;
        r.m[5] = y;
        return r;
    }
    static constexpr Matrix3 Translation(const Point2D& p) { return Translation(p.x, p.y); }
    // Rows (cos, -sin, 0), (sin, cos, 0), (0, 0, 1): counter-clockwise for a
    // positive angle.
    static Matrix3 Rotation(float degrees);

    // The row-major product this x other.
    Matrix3 operator*(const Matrix3& o) const {
        Matrix3 r(Uninitialized{});
        for (int row = 0; row < 3; ++row) {
            const float a0 = m[3 * row], a1 = m[3 * row + 1], a2 = m[3 * row + 2];
            for (int c = 0; c < 3; ++c)
                r.m[3 * row + c] = a0 * o.m[c] + a1 * o.m[3 + c] + a2 * o.m[6 + c];
        }
        return r;
    }

    constexpr float Determinant() const {
        return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
               m[2] * (m[3] * m[7] - m[4] * m[6]);
    }

    // When abs(determinant) >= Epsilon, out = the adjugate of m times
    // 1 / determinant; otherwise out is left exactly as it was, so the caller
    // keeps its previous value. out may be m itself.
    static void Inverse(const Matrix3& m, Matrix3& out);

    // The 9 floats in storage order, each a 4-byte float (36 bytes). A read
    // that cannot complete changes nothing.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    constexpr bool operator==(const Matrix3&) const = default;

private:
    struct Uninitialized {};
    explicit Matrix3(Uninitialized) {}
};

// The point transformed with the translation.
inline Point2D operator*(const Matrix3& m, const Point2D& p) {
    return {m.m[0] * p.x + m.m[1] * p.y + m.m[2], m.m[3] * p.x + m.m[4] * p.y + m.m[5]};
}
// The vector transformed by the linear part alone, without translation.
inline Vector2D operator*(const Matrix3& m, const Vector2D& v) {
    return {m.m[0] * v.x + m.m[1] * v.y, m.m[3] * v.x + m.m[4] * v.y};
}
// Every element times s.
inline Matrix3 operator*(const Matrix3& m, float s) {
    Matrix3 r = m;
    for (float& e : r.m)
        e *= s;
    return r;
}
inline Matrix3 operator*(float s, const Matrix3& m) {
    return m * s;
}

} // namespace Math
