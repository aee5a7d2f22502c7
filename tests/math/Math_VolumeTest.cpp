/*
 * Checks planes, bounding boxes, spheres and view frustums, and the counted start-up of the math
 * library. Box and StandardFrustum build shapes that the box and frustum tests start from. Box
 * planes point outwards and frustum planes inwards, so what lies well inside is Back of the former
 * and Front of the latter. ClassifyBox is held against the plainer ClassifyByCorners, on chosen
 * edge cases and on 40000 random boxes. A test that starts the math library has to shut it down
 * again, since others expect to find it down.
 */
#include "core/Core_Random.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Frustum.h"
#include "math/Math_Initialize.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Plane.h"
#include "math/Math_Sphere.h"

#include "MathTestSupport.h"

#include <cmath>

using namespace MathTest;
using Math::BoundingBox;
using Math::Frustum;
using Math::Matrix4;
using Math::Plane;
using Math::Vector3D;
using C = Math::Classification;

namespace {

void ExpectVectorNear(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A box from low to high through the list form (margin 0).
BoundingBox Box(Vector3D low, Vector3D high) {
    // Enclose takes the smallest and largest coordinates over all the corners, so one corner at
    // high and seven at low are enough. The seed is no proper box itself: its center and planes
    // keep their defaults.
    BoundingBox seed;
    for (Vector3D& corner : seed.corners)
        corner = low;
    seed.corners[1] = high;
    return BoundingBox::Enclose({&seed, 1}, 0.0f);
}

TEST(MathPlane, SetAndSetCoefficients) {
    Plane plane;
    EXPECT_EQ(plane.point, Vector3D());
    EXPECT_EQ(plane.d, 0.0f);
    plane.Set({1, 2, 3}, {0, 2, 0});
    EXPECT_EQ(plane.normal, Vector3D(0, 2, 0));
    EXPECT_EQ(plane.b, 2.0f);
    // d is -(normal . point): -(0*1 + 2*2 + 0*3) = -4. The normal keeps the length it was given.
    EXPECT_EQ(plane.d, -4.0f);

    // SetCoefficients has to find a point on the plane and puts it on an axis whose coefficient is
    // not below Epsilon: 2z + 4 = 0 gives z = -2. In the second row both a and b would do, and b
    // is taken: y = -4 / 1. Dividing by a tiny coefficient would throw the point far out.
    struct Case {
        float a, b, c, d;
        Vector3D point;
    } cases[] = {
        {0, 0, 2, 4, {0, 0, -2}},                    // on the z axis
        {1, 1, 0.0004f, 4, {0, -4, 0}},              // c below Epsilon: on the y axis
        {4, 0.0001f, 0.0001f, 8, {-2, 0, 0}},        // only a: on the x axis
        {0, 0, 0.0005f, 1, {0, 0, -1.0f / 0.0005f}}, // Epsilon itself counts
    };
    for (const Case& c : cases) {
        Plane p;
        p.SetCoefficients(c.a, c.b, c.c, c.d);
        EXPECT_EQ(p.normal, Vector3D(c.a, c.b, c.c));
        EXPECT_EQ(p.d, c.d);
        ExpectVectorNear(p.point, c.point);
    }
    // All three below Epsilon: the point stays.
    Plane kept;
    kept.Set({7, 8, 9}, {0, 0, 1});
    kept.SetCoefficients(0.0001f, 0, 0, 3);
    // Only the point is held back; the coefficients are stored all the same, so afterwards the
    // point need not satisfy them: 0.0001 * 7 + 3 is not 0.
    EXPECT_EQ(kept.point, Vector3D(7, 8, 9));
    EXPECT_EQ(kept.a, 0.0001f);
}

TEST(MathPlane, PointClassificationUsesTheStoredPoint) {
    Plane plane;
    plane.Set({0, 0, 0}, {0, 0, 1});
    // Intersect means exactly on the plane, or closer than 0.05 to the stored point. It is no band
    // along the plane: 0.04 above the point counts as on it, while 0.001 behind the plane but 100
    // away from the point is Back.
    struct Case {
        Vector3D p;
        C code;
    } cases[] = {
        {{0, 0, 0.04f}, C::Intersect}, // off the plane but near its point
        {{0.03f, 0.03f, 0}, C::Intersect},
        {{500, -300, 0}, C::Intersect}, // on the plane, far from its point
        {{0, 0, 1}, C::Front},
        {{0, 0, -1}, C::Back},
        {{0, 0, 0.05f}, C::Front}, // 0.05 itself is not below 0.05
        {{100, 0, -0.001f}, C::Back},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p.ClassifyToPlane(plane), c.code) << c.p.x << ", " << c.p.y << ", " << c.p.z;
}

TEST(MathBoundingBox, EncloseGrowsByTheMarginAroundTheExtents) {
    const BoundingBox unit = Box({0, 0, 0}, {1, 1, 1});
    // A negative margin must act like 0. Taken at its word, -5 would move the low corner to 5 and
    // the high one to -4, turning the box inside out.
    for (float margin : {0.0f, -5.0f}) {
        const BoundingBox b = BoundingBox::Enclose({&unit, 1}, margin);
        ExpectVectorNear(b.center, {0.5f, 0.5f, 0.5f});
        ExpectVectorNear(b.corners[6], {0, 0, 0});
        ExpectVectorNear(b.corners[0], {1, 1, 1});
    }
    const BoundingBox grown = BoundingBox::Enclose({&unit, 1}, 1.0f);
    ExpectVectorNear(grown.center, {0.5f, 0.5f, 0.5f});
    // Corners 0 to 3 have the high y, and 4 to 7 lie below them in the same order. Corner 0 is the
    // high one and 6 the low one, which other tests here rely on.
    const Vector3D corners[8] = {{2, 2, 2},  {-1, 2, 2},  {-1, 2, -1},  {2, 2, -1},
                                 {2, -1, 2}, {-1, -1, 2}, {-1, -1, -1}, {2, -1, -1}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(grown.corners[i], corners[i]) << "corner " << i;
}

TEST(MathBoundingBox, PlanesPointOutwardsThroughTheirFaces) {
    const BoundingBox box = Box({-1, -2, -3}, {4, 5, 6});
    struct Face {
        Vector3D direction;
        int corner;
    } faces[6] = {{{0, 1, 0}, 0},  {{0, -1, 0}, 4}, {{0, 0, 1}, 4},
                  {{0, 0, -1}, 6}, {{1, 0, 0}, 4},  {{-1, 0, 0}, 5}};
    for (int i = 0; i < 6; ++i) {
        const Plane& plane = box.planes[i];
        EXPECT_EQ(plane.point, box.corners[faces[i].corner]) << "plane " << i;
        // Parallel to the face's outward direction, and not normalised.
        const Vector3D n = plane.normal;
        // The direction has length 1, so a product above 1 shows the normal to be longer than unit
        // as well as facing outwards; the zero cross product below shows that it has no sideways
        // part.
        EXPECT_GT(Math::Dot(n, faces[i].direction), 1.0f) << "plane " << i;
        EXPECT_FLOAT_EQ(Math::Cross(n, faces[i].direction).Length(), 0.0f) << "plane " << i;
        EXPECT_EQ(box.center.ClassifyToPlane(plane), C::Back) << "plane " << i;
        // Every corner is on its planes or behind them.
        for (const Vector3D& corner : box.corners)
            EXPECT_LE(Math::Dot(corner - plane.point, n), 0.0f);
    }
}

TEST(MathBoundingBox, EncloseTakesEveryCornerOfEveryBox) {
    const BoundingBox a = Box({0, 0, 0}, {1, 1, 1});
    BoundingBox b = Box({-2, 3, 0.5f}, {-1, 4, 7});
    // Corners carried by a rotation: the enclosing box is axis aligned again.
    for (Vector3D& corner : b.corners)
        corner = Matrix4::RotationZ(45) * corner;
    const BoundingBox pair[2] = {a, b};
    const BoundingBox both = BoundingBox::Enclose(pair, 0.5f);
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (const BoundingBox& box : pair)
        for (const Vector3D& c : box.corners) {
            const float v[3] = {c.x, c.y, c.z};
            for (int k = 0; k < 3; ++k) {
                low[k] = std::fmin(low[k], v[k]);
                high[k] = std::fmax(high[k], v[k]);
            }
        }
    ExpectVectorNear(both.corners[6], {low[0] - 0.5f, low[1] - 0.5f, low[2] - 0.5f});
    ExpectVectorNear(both.corners[0], {high[0] + 0.5f, high[1] + 0.5f, high[2] + 0.5f});
    ExpectVectorNear(both.center,
                     {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2});

    // The two-box form gives the same box, inside the math scope and outside.
    const auto same = [](const BoundingBox& x, const BoundingBox& y) {
        for (int i = 0; i < 8; ++i)
            if (!(x.corners[i] == y.corners[i]))
                return false;
        return x.center == y.center && x.planes[3].d == y.planes[3].d;
    };
    EXPECT_FALSE(Math::IsInitialized());
    EXPECT_TRUE(same(BoundingBox::Enclose(a, b, 0.5f), both));
    {
        // The scope keeps the library started up to the closing brace and then releases it, which
        // the last IsInitialized check of this test confirms.
        Math::Scope scope;
        EXPECT_TRUE(Math::IsInitialized());
        EXPECT_TRUE(same(BoundingBox::Enclose(a, b, 0.5f), both));
        // Enclosing a box with itself is safe.
        EXPECT_TRUE(
            same(BoundingBox::Enclose(both, both, 0.0f), BoundingBox::Enclose({&both, 1}, 0.0f)));
    }
    // Written over one of its boxes, as a parent's box grows around a child's.
    BoundingBox grown = a;
    // Input and output are the same object here, so the corners of grown have to be read before
    // any of them is overwritten.
    BoundingBox::Enclose(grown, b, 0.5f, grown);
    EXPECT_TRUE(same(grown, both));
    EXPECT_FALSE(Math::IsInitialized());

    // An empty list gives the all-zero box.
    const BoundingBox none = BoundingBox::Enclose(std::span<const BoundingBox>(), 1.0f);
    EXPECT_EQ(none.corners[0], Vector3D());
    EXPECT_EQ(none.planes[0].normal, Vector3D());
}

TEST(MathInitialize, StartUpAndShutDownAreCounted) {
    EXPECT_FALSE(Math::IsInitialized());
    Math::Initialize();
    Math::Initialize();
    // Two starts against one stop leave the count at 1, so the library stays up; the next stop
    // brings it to 0.
    Math::Shutdown();
    EXPECT_TRUE(Math::IsInitialized());
    Math::Shutdown();
    EXPECT_FALSE(Math::IsInitialized());
    Math::Shutdown(); // one too many does nothing
    EXPECT_FALSE(Math::IsInitialized());
}

TEST(MathSphere, Defaults) {
    Math::Sphere sphere;
    EXPECT_EQ(sphere.center, Vector3D());
    EXPECT_EQ(sphere.radius, 1.0f);
    Math::Sphere other;
    other.radius = 3;
    sphere = other;
    EXPECT_EQ(sphere.radius, 3.0f);
}

// A 90 degree view with aspect 1, near 1 and far 100, looking down -z. The half width equals the
// depth, so a point is inside when |x| and |y| are at most -z and -z lies between 1 and 100; the
// box tables below can be checked by that rule.
Frustum StandardFrustum() {
    Frustum frustum;
    frustum.SetFromProjection(Matrix4::Perspective(90, 1, 1, 100));
    return frustum;
}

TEST(MathFrustum, DefaultState) {
    const Frustum frustum;
    EXPECT_EQ(frustum.projection, Matrix4());
    EXPECT_EQ(frustum.planes[0].normal, Vector3D());
    EXPECT_EQ(frustum.corners[7], Vector3D());
}

TEST(MathFrustum, FromPerspectiveProjection) {
    const Frustum frustum = StandardFrustum();
    EXPECT_EQ(frustum.projection, Matrix4::Perspective(90, 1, 1, 100));
    ExpectVectorNear(frustum.corners[0], {1, 1, -1});
    ExpectVectorNear(frustum.corners[3], {100, 100, -100}, 1e-2f);
    ExpectVectorNear(frustum.corners[6], {-100, -100, -100}, 1e-2f);
    ExpectVectorNear(frustum.corners[5], {-1, -1, -1});
    // Unit normals pointing inwards: top, bottom, near, far, right, left.
    const float h = std::sqrt(0.5f);
    const Vector3D normals[6] = {{0, -h, -h}, {0, h, -h},  {0, 0, -1},
                                 {0, 0, 1},   {-h, 0, -h}, {h, 0, -h}};
    for (int i = 0; i < 6; ++i) {
        ExpectVectorNear(frustum.planes[i].normal, normals[i]);
        EXPECT_EQ(Vector3D(0, 0, -50).ClassifyToPlane(frustum.planes[i]), C::Front);
    }
    // For a unit normal n the plane is n . p + d = 0: near is -z - 1 = 0 and far is z + 100 = 0.
    EXPECT_NEAR(frustum.planes[2].d, -1.0f, 1e-5f);  // near plane z = -1
    EXPECT_NEAR(frustum.planes[3].d, 100.0f, 1e-2f); // far plane z = -100
}

TEST(MathFrustum, ClassifyBox) {
    const Frustum frustum = StandardFrustum();
    // The box at x 30 to 40 shows why Intersect cannot be returned early: at depths 9 to 11 the
    // top plane cuts its y range of 5 to 15, but the right plane allows x up to 11 at most, so the
    // answer is Outside.
    struct Case {
        const char* what;
        Vector3D low, high;
        C code;
    } cases[] = {
        {"in the middle of the view", {-1, -1, -51}, {1, 1, -49}, C::Inside},
        {"behind the near plane", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0}, C::Outside},
        {"beyond the far plane", {-1, -1, -300}, {1, 1, -200}, C::Outside},
        {"straddling the left plane", {-60, -1, -51}, {-40, 1, -49}, C::Intersect},
        {"straddling the near plane", {-0.5f, -0.5f, -2}, {0.5f, 0.5f, 0}, C::Intersect},
        // Cut by the top plane (tested first), wholly beyond the right one.
        {"cut by one plane, behind a later one", {30, 5, -11}, {40, 15, -9}, C::Outside},
        {"around the whole frustum", {-500, -500, -500}, {500, 500, 500}, C::Intersect},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.ClassifyBox(Box(c.low, c.high)), c.code) << c.what;
}

// The corner-by-corner test the centre-and-reach one must agree with:
// every corner against every plane, a box outside when all eight are behind
// one plane.
C ClassifyByCorners(const Frustum& frustum, const BoundingBox& box) {
    // Starts at the best answer and only gets worse: some corners behind a plane make it
    // Intersect, and eight behind the same plane settle Outside at once. A corner classed as on
    // the plane is not behind it, so a box touching a plane from within stays Inside.
    C result = C::Inside;
    for (const Plane& plane : frustum.planes) {
        int behind = 0;
        for (const Vector3D& corner : box.corners)
            if (corner.ClassifyToPlane(plane) == C::Back)
                ++behind;
        if (behind == 8)
            return C::Outside;
        if (behind > 0)
            result = C::Intersect;
    }
    return result;
}

// A frustum as the scene graph makes one: a camera 724 units in front of
// z = 0, turned a little, carried into world space.
Frustum WorldFrustum() {
    Frustum frustum;
    frustum.SetFromProjection(Matrix4::Perspective(45, 800.0f / 600.0f, 0.1f, 10000));
    // Matrices apply right to left: the camera turns about its own axis first and is moved
    // afterwards. The other order would swing its position around the z axis too.
    frustum.Transform(Matrix4::Translation(30, -20, 724.264f) * Matrix4::RotationZ(10));
    return frustum;
}

float Uniform(float low, float high) {
    return low + (high - low) * static_cast<float>(Core::Random()) / Core::RandomMax;
}

TEST(MathFrustum, BoxesOnAPlaneOrTouchingItAgreeWithTheCornerTest) {
    const Frustum frustum = StandardFrustum();
    struct Case {
        const char* what;
        Vector3D low, high;
        C code;
    } cases[] = {
        {"a face on the near plane, outside", {-0.5f, -0.5f, -1}, {0.5f, 0.5f, 0}, C::Intersect},
        {"a face on the near plane, inside", {-0.5f, -0.5f, -3}, {0.5f, 0.5f, -1}, C::Inside},
        // The far plane's coefficients are rounded: its face lands behind.
        {"a face on the far plane, beyond", {-1, -1, -200}, {1, 1, -100}, C::Outside},
        {"a face on the left plane, outside", {-70, -1, -51}, {-50, 1, -49}, C::Intersect},
        {"flat, in the near plane", {-0.5f, -0.5f, -1}, {0.5f, 0.5f, -1}, C::Inside},
        {"a point at the centre of the view", {0, 0, -50}, {0, 0, -50}, C::Inside},
        // Within 0.05 of the plane's point a corner counts as on the plane.
        {"0.04 behind the near plane, at its point",
         {-0.01f, -0.01f, -0.96f},
         {0.01f, 0.01f, -0.96f},
         C::Inside},
        {"0.04 behind the near plane, away from its point",
         {0.5f, 0.5f, -0.96f},
         {0.6f, 0.6f, -0.5f},
         C::Outside},
    };
    // The fixed code is checked as well, since agreement alone would pass if both methods drifted
    // together. In the first row four corners lie on the near plane and four behind it, hence
    // Intersect. The last two rows turn on the near plane's point (0, 0, -1): (0.01, 0.01, -0.96)
    // is about 0.042 from it, (0.5, 0.5, -0.96) about 0.71.
    for (const Case& c : cases) {
        const BoundingBox box = Box(c.low, c.high);
        EXPECT_EQ(frustum.ClassifyBox(box), ClassifyByCorners(frustum, box)) << c.what;
        EXPECT_EQ(frustum.ClassifyBox(box), c.code) << c.what;
    }
}

TEST(MathFrustum, RandomBoxesClassifyAsByTheirCorners) {
    // A fixed seed makes each run draw the same boxes, so a mismatch can be repeated and the
    // minimum counts at the end hold steady.
    Core::SeedRandom(52);
    const Frustum frustums[] = {StandardFrustum(), WorldFrustum()};
    int counts[4] = {};
    for (const Frustum& frustum : frustums)
        for (int i = 0; i < 20000; ++i) {
            // Sizes from a point to wider than the view, anywhere around it,
            // some of them turned (a carried box is a parallelepiped).
            const float scale = i % 4 == 0   ? 0.05f
                                : i % 4 == 1 ? 5.0f
                                : i % 4 == 2 ? 60.0f
                                             : 900.0f;
            const Vector3D center{Uniform(-1200, 1200), Uniform(-900, 900), Uniform(-200, 900)};
            const Vector3D half{Uniform(0, scale), Uniform(0, scale), Uniform(0, scale)};
            BoundingBox box = Box(center - half, center + half);
            if (i % 3 == 0) {
                const Matrix4 turn = Matrix4::Translation(center.x, center.y, center.z) *
                                     Matrix4::RotationZ(Uniform(0, 360)) *
                                     Matrix4::Translation(-center.x, -center.y, -center.z);
                // Only the corners are carried. The planes still belong to the unturned box, while
                // center stays right because the turn is about it, so ClassifyBox must not rely on
                // box.planes.
                for (Vector3D& corner : box.corners)
                    corner = turn * corner;
            }
            const C expected = ClassifyByCorners(frustum, box);
            ASSERT_EQ(frustum.ClassifyBox(box), expected)
                << "box " << i << " at " << center.x << ", " << center.y << ", " << center.z;
            ++counts[static_cast<int>(expected)];
        }
    // Each answer came up often enough to mean something.
    EXPECT_GT(counts[static_cast<int>(C::Inside)], 500);
    EXPECT_GT(counts[static_cast<int>(C::Outside)], 1000);
    EXPECT_GT(counts[static_cast<int>(C::Intersect)], 1000);
}

TEST(MathFrustum, ADefaultFrustumCallsEveryBoxInside) {
    const Frustum frustum;
    const BoundingBox box = Box({-1, -1, -1}, {1, 1, 1});
    EXPECT_EQ(frustum.ClassifyBox(box), ClassifyByCorners(frustum, box));
}

TEST(MathFrustum, TransformMovesPlanesAndCorners) {
    Frustum frustum = StandardFrustum();
    frustum.Transform(Matrix4::Translation(100, 50, 0));
    ExpectVectorNear(frustum.corners[0], {101, 51, -1});
    // A translation must not reach the normals: adding (100, 50, 0) to them would ruin their
    // length. Only the point and d follow the move.
    for (const Plane& plane : frustum.planes)
        EXPECT_NEAR(plane.normal.Length(), 1.0f, 1e-6f);
    EXPECT_EQ(frustum.ClassifyBox(Box({99, 49, -51}, {101, 51, -49})), C::Inside);
    EXPECT_EQ(frustum.ClassifyBox(Box({-1, -1, -51}, {1, 1, -49})), C::Outside);

    // Two calls compose.
    Frustum twice = StandardFrustum();
    twice.Transform(Matrix4::Translation(50, 25, 0));
    twice.Transform(Matrix4::Translation(50, 25, 0));
    for (int i = 0; i < 8; ++i)
        ExpectVectorNear(twice.corners[i], frustum.corners[i], 1e-3f);
    for (int i = 0; i < 6; ++i) {
        ExpectVectorNear(twice.planes[i].normal, frustum.planes[i].normal, 1e-5f);
        EXPECT_NEAR(twice.planes[i].d, frustum.planes[i].d, 1e-3f);
    }

    // A camera turned a quarter about z: what was up is now to the left.
    Frustum turned = StandardFrustum();
    turned.Transform(Matrix4::RotationZ(90));
    // At depths 49 to 51 the view reaches equally far to each side: 45 is inside, 60 is not. A
    // quarter turn carries (x, y) to (-y, x), so the upper box's y of 40 to 45 becomes an x of -45
    // to -40.
    const BoundingBox upper = Box({-1, 40, -51}, {1, 45, -49});
    const BoundingBox left = Box({-45, -1, -51}, {-40, 1, -49});
    EXPECT_EQ(StandardFrustum().ClassifyBox(upper), C::Inside);
    EXPECT_EQ(turned.ClassifyBox(left), C::Inside);
    EXPECT_EQ(turned.ClassifyBox(Box({-1, 60, -51}, {1, 65, -49})), C::Outside);
}

TEST(MathFrustum, TransformOfTheDefaultFrustumStaysFinite) {
    Frustum frustum;
    frustum.Transform(Matrix4::Translation(1, 2, 3));
    for (const Plane& plane : frustum.planes) {
        // The default normals have zero length; dividing by it would put NaN into the planes,
        // which these checks catch.
        EXPECT_TRUE(std::isfinite(plane.a) && std::isfinite(plane.d));
        EXPECT_TRUE(std::isfinite(plane.point.x) && std::isfinite(plane.point.z));
    }
    EXPECT_EQ(frustum.corners[0], Vector3D(1, 2, 3));
}

} // namespace
