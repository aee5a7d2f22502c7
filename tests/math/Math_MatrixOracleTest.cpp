// Matrix4 and Quaternion checked against GLM, an independent implementation
// of the same column-major conventions, on random inputs.

#include "math/Math_Matrix4.h"
#include "math/Math_Quaternion.h"

#include "MathTestSupport.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using namespace MathTest;
using Math::Matrix4;
using Math::Vector3D;
using Math::Vector4D;

namespace {

// Rounds in each test, each with fresh random input. The general inverse test also measures its
// share of usable matrices against this number.
constexpr int OracleRounds = 2000;

// Both sides store columns one after another, so element 4c + r goes to g[c][r]; m[12], the x
// translation, lands in g[3][0]. All 16 elements are assigned because GLM's default constructor
// may leave them unset.
glm::mat4 ToGlm(const Matrix4& m) {
    glm::mat4 g;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            g[c][r] = m.m[4 * c + r];
    return g;
}

// Fills the bottom row too, so the result is a general matrix and not an affine one.
Matrix4 RandomMatrix(float range) {
    Matrix4 m;
    for (float& e : m.m)
        e = RandomFloat(-range, range);
    return m;
}

// Braces evaluate their elements from left to right, so x, y and z are drawn in that order.
glm::vec3 RandomPoint(float range) {
    return {RandomFloat(-range, range), RandomFloat(-range, range), RandomFloat(-range, range)};
}

// Draws from a cube and keeps only points within the unit ball, so that directions towards the
// cube's corners are not favoured. Very short vectors are dropped because dividing by their length
// would magnify rounding, or divide by zero. About half the draws pass, so the loop ends quickly.
glm::vec3 RandomUnit() {
    for (;;) {
        const glm::vec3 v = RandomPoint(1.0f);
        const float length = glm::length(v);
        if (length > 0.1f && length <= 1.0f)
            return v / length;
    }
}

// A rigid motion with a random scale: the world matrix of a scene node.
Matrix4 RandomAffine() {
    Vector3D axis(RandomFloat(-1, 1), RandomFloat(-1, 1), RandomFloat(-1, 1));
    Matrix4 rotation;
    Math::QuaternionToMatrix(Math::Quaternion::FromAxisAngle(axis, RandomFloat(-180, 180)),
                             rotation);
    // The rightmost factor applies first: scale, then rotate, then move. The determinant is the
    // product of the three scale factors, at least 0.1 x 0.1 x 0.1 = 0.001. That stays above
    // Math::Epsilon, below which Math::Inverse would hand back its input.
    return Matrix4::Translation(RandomFloat(-500, 500), RandomFloat(-500, 500),
                                RandomFloat(-500, 500)) *
           rotation *
           Matrix4::Scale(RandomFloat(0.1f, 10), RandomFloat(0.1f, 10), RandomFloat(0.1f, 10));
}

// Gives Matches its scale, and tells the general inverse test how large an inverse has grown.
float MaxAbs(const glm::mat4& g) {
    float largest = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            largest = std::max(largest, std::fabs(g[c][r]));
    return largest;
}

// Every element within relative tolerance of the oracle's largest element.
::testing::AssertionResult Matches(const Matrix4& actual, const glm::mat4& oracle, float relative) {
    // One tolerance serves the whole matrix, since elements near 0 are often differences of large
    // terms. With a largest element of 500 and a relative tolerance of 1e-4, each may be off by
    // 0.05. The floor of 1 keeps the tolerance from vanishing for small matrices.
    const float tolerance = relative * std::max(1.0f, MaxAbs(oracle));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const float a = actual.m[4 * c + r];
            // Written as a negated <= so that a NaN fails: comparisons with NaN are false, and a
            // plain > would let it through.
            if (!(std::fabs(a - oracle[c][r]) <= tolerance))
                return ::testing::AssertionFailure()
                       << "row " << r << " column " << c << ": " << a << " vs GLM " << oracle[c][r]
                       << " (tolerance " << tolerance << ")";
        }
    return ::testing::AssertionSuccess();
}

// Reseeds before each test, so a test draws the same numbers whether it runs alone or after
// others, and a failing round can be found again.
class MathMatrixOracle : public ::testing::Test {
protected:
    void SetUp() override { Core::SeedRandom(4242); }
};

TEST_F(MathMatrixOracle, ProductsMatchGlm) {
    for (int i = 0; i < OracleRounds; ++i) {
        const Matrix4 a = RandomMatrix(100), b = RandomMatrix(100);
        ASSERT_TRUE(Matches(a * b, ToGlm(a) * ToGlm(b), 1e-6f)) << "round " << i;
    }
}

