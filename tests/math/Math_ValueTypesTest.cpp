/*
 * Pins down the small math value types by example: their layout in memory, their arithmetic, where
 * a tolerance applies and where comparison is exact, and the bytes they take in a file. The static
 * assertions settle layout and conversions at compile time; the tests then hold results against
 * values worked out by hand. The file tests write into a Core::MemoryFile, compare its raw bytes
 * with a list of floats, and read the values back from the same object.
 */
#include "math/Math_Color.h"
#include "math/Math_Epsilon.h"
#include "math/Math_Point2D.h"
#include "math/Math_Quaternion.h"
#include "math/Math_Vector2D.h"
#include "math/Math_Vector3D.h"
#include "math/Math_Vector4D.h"

#include "MathTestSupport.h"

#include <cmath>
#include <type_traits>

using namespace MathTest;
using Math::Color;
using Math::Point2D;
using Math::Quaternion;
using Math::Vector2D;
using Math::Vector3D;
using Math::Vector4D;

namespace {

// Values that travel in bulk through containers and files stay plain.
static_assert(std::is_trivially_copyable_v<Point2D>);
static_assert(std::is_trivially_copyable_v<Vector2D>);
static_assert(std::is_trivially_copyable_v<Color>);
static_assert(std::is_trivially_copyable_v<Quaternion>);
// The sizes leave no room for padding: two, three or four 4-byte floats and nothing else. A
// virtual function or an extra field would stop the build here.
static_assert(sizeof(Point2D) == 8 && sizeof(Vector2D) == 8 && sizeof(Color) == 16);
static_assert(sizeof(Vector3D) == 12 && sizeof(Vector4D) == 16 && sizeof(Quaternion) == 16);
// Point minus point is a displacement; point plus displacement a point.
static_assert(std::is_same_v<decltype(Point2D() - Point2D()), Vector2D>);
static_assert(std::is_same_v<decltype(Point2D() + Vector2D()), Point2D>);
static_assert(std::is_same_v<decltype(Point2D() - Vector2D()), Point2D>);
// No implicit conversion between the two: a position is never taken for a
// displacement by accident.
static_assert(!std::is_convertible_v<Point2D, Vector2D>);
// Only implicit conversion is ruled out; Vector2D(Point2D(1.5f, 2.5f)) written out still compiles,
// and ArithmeticAndExactTests uses it.
static_assert(!std::is_convertible_v<Vector2D, Point2D>);

TEST(MathEpsilon, IsWithinIncludesBothEnds) {
    // The tables below place inputs on both sides of this value, such as 0.0004 and 0.001, so
    // changing Epsilon means revisiting them.
    EXPECT_EQ(Math::Epsilon, 0.0005f);
    struct Case {
        float value, center, tolerance;
        bool within;
    } cases[] = {
        {1.0f, 1.0f, 0.0f, true},   {0.5f, 1.0f, 0.5f, true},   {1.5f, 1.0f, 0.5f, true},
        {0.49f, 1.0f, 0.5f, false}, {1.51f, 1.0f, 0.5f, false}, {-2.0f, -2.5f, 0.5f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Math::IsWithin(c.value, c.center, c.tolerance), c.within)
            << c.value << " around " << c.center << " +- " << c.tolerance;
}

// The member leaves a vector alone when its length is below Epsilon and divides by the length
// otherwise, so (3, 4) with length 5 becomes (0.6, 0.8). Callers cannot count on a unit result for
// very short input.
TEST(MathVector2D, NormalizeSkipsVectorsShorterThanEpsilon) {
    struct Case {
        Vector2D in, out;
    } cases[] = {
        {{0.0004f, 0.0f}, {0.0004f, 0.0f}}, // below the tolerance: unchanged
        {{0.0f, 0.0f}, {0.0f, 0.0f}},          {{0.001f, 0.0f}, {1.0f, 0.0f}},
        {{Math::Epsilon, 0.0f}, {1.0f, 0.0f}}, // exactly the tolerance: normalised
        {{0.0f, -7.0f}, {0.0f, -1.0f}},        {{3.0f, 4.0f}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        Vector2D v = c.in;
        v.Normalize();
        EXPECT_FLOAT_EQ(v.x, c.out.x) << c.in.x << ", " << c.in.y;
        EXPECT_FLOAT_EQ(v.y, c.out.y) << c.in.x << ", " << c.in.y;
    }
}

// The free function keeps only the zero vector as it is. Even 1e-10 gives a unit vector: its
// square, 1e-20, is still far above the smallest float, so the length does not vanish.
TEST(MathVector2D, NormalizedHasNoTolerance) {
    struct Case {
        Vector2D in, out;
    } cases[] = {
        {{0.0004f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{-3.0f, 4.0f}, {-0.6f, 0.8f}},
        {{1e-10f, 0.0f}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Vector2D v = Math::Normalized(c.in);
        EXPECT_FLOAT_EQ(v.x, c.out.x) << c.in.x << ", " << c.in.y;
        EXPECT_FLOAT_EQ(v.y, c.out.y) << c.in.x << ", " << c.in.y;
    }
}

TEST(MathVector2D, ArithmeticAndExactTests) {
    Vector2D v(3.0f, -4.0f);
    EXPECT_EQ(v.Length(), 5.0f);
    EXPECT_EQ(v.Dot({2.0f, 1.0f}), 2.0f);
    EXPECT_EQ(Math::Dot(v, {2.0f, 1.0f}), 2.0f);
    EXPECT_EQ(Math::Cross(Vector2D(1, 0), Vector2D(0, 1)), 1.0f);
    EXPECT_EQ(-v, Vector2D(-3.0f, 4.0f));
    EXPECT_EQ(v + Vector2D(1, 1), Vector2D(4.0f, -3.0f));
    EXPECT_EQ(v * 2.0f, Vector2D(6.0f, -8.0f));
    EXPECT_EQ(2.0f * v, Vector2D(6.0f, -8.0f));
    EXPECT_EQ(v / 2.0f, Vector2D(1.5f, -2.0f));
    EXPECT_FALSE(v.IsZero());
    // Squaring 1e-30 underflows to zero in float, so an IsZero built on the squared length would
    // fail here; the components have to be compared themselves.
    EXPECT_FALSE(Vector2D(1e-30f, 0.0f).IsZero()); // exact, no tolerance
    v.SetZero();
    EXPECT_TRUE(v.IsZero());
    EXPECT_EQ(Vector2D(Point2D(1.5f, 2.5f)), Vector2D(1.5f, 2.5f));
}

TEST(MathPoint2D, ArithmeticWithVectors) {
    Point2D p(1.0f, 2.0f);
    EXPECT_EQ(p + Vector2D(3, 4), Point2D(4, 6));
    EXPECT_EQ(Point2D(4, 6) - p, Vector2D(3, 4));
    EXPECT_EQ(p - Vector2D(1, 1), Point2D(0, 1));
    EXPECT_EQ(p * 3.0f, Point2D(3, 6));
    p += Vector2D(1, 1);
    EXPECT_EQ(p, Point2D(2, 3));
    p -= Vector2D(2, 2);
    EXPECT_EQ(p, Point2D(0, 1));
    EXPECT_NE(p, Point2D(0, 1.0000001f));
    EXPECT_EQ(Point2D(), Point2D(0, 0));
}

TEST(MathPoint2D, DistanceToLineGivesTheFoot) {
    // The foot is linePoint + t * direction with t = (p - linePoint) . direction / |direction|^2.
    // For (0, 2) and direction (1, 1), t = 2 / 2 = 1, so the foot is (1, 1) and the distance
    // sqrt(1 + 1). For direction (10, 0), t = 30 / 100 = 0.3, which lands on (3, 0) again.
    struct Case {
        Point2D p, linePoint;
        Vector2D direction;
        Point2D foot;
        float distance;
    } cases[] = {
        {{3, 4}, {0, 0}, {1, 0}, {3, 0}, 4.0f},
        {{3, 4}, {0, 0}, {10, 0}, {3, 0}, 4.0f}, // the direction need not be unit
        {{0, 2}, {0, 0}, {1, 1}, {1, 1}, std::sqrt(2.0f)},
        {{5, -1}, {5, 7}, {0, -2}, {5, -1}, 0.0f},
    };
    for (const Case& c : cases) {
        Point2D foot;
        const float distance = c.p.DistanceToLine(c.linePoint, c.direction, foot);
        EXPECT_FLOAT_EQ(distance, c.distance);
        EXPECT_FLOAT_EQ(foot.x, c.foot.x);
        EXPECT_FLOAT_EQ(foot.y, c.foot.y);
    }
}

TEST(MathPoint2D, DistanceToLineWithZeroDirectionMeasuresToTheLinePoint) {
    // The starting value is far from the answer, so a foot that is never written would show. A
    // zero direction leaves nothing to divide the projection by; the line point serves as the
    // foot, and the distance is sqrt(9 + 16) = 5.
    Point2D foot(100, 100);
    const float distance = Point2D(3, 4).DistanceToLine(Point2D(0, 0), Vector2D(0, 0), foot);
    EXPECT_EQ(foot, Point2D(0, 0));
    EXPECT_EQ(distance, 5.0f);
}

TEST(MathPoint2D, FileFormIsXThenY) {
    Core::MemoryFile file;
    Point2D(1.5f, -2.0f).Save(file);
    file << Point2D(3.0f, 4.0f);
    EXPECT_EQ(BytesOf(file), FloatBytes({1.5f, -2.0f, 3.0f, 4.0f}));

    // Load and >> take turns on the same bytes: a consumes the first 8 and b the next 8, with no
    // seek between writing and reading.
    Point2D a, b;
    a.Load(file);
    file >> b;
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(a, Point2D(1.5f, -2.0f));
    EXPECT_EQ(b, Point2D(3.0f, 4.0f));
}

TEST(MathValueFiles, VectorsAndQuaternionsInFieldOrder) {
    Core::MemoryFile file;
    file << Vector2D(1, 2) << Vector3D(3, 4, 5) << Vector4D(6, 7, 8, 9)
         << Quaternion(10, 11, 12, 13);
    // Thirteen different values, so two swapped fields would change the bytes. The quaternion's
    // scalar part w comes first, ahead of its vector part.
    EXPECT_EQ(BytesOf(file), FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    Vector2D v2;
    Vector3D v3;
    Vector4D v4;
    Quaternion q;
    file >> v2 >> v3 >> v4 >> q;
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(v2, Vector2D(1, 2));
    EXPECT_EQ(v3, Vector3D(3, 4, 5));
    EXPECT_EQ(v4, Vector4D(6, 7, 8, 9));
    EXPECT_EQ(q, Quaternion(10, 11, 12, 13));
}

TEST(MathColor, ConstantsAndFileForm) {
    EXPECT_EQ(Color::Black, (Color{0, 0, 0, 1}));
    EXPECT_EQ(Color::White, (Color{1, 1, 1, 1}));

    Core::MemoryFile file;
    file << Color{0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(BytesOf(file), FloatBytes({0.25f, 0.5f, 0.75f, 1.0f}));
    Color c;
    file >> c;
    EXPECT_EQ(c, (Color{0.25f, 0.5f, 0.75f, 1.0f}));
}

// A value whose bytes run out part-way keeps its old value whole, and the
// stream reports the failure.
TEST(MathValueFiles, TruncatedReadsLeaveValuesUntouched) {
    {
        // Four of the eight bytes are there. A read straight into the fields would leave (9, 2),
        // so the value must be stored only once it is complete.
        Core::MemoryFile file = FileOf(FloatBytes({9.0f}));
        Point2D p(1, 2);
        file >> p;
        EXPECT_TRUE(file.Failed());
        EXPECT_EQ(p, Point2D(1, 2));
    }
    {
        Core::MemoryFile file = FileOf(FloatBytes({9, 9, 9}));
        Color c = Color::White;
        file >> c;
        EXPECT_TRUE(file.Failed());
        EXPECT_EQ(c, Color::White);
    }
    {
        Bytes bytes = FloatBytes({9, 9, 9, 9});
        // Fifteen bytes: three floats are whole and the last lacks one byte, so the failure comes
        // as late as it can.
        bytes.pop_back();
        Core::MemoryFile file = FileOf(bytes);
        Quaternion q(1, 2, 3, 4);
        file >> q;
        EXPECT_TRUE(file.Failed());
        EXPECT_EQ(q, Quaternion(1, 2, 3, 4));
    }
}

TEST(MathVector3D, OperationsAndCross) {
    Vector3D v(1, 2, 3);
    EXPECT_EQ(v - Vector3D(1, 1, 1), Vector3D(0, 1, 2));
    v += Vector3D(1, 1, 1);
    EXPECT_EQ(v, Vector3D(2, 3, 4));
    EXPECT_EQ(v * 2.0f, Vector3D(4, 6, 8));

    Vector3D zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vector3D(0, 0, 0));
    Vector3D tiny(0.0001f, 0, 0); // no tolerance in 3D
    tiny.Normalize();
    EXPECT_FLOAT_EQ(tiny.x, 1.0f);

    struct Case {
        Vector3D a, b, cross;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math::Cross(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z), c.cross);
        EXPECT_EQ(Math::Cross(c.a, c.b), c.cross);
    }
}

TEST(MathQuaternion, IdentityIsNeutralOnBothSides) {
    const Quaternion identity(1, 0, 0, 0);
    EXPECT_EQ(Quaternion(), identity);
    const Quaternion samples[] = {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 1, 0, 0}, {0.1f, -2, 3, 7}};
    // Exact comparison works even for 0.1: each term is a product with 1 or 0, so nothing rounds.
    // The third sample is not of unit length, so the product must not normalise.
    for (const Quaternion& q : samples) {
        Quaternion left = identity;
        left *= q;
        EXPECT_EQ(left, q);
        Quaternion right = q;
        right *= identity;
        EXPECT_EQ(right, q);
    }
}

TEST(MathQuaternion, HamiltonProductUsesValuesFromBeforeTheUpdate) {
    // i j = k, j i = -k, i i = -1.
    const Quaternion i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    EXPECT_EQ(i * j, k);
    EXPECT_EQ(j * i, Quaternion(0, 0, 0, -1));
    Quaternion q = i;
    q *= q; // aliasing: every term from the old q
    EXPECT_EQ(q, Quaternion(-1, 0, 0, 0));
    Quaternion p(1, 2, 3, 4);
    p *= p;
    // Squaring gives w*w - |v|^2 = 1 - 29 = -28 and 2 * w * v = (4, 6, 8). Were w stored before x
    // is worked out, x would be -28*2 + 2*-28 = -112.
    EXPECT_EQ(p, Quaternion(1 - 4 - 9 - 16, 4, 6, 8));
}

TEST(MathQuaternion, NormalizeAndAxisAngle) {
    Quaternion zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_EQ(zero, Quaternion(0, 0, 0, 0));
    Quaternion q(2, 0, 0, 0);
    q.Normalize();
    EXPECT_EQ(q, Quaternion(1, 0, 0, 0));

    Vector3D axis(0, 0, 2);
    // The axis is changed in place, so it has to be a named variable. Left at length 2 it would
    // double the sine in r.v.z. Half of 90 degrees is 0.785398163 radians.
    const Quaternion r = Quaternion::FromAxisAngle(axis, 90.0f);
    EXPECT_EQ(axis, Vector3D(0, 0, 1)); // the caller's axis comes back normalised
    EXPECT_FLOAT_EQ(r.w, std::cos(0.785398163f));
    EXPECT_EQ(r.v.x, 0.0f);
    EXPECT_EQ(r.v.y, 0.0f);
    EXPECT_FLOAT_EQ(r.v.z, std::sin(0.785398163f));

    // The half angle uses the engine's literal factor.
    Vector3D x(1, 0, 0);
    const Quaternion h = Quaternion::FromAxisAngle(x, 123.0f);
    // One multiplication turns degrees into half the angle in radians: 90 * 0.008726646 is about
    // 0.785398, the value used above.
    EXPECT_FLOAT_EQ(h.w, std::cos(123.0f * 0.008726646f));
    EXPECT_FLOAT_EQ(h.v.x, std::sin(123.0f * 0.008726646f));
}

} // namespace
