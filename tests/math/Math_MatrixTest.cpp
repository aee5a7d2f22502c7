/*
 * Pins the exact behaviour of the matrix types on small hand-worked cases: element layout, order
 * of multiplication, projections, determinants, inverses and file form. Matrix4 is stored by
 * columns and Matrix3 by rows, so the same index means different things in the two halves. Results
 * that can be exact are compared with ==, the others through the ExpectNear overloads. Several
 * tests fill the output with marker values first, to show that a call writes every element or
 * leaves the output alone.
 */
#include "math/Math_Epsilon.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Quaternion.h"

#include "MathTestSupport.h"

#include <cmath>
#include <type_traits>

using namespace MathTest;
using Math::Matrix3;
using Math::Matrix4;
using Math::Point2D;
using Math::Vector2D;
using Math::Vector3D;
using Math::Vector4D;

namespace {

// Exactly 16 and 9 floats, with no padding or hidden pointer.
static_assert(sizeof(Matrix4) == 64 && sizeof(Matrix3) == 36);
// Lets the matrices be copied as raw bytes.
static_assert(std::is_trivially_copyable_v<Matrix4> && std::is_trivially_copyable_v<Matrix3>);

void ExpectNear(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The reported index counts down the columns: element 13 is row 1, column 3. In the Matrix3
// overload it counts along the rows, so element 5 is row 1, column 2.
void ExpectNear(const Matrix4& actual, const Matrix4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

void ExpectNear(const Matrix3& actual, const Matrix3& expected, float tolerance) {
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// A general affine transform with every element in use.
Matrix4 SomeTransform() {
    // The last factor is a shear and applies first. The determinant is 24 from the scale times
    // 1.0125 from the shear, 24.3, so both ways of inverting accept this matrix.
    return Matrix4::Translation(3, -2, 5) * Matrix4::RotationZ(30) * Matrix4::Scale(2, 3, 4) *
           Matrix4({1, 0.5f, 0, 0, 0, 1, 0.25f, 0, 0.1f, 0, 1, 0, 0, 0, 0, 1});
}

TEST(MathMatrix4, LayoutIsColumnMajor) {
    const Matrix4 t = Matrix4::Translation(1, 2, 3);
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.At(0, 3), 1.0f); // row 0, column 3
    EXPECT_EQ(Matrix4(), Matrix4::Identity());
    EXPECT_EQ(Matrix4::Scale(2, 3, 4), Matrix4({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
    Matrix4 m = t;
    m.SetIdentity();
    EXPECT_EQ(m, Matrix4());
}

TEST(MathMatrix4, TransformsPointsAndVectors) {
    ExpectNear(Matrix4::Translation(1, 2, 3) * Vector3D(0, 0, 0), {1, 2, 3});
    ExpectNear(Matrix4::RotationZ(90) * Vector3D(1, 0, 0), {0, 1, 0});
    ExpectNear(Matrix4::RotationZ(-90) * Vector3D(1, 0, 0), {0, -1, 0});
    ExpectNear(Matrix4::Scale(2, 3, 4) * Vector3D(1, 1, 1), {2, 3, 4});
    // A Vector3D is a point (w = 1), without division by the fourth row.
    Matrix4 projective;
    // m[3] is row 3, column 0, so x feeds into w. For the point 1, 2, 3 the fourth row gives 5 + 1
    // = 6; dividing by it would shrink the result, and the test expects no change.
    projective.m[3] = 5.0f;
    ExpectNear(projective * Vector3D(1, 2, 3), {1, 2, 3});
    // A Vector4D uses all four components.
    const Vector4D v = Matrix4::Translation(1, 2, 3) * Vector4D(1, 1, 1, 0);
    // With w = 0 the translation column drops out, so a direction stays as it is.
    EXPECT_EQ(v, Vector4D(1, 1, 1, 0));
    EXPECT_EQ(projective * Vector4D(1, 0, 0, 1), Vector4D(1, 0, 0, 6));
}

TEST(MathMatrix4, RotationZUsesTheLiteralFactorAndWritesEveryElement) {
    // The nines would remain wherever RotationZ failed to write.
    Matrix4 out({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    Matrix4::RotationZ(out, 30.0f);
    // The comparison below is exact, so the factor must be this float literal and the arithmetic
    // float as well. A double or a more precise pi could change the last bit.
    const float c = std::cos(30.0f * 0.017453292f), s = std::sin(30.0f * 0.017453292f);
    EXPECT_EQ(out, Matrix4({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Matrix4::RotationZ(30.0f), out);
}

TEST(MathMatrix4, ProductAppliesTheRightOperandFirst) {
    // The point 1, 0, 0 turns to 0, 1, 0 and then moves to 10, 1, 0. In the other order it moves
    // to 11, 0, 0 first and turns to 0, 11, 0.
    const Matrix4 m = Matrix4::Translation(10, 0, 0) * Matrix4::RotationZ(90);
    ExpectNear(m * Vector3D(1, 0, 0), {10, 1, 0}, 1e-5f);
    const Matrix4 n = Matrix4::RotationZ(90) * Matrix4::Translation(10, 0, 0);
    ExpectNear(n * Vector3D(1, 0, 0), {0, 11, 0}, 1e-5f);
    // Element 4c + r is the sum over k of a[4k + r] b[4c + k].
    Matrix4 a, b;
    // The two matrices count up and down, so swapped operands or indices change the sums. All
    // values are small whole numbers, which floats hold exactly, so == is fair.
    for (int i = 0; i < 16; ++i) {
        a.m[i] = static_cast<float>(i + 1);
        b.m[i] = static_cast<float>(16 - i);
    }
    const Matrix4 p = a * b;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * k + r] * b.m[4 * c + k];
            EXPECT_EQ(p.m[4 * c + r], sum);
        }
}

TEST(MathMatrix4, ScalarProductAndTranspose) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    const Matrix4 doubled = m * 2.0f;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(doubled.m[i], 2.0f * i);
    Matrix4 t = m;
    t.Transpose();
    // The elements are all different, so one left in place shows: row 0, column 1 changes from 4
    // to 1.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.At(r, c), m.At(c, r));
}

TEST(MathMatrix4, PerspectiveAndOrthographic) {
    const Matrix4 p = Matrix4::Perspective(90, 1, 1, 100);
    // Computed in double and rounded once to float, because the comparison below is exact. The
    // depth terms come from near 1 and far 100: -(100 + 1) / 99 and -(2 x 100 x 1) / 99.
    const float f = static_cast<float>(1.0 / std::tan(45.0 * 0.017453292519943295));
    EXPECT_EQ(
        p, Matrix4({f, 0, 0, 0, 0, f, 0, 0, 0, 0, -101.0f / 99.0f, -1, 0, 0, -200.0f / 99.0f, 0}));
    const Matrix4 wide = Matrix4::Perspective(60, 2, 0.5f, 10);
    // Half of 60 degrees is 0.5236 radians. The field of view is the vertical one: m[5] does not
    // depend on the aspect, and m[0] is divided by it.
    EXPECT_FLOAT_EQ(wide.m[5], 1.0f / std::tan(0.5235987756f));
    EXPECT_FLOAT_EQ(wide.m[0], wide.m[5] / 2.0f);

    const Matrix4 o = Matrix4::Orthographic2D(0, 800, 0, 600);
    EXPECT_EQ(o, Matrix4({2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}));
    // The top-right corner goes to 1, 1, as 800 x 2 / 800 - 1 = 1, and the middle goes to 0, 0.
    ExpectNear(o * Vector3D(800, 600, 0), {1, 1, 0});
    ExpectNear(o * Vector3D(400, 300, 0), {0, 0, 0});
}

TEST(MathMatrix4, DeterminantExpandsAlongTheFirstRow) {
    // Each case uses whole numbers, so the results are exact. In the last one the two corner
    // elements 1 and 5 add a second product with a negative sign: 24 - 60 = -36.
    struct Case {
        Matrix4 m;
        float determinant;
    } cases[] = {
        {Matrix4(), 1.0f},
        {Matrix4::Scale(2, 3, 4), 24.0f},
        {Matrix4::Translation(7, 8, 9), 1.0f},
        {Matrix4({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), -1.0f}, // a swap
        {Matrix4({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0}), 0.0f},  // equal columns
        {Matrix4({2, 0, 0, 1, 0, 3, 0, 0, 0, 0, 4, 0, 5, 0, 0, 1}), 2 * 3 * 4 * 1 - 5 * 3 * 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.m.Determinant(), c.determinant);
}

TEST(MathMatrix4, InvertAndInverseDifferOnNearlySingularMatrices) {
    // The determinant is 0.0001, under Math::Epsilon but not 0, so the two functions part ways
    // here.
    const Matrix4 tiny = Matrix4::Scale(0.0001f, 1, 1);
    // Math::Inverse refuses a determinant within Epsilon of 0 ...
    EXPECT_EQ(Math::Inverse(tiny), tiny);
    // ... Invert refuses only an exact 0.
    Matrix4 inverted = tiny;
    inverted.Invert();
    EXPECT_FLOAT_EQ(inverted.m[0], 10000.0f);
    EXPECT_EQ(inverted.m[5], 1.0f);

    // The second column is twice the first and the terms are whole numbers, so the determinant is
    // exactly 0 and even Invert leaves the matrix as it was.
    const Matrix4 singular({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0});
    Matrix4 unchanged = singular;
    unchanged.Invert();
    EXPECT_EQ(unchanged, singular);
    EXPECT_EQ(Math::Inverse(singular), singular);

    // At exactly Epsilon the inverse is taken.
    const Matrix4 edge = Matrix4::Scale(Math::Epsilon, 1, 1);
    // Needed before the next check: the boundary is tested only if the determinant is Epsilon to
    // the last bit. The limit itself is accepted, and 1 / Epsilon gives the 2000.
    ASSERT_EQ(edge.Determinant(), Math::Epsilon);
    EXPECT_FLOAT_EQ(Math::Inverse(edge).m[0], 2000.0f);
}

TEST(MathMatrix4, InverseUndoesTheTransform) {
    const Matrix4 m = SomeTransform();
    ExpectNear(Math::Inverse(m) * m, Matrix4(), 1e-5f);
    ExpectNear(m * Math::Inverse(m), Matrix4(), 1e-5f);
    Matrix4 inPlace = m;
    inPlace.Invert();
    // Exact equality: away from the singular cases both functions must give identical elements.
    EXPECT_EQ(inPlace, Math::Inverse(m));
    // No tolerance is needed, as the determinant is 1 and the terms are whole numbers.
    ExpectNear(Math::Inverse(Matrix4::Translation(100, 50, 0)), Matrix4::Translation(-100, -50, 0),
               0.0f);
}

TEST(MathMatrix4, FileFormIsOne64ByteBlock) {
    const Matrix4 m = SomeTransform();
    Core::MemoryFile file;
    file << m;
    Bytes expected;
    for (float e : m.m) {
        const Bytes b = FloatBytes({e});
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(BytesOf(file), expected);
    Matrix4 back;
    file >> back;
    EXPECT_EQ(back, m);

    // One byte short, 63 of 64: the read must fail as a whole and leave the target at its default
    // identity, with no elements half loaded.
    expected.pop_back();
    Core::MemoryFile truncated = FileOf(expected);
    Matrix4 untouched;
    truncated >> untouched;
    EXPECT_TRUE(truncated.Failed());
    EXPECT_EQ(untouched, Matrix4());
}

TEST(MathQuaternion, ToMatrixStoresTheTransposedRotation) {
    // A quarter turn about z: the usual matrix maps x to y; this layout is
    // its transpose, so it maps x to -y.
    Vector3D axis(0, 0, 1);
    // The nines show that the fourth row and column are written too, not just the rotation part.
    Matrix4 m({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    Math::QuaternionToMatrix(Math::Quaternion::FromAxisAngle(axis, 90), m);
    ExpectNear(m * Vector3D(1, 0, 0), {0, -1, 0});
    EXPECT_EQ(m.m[3], 0.0f);
    EXPECT_EQ(m.m[12], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

TEST(MathMatrix3, LayoutIsRowMajorWithTranslationInTwoAndFive) {
    const Matrix3 t = Matrix3::Translation(5, 7);
    // The translation sits in elements 2 and 5, the ends of the first two rows, where Matrix4 has
    // it in 12 and 13.
    EXPECT_EQ(t, Matrix3({1, 0, 5, 0, 1, 7, 0, 0, 1}));
    EXPECT_EQ(Matrix3::Translation(Point2D(5, 7)), t);
    const float c = std::cos(30.0f * 0.017453292f), s = std::sin(30.0f * 0.017453292f);
    // The rotation turns the same way as in Matrix4, but by rows, so -s comes at index 1 and not
    // at 4.
    EXPECT_EQ(Matrix3::Rotation(30), Matrix3({c, -s, 0, s, c, 0, 0, 0, 1}));
    Matrix3 m = t;
    m.SetIdentity();
    EXPECT_EQ(m, Matrix3());
}

TEST(MathMatrix3, PointsTakeTheTranslationVectorsDoNot) {
    const Point2D rotated = Matrix3::Rotation(90) * Point2D(1, 0);
    EXPECT_NEAR(rotated.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rotated.y, 1.0f, 1e-6f);
    // The operand's type decides: a Vector2D is a direction and ignores the translation, while the
    // Point2D with the same numbers moves to 6, 7.
    EXPECT_EQ(Matrix3::Translation(5, 7) * Vector2D(1, 0), Vector2D(1, 0));
    EXPECT_EQ(Matrix3::Translation(5, 7) * Point2D(1, 0), Point2D(6, 7));
    // Product: the right operand applies first.
    const Point2D p = (Matrix3::Translation(5, 7) * Matrix3::Rotation(90)) * Point2D(1, 0);
    // The point turns from 1, 0 to 0, 1 and then moves by 5, 7 to 5, 8.
    EXPECT_NEAR(p.x, 5.0f, 1e-6f);
    EXPECT_NEAR(p.y, 8.0f, 1e-6f);
}

TEST(MathMatrix3, ScalarProductsScaleEveryElement) {
    const Matrix3 m({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(m * 2.0f, Matrix3({2, 4, 6, 8, 10, 12, 14, 16, 18}));
    EXPECT_EQ(2.0f * m, m * 2.0f);
    // The rows rise in equal steps, so they are dependent: -3 + 12 - 9 = 0.
    EXPECT_EQ(m.Determinant(), 0.0f);
}

TEST(MathMatrix3, InverseMapsTransformedPointsBack) {
    const Matrix3 m = Matrix3::Translation(3, -4) * Matrix3::Rotation(37);
    Matrix3 inverse;
    Matrix3::Inverse(m, inverse);
    ExpectNear(inverse * m, Matrix3(), 1e-6f);
    const Point2D samples[] = {{0, 0}, {1, 2}, {-50, 20}};
    for (const Point2D& p : samples) {
        const Point2D back = inverse * (m * p);
        // Looser than the matrix check above, since coordinates as large as 50 carry larger
        // rounding errors.
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
    // The output may be the input itself.
    Matrix3 same = m;
    // Input and output are the same object, so the result must not depend on elements already
    // overwritten. The exact comparison below would show it.
    Matrix3::Inverse(same, same);
    EXPECT_EQ(same, inverse);
}

TEST(MathMatrix3, SingularInverseLeavesTheOutputUntouched) {
    // Not the identity, so an output reset to the default would be noticed. Unlike Math::Inverse
    // for Matrix4, which returns its input for a singular matrix, this function writes nothing.
    const Matrix3 previous({1, 2, 3, 4, 5, 6, 7, 8, 10});
    const Matrix3 singular[] = {
        Matrix3({0, 0, 0, 0, 0, 0, 0, 0, 0}),
        Matrix3({0.0001f, 0, 0, 0, 1, 0, 0, 0, 1}), // within Epsilon of singular
        Matrix3({1, 2, 0, 2, 4, 0, 0, 0, 1}),
    };
    for (const Matrix3& m : singular) {
        Matrix3 out = previous;
        Matrix3::Inverse(m, out);
        EXPECT_EQ(out, previous);
    }
    Matrix3 out;
    // The limit itself counts as invertible here too. out starts as the identity, so 2000 in its
    // first element proves that it was written.
    Matrix3::Inverse(Matrix3({Math::Epsilon, 0, 0, 0, 1, 0, 0, 0, 1}), out);
    EXPECT_FLOAT_EQ(out.m[0], 2000.0f);
}

TEST(MathMatrix3, FileFormIsNineFloats) {
    const Matrix3 m({1, 2, 3, 4, 5, 6, 7, 8, 9});
    Core::MemoryFile file;
    m.Save(file);
    EXPECT_EQ(BytesOf(file), FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Matrix3 back;
    back.Load(file);
    EXPECT_EQ(back, m);

    // Eight of the nine floats are there, and still none of them may reach the matrix once the
    // read has failed.
    Core::MemoryFile truncated = FileOf(FloatBytes({1, 2, 3, 4, 5, 6, 7, 8}));
    Matrix3 untouched;
    untouched.Load(truncated);
    EXPECT_TRUE(truncated.Failed());
    EXPECT_EQ(untouched, Matrix3());
}

} // namespace