TEST_F(MathMatrixOracle, VectorProductsMatchGlm) {
    for (int i = 0; i < OracleRounds; ++i) {
        const Matrix4 m = RandomMatrix(100);
        const glm::vec3 p = RandomPoint(100);
        const glm::vec4 expected = ToGlm(m) * glm::vec4(p, 1.0f);
        const Vector3D v = m * Vector3D(p.x, p.y, p.z);
        // The error grows with the terms summed, so the tolerance follows the length of the
        // expected vector but does not drop below 1e-5.
        const float tolerance = 1e-5f * std::max(1.0f, glm::length(expected));
        ASSERT_NEAR(v.x, expected.x, tolerance);
        ASSERT_NEAR(v.y, expected.y, tolerance);
        ASSERT_NEAR(v.z, expected.z, tolerance);

        // A w other than 1 gives the fourth column a varying weight. The fourth row is compared
        // here because a Vector3D result has no w to show it.
        const glm::vec4 h(p, RandomFloat(-2, 2));
        const glm::vec4 expected4 = ToGlm(m) * h;
        const Vector4D v4 = m * Vector4D(h.x, h.y, h.z, h.w);
        ASSERT_NEAR(v4.w, expected4.w, tolerance);
        ASSERT_NEAR(v4.x, expected4.x, tolerance);
    }
}

TEST_F(MathMatrixOracle, DeterminantsAndInversesOfGeneralMatricesMatchGlm) {
    int inverted = 0;
    for (int i = 0; i < OracleRounds; ++i) {
        const Matrix4 m = RandomMatrix(10);
        const glm::mat4 g = ToGlm(m);
        // A 4 x 4 determinant sums 24 products of four elements, each product at most 10^4 in size
        // here. The tolerance is therefore absolute, 1e-5 x 24 x 10^4 = 2.4, even when the terms
        // cancel to nearly 0.
        const float determinant = glm::determinant(g);
        // The determinant is a sum of products of size ~10^4: compare on that
        // scale.
        ASSERT_NEAR(m.Determinant(), determinant, 1e-5f * 24 * 1e4f) << "round " << i;
        // Well-conditioned matrices only: an ill-conditioned inverse says
        // more about float rounding than about either implementation.
        const glm::mat4 inverse = glm::inverse(g);
        // The determinant check above has already run for the matrices skipped here. Those kept
        // are far from the point where Math::Inverse refuses to invert.
        if (std::fabs(determinant) < 100.0f || MaxAbs(inverse) > 10.0f)
            continue;
        ++inverted;
        ASSERT_TRUE(Matches(Math::Inverse(m), inverse, 1e-4f)) << "round " << i;
        // Invert works in place, so it gets a copy and must reach the same result as
        // Math::Inverse.
        Matrix4 inPlace = m;
        inPlace.Invert();
        ASSERT_TRUE(Matches(inPlace, inverse, 1e-4f)) << "round " << i;
    }
    // Guards the filter: if it skipped nearly everything, the loop would pass without testing
    // inverses. More than 1000 of the 2000 rounds must get through.
    EXPECT_GT(inverted, OracleRounds / 2);
}

TEST_F(MathMatrixOracle, InversesOfWorldTransformsMatchGlm) {
    for (int i = 0; i < OracleRounds; ++i) {
        // No filter is needed, as the scale factors keep these matrices invertible.
        const Matrix4 m = RandomAffine();
        ASSERT_TRUE(Matches(Math::Inverse(m), glm::inverse(ToGlm(m)), 1e-4f)) << "round " << i;
    }
}

TEST_F(MathMatrixOracle, PerspectiveMatchesGlm) {
    for (int i = 0; i < OracleRounds; ++i) {
        const float fov = RandomFloat(10, 170), aspect = RandomFloat(0.2f, 5);
        // The far plane is at least 1 beyond the near one, because the projection divides by their
        // distance. The field of view likewise stays clear of 0 and 180 degrees, where the tangent
        // of its half is 0 or unbounded.
        const float zNear = RandomFloat(0.01f, 10), zFar = zNear + RandomFloat(1, 10000);
        // GLM takes the angle in radians, Matrix4::Perspective in degrees.
        const glm::mat4 expected = glm::perspective(glm::radians(fov), aspect, zNear, zFar);
        ASSERT_TRUE(Matches(Matrix4::Perspective(fov, aspect, zNear, zFar), expected, 1e-6f))
            << fov << " " << aspect << " " << zNear << " " << zFar;
    }
}

TEST_F(MathMatrixOracle, OrthographicMatchesGlm) {
    for (int i = 0; i < OracleRounds; ++i) {
        // Each span is at least 1, since the matrix divides by right - left and top - bottom.
        const float left = RandomFloat(-1000, 1000), right = left + RandomFloat(1, 2000);
        const float bottom = RandomFloat(-1000, 1000), top = bottom + RandomFloat(1, 2000);
        ASSERT_TRUE(Matches(Matrix4::Orthographic2D(left, right, bottom, top),
                            glm::ortho(left, right, bottom, top), 1e-6f));
    }
}

// A camera's view matrix is the inverse of its world matrix: a world matrix
// built from the camera's basis and position, inverted, must be GLM's lookAt.
TEST_F(MathMatrixOracle, InverseOfCameraWorldMatrixIsLookAt) {
    for (int i = 0; i < OracleRounds; ++i) {
        const glm::vec3 eye = RandomPoint(1000);
        // Near 1000 neighbouring floats are about 0.00006 apart, so target - eye is not exactly
        // ten times the drawn direction.
        const glm::vec3 target = eye + RandomUnit() * 10.0f;
        // The direction as lookAt itself computes it from the two points.
        const glm::vec3 forward = glm::normalize(target - eye);
        const glm::vec3 up = RandomUnit();
        // The cross product's length is the sine of the angle between the two, so this skips
        // angles under about 11.5 degrees. There, up hardly fixes the camera's roll, and
        // normalizing a short vector would magnify rounding.
        if (glm::length(glm::cross(forward, up)) < 0.2f)
            continue;
        const glm::vec3 right = glm::normalize(glm::cross(forward, up));
        // Needs no normalizing: right and forward are perpendicular unit vectors.
        const glm::vec3 trueUp = glm::cross(right, forward);

        // The columns are right, up and backward. The third is negated because the camera looks
        // along its own negative z axis.
        Matrix4 basis({right.x, right.y, right.z, 0, trueUp.x, trueUp.y, trueUp.z, 0, -forward.x,
                       -forward.y, -forward.z, 0, 0, 0, 0, 1});
        const Matrix4 world = Matrix4::Translation(eye.x, eye.y, eye.z) * basis;
        const glm::mat4 view = glm::lookAt(eye, target, up);
        ASSERT_TRUE(Matches(Math::Inverse(world), view, 1e-5f)) << "round " << i;

        // Points go into eye space the same way.
        const glm::vec3 p = RandomPoint(1000);
        // Coordinates can reach a few thousand here, where float rounding alone rules out a much
        // tighter absolute tolerance.
        const glm::vec4 expected = view * glm::vec4(p, 1);
        const Vector3D actual = Math::Inverse(world) * Vector3D(p.x, p.y, p.z);
        ASSERT_NEAR(actual.x, expected.x, 1e-2f);
        ASSERT_NEAR(actual.y, expected.y, 1e-2f);
        ASSERT_NEAR(actual.z, expected.z, 1e-2f);
    }
}

TEST_F(MathMatrixOracle, RotationsAndTranslationsComposeLikeGlm) {
    for (int i = 0; i < OracleRounds; ++i) {
        const float degrees = RandomFloat(-720, 720);
        const glm::vec3 t = RandomPoint(500);
        // GLM's translate and rotate multiply on the right, so this is translation times rotation,
        // the order used for the engine's matrix below. Angles up to two full turns either way
        // cover wrap-around.
        const glm::mat4 expected =
            glm::rotate(glm::translate(glm::mat4(1), t), glm::radians(degrees), glm::vec3(0, 0, 1));
        const Matrix4 actual = Matrix4::Translation(t.x, t.y, t.z) * Matrix4::RotationZ(degrees);
        ASSERT_TRUE(Matches(actual, expected, 1e-5f)) << degrees;
    }
}

TEST_F(MathMatrixOracle, QuaternionsMatchGlm) {
    for (int i = 0; i < OracleRounds; ++i) {
        const glm::quat gp = glm::normalize(glm::quat(RandomFloat(-1, 1), RandomFloat(-1, 1),
                                                      RandomFloat(-1, 1), RandomFloat(-1, 1)));
        const glm::quat gq = glm::normalize(glm::quat(RandomFloat(-1, 1), RandomFloat(-1, 1),
                                                      RandomFloat(-1, 1), RandomFloat(-1, 1)));
        // Both constructors take w first. p is not const because *= stores the product in it; the
        // order p times q matters, as quaternion products do not commute.
        Math::Quaternion p(gp.w, gp.x, gp.y, gp.z);
        const Math::Quaternion q(gq.w, gq.x, gq.y, gq.z);
        p *= q;
        const glm::quat product = gp * gq;
        ASSERT_NEAR(p.w, product.w, 1e-6f);
        ASSERT_NEAR(p.v.x, product.x, 1e-6f);
        ASSERT_NEAR(p.v.y, product.y, 1e-6f);
        ASSERT_NEAR(p.v.z, product.z, 1e-6f);

        // The engine's quaternion matrix is the transpose of the usual one.
        Matrix4 m;
        Math::QuaternionToMatrix(q, m);
        ASSERT_TRUE(Matches(m, glm::transpose(glm::mat4_cast(gq)), 1e-6f)) << "round " << i;

        const glm::vec3 axis = RandomUnit();
        const float degrees = RandomFloat(-360, 360);
        // The axis is three times unit length to show that FromAxisAngle normalizes it; otherwise
        // the vector part would come out three times too large. GLM gets the unit axis, which
        // angleAxis expects.
        Vector3D ours(axis.x * 3, axis.y * 3, axis.z * 3);
        const Math::Quaternion r = Math::Quaternion::FromAxisAngle(ours, degrees);
        const glm::quat expected = glm::angleAxis(glm::radians(degrees), axis);
        // A quaternion and its negative are the same rotation, but here the signs must agree too.
        // At 270 degrees the half angle is 135, so w is about -0.71.
        ASSERT_NEAR(r.w, expected.w, 1e-5f);
        ASSERT_NEAR(r.v.x, expected.x, 1e-5f);
        ASSERT_NEAR(r.v.y, expected.y, 1e-5f);
        ASSERT_NEAR(r.v.z, expected.z, 1e-5f);
    }
}

} // namespace
