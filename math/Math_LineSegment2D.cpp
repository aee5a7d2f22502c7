/*
 * Tests a segment against segments, circles, rays and lines, and saves and loads its two end
 * points. Positions are parameters along pointB - pointA, with 0 at pointA and 1 at pointB, so a
 * hit on the carrying line counts only when its parameter lies in that range. The straight shapes
 * share one order of steps: refuse degenerate directions, compute the crossing if the directions
 * are not parallel, otherwise check the sideways offset and then the overlap along the common
 * line.
 */
#include "math/Math_LineSegment2D.h"

#include "core/Core_FileFloats.h"
#include "math/Math_Carrier.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_Ray2D.h"

namespace Math {

using namespace Detail;

namespace {

// The collinear case of two segments: the shorter one (this one on equal
// lengths) is projected on the longer one.
struct Projection {
    // Both pointers refer to the segments passed to ProjectCollinear, so a Projection must not
    // outlive them.
    const LineSegment2D* shorter;
    const LineSegment2D* longer;
    bool firstInside;  // shorter.pointA projects into [0, 1]
    bool secondInside; // shorter.pointB projects into [0, 1]
};

Projection ProjectCollinear(const LineSegment2D& a, const Vector2D& dA, const LineSegment2D& b,
                            const Vector2D& dB) {
    const bool bShorter = dB.Length() < dA.Length();
    const LineSegment2D& shorter = bShorter ? b : a;
    const LineSegment2D& longer = bShorter ? a : b;
    const Vector2D dLonger = bShorter ? dA : dB;
    const float t1 = ParameterAlong(shorter.pointA, longer.pointA, dLonger);
    const float t2 = ParameterAlong(shorter.pointB, longer.pointA, dLonger);
    return {&shorter, &longer, InUnitRange(t1), InUnitRange(t2)};
}

// The offset of b.pointA across a's direction: u.x dA.y - u.y dA.x.
float Offset(const LineSegment2D& a, const Vector2D& dA, const LineSegment2D& b) {
    // The result is the distance of b.pointA from a's line times a's length, signed by side. With
    // dA = (10, 0) and b.pointA 0.05 above the line it is 0 - 0.05 * 10 = -0.5.
    const Vector2D u = b.pointA - a.pointA;
    return u.x * dA.y - u.y * dA.x;
}

} // namespace

Classification LineSegment2D::ClassifyToLineSegment(const LineSegment2D& other, Point2D& point,
                                                    LineSegment2D& overlap) const {
    const Vector2D dA = Direction();
    const Vector2D dB = other.Direction();
    // A zero direction gives a cross product of 0 and would pass for parallel, so it has to be
    // refused first.
    if (IsDegenerate(dA) || IsDegenerate(dB))
        return Classification::NoIntersection;

    const float c = Cross(dA, dB);
    if (!IsParallel(c)) {
        const Crossing x = Meet(pointA, dA, other.pointA, dB, c);
        if (InUnitRange(x.s) && InUnitRange(x.t)) {
            point = pointA + x.s * dA;
            return Classification::Intersect;
        }
        return Classification::NoIntersection;
    }

    // Parallel segments within a fixed band of 1 of each other's line count
    // as collinear: the band is on the unnormalised cross product, so it
    // narrows in distance as this segment grows.
    const float offset = Offset(*this, dA, other);
    // The band reaches 0.1 to either side of a segment of length 10, but only 0.01 for one of
    // length 100.
    if (offset < -1.0f || offset > 1.0f)
        return Classification::Parallel;

    const Projection p = ProjectCollinear(*this, dA, other, dB);
    const bool sameWay = Dot(dA, dB) > 0.0f;
    // The shorter segment lies wholly within the longer, so it is the overlap itself, with its
    // ends in their own order.
    if (p.firstInside && p.secondInside) {
        overlap = LineSegment2D(p.shorter->pointA, p.shorter->pointB);
        return Classification::Coincident;
    }
    // The overlap runs from the inside end to the end of the longer segment that the shorter one
    // sticks out over, and sameWay tells which that is. For (0, 0)-(10, 0) and (8, 0)-(12, 0) it
    // is (8, 0)-(10, 0). Segments that only share an end also come here or to the next case, with
    // an overlap of zero length.
    if (p.firstInside) {
        overlap = LineSegment2D(p.shorter->pointA, sameWay ? p.longer->pointB : p.longer->pointA);
        return Classification::Coincident;
    }
    if (p.secondInside) {
        overlap = LineSegment2D(p.shorter->pointB, sameWay ? p.longer->pointA : p.longer->pointB);
        return Classification::Coincident;
    }
    return Classification::CollinearDisjoint;
}

// A pair with an offset of -0.5 is Parallel here, while the member function goes on to look for an
// overlap, so the two can disagree on nearly collinear segments.
Classification ClassifyLineSegments(const LineSegment2D& a, const LineSegment2D& b) {
    const Vector2D dA = a.Direction();
    const Vector2D dB = b.Direction();
    if (IsDegenerate(dA) || IsDegenerate(dB))
        return Classification::NoIntersection;

    const float c = Cross(dA, dB);
    if (!IsParallel(c)) {
        const Crossing x = Meet(a.pointA, dA, b.pointA, dB, c);
        return InUnitRange(x.s) && InUnitRange(x.t) ? Classification::Intersect
                                                    : Classification::NoIntersection;
    }
    // Here collinear means exactly on the line.
    if (Offset(a, dA, b) != 0.0f)
        return Classification::Parallel;
    const Projection p = ProjectCollinear(a, dA, b, dB);
    return p.firstInside || p.secondInside ? Classification::Coincident
                                           : Classification::CollinearDisjoint;
}

Classification LineSegment2D::ClassifyToCircle(const Circle2D& circle, Point2D (&out)[2]) const {
    return CarrierToCircle(pointA, Direction(), circle, Range::Segment, out);
}

Classification LineSegment2D::ClassifyToRay(const Ray2D& ray, Point2D& point,
                                            LineSegment2D& overlap) const {
    const Vector2D d = Direction();
    const Vector2D& r = ray.direction;
    const Point2D& o = ray.origin;
    if (IsDegenerate(d) || IsDegenerate(r))
        return Classification::NoIntersection;

    const float c = Cross(d, r);
    if (!IsParallel(c)) {
        const Crossing x = Meet(pointA, d, o, r, c);
        // The segment is bounded at both ends but the ray only at its origin, so t has no upper
        // limit.
        if (InUnitRange(x.s) && x.t >= 0.0f) {
            point = pointA + x.s * d;
            return Classification::Intersect;
        }
        return Classification::NoIntersection;
    }

    if ((o.x - pointA.x) * d.y - (o.y - pointA.y) * d.x != 0.0f)
        return Classification::Parallel;

    // Collinear: the two ends along the ray.
    const float l = ParameterAlong(pointA, o, r);
    const float m = ParameterAlong(pointB, o, r);
    // Positive parameters lie ahead of the ray's origin. If pointB is behind it, the overlap is
    // cut off at the origin.
    if (l > 0.0f) {
        overlap = m >= 0.0f ? LineSegment2D(pointA, pointB) : LineSegment2D(pointA, o);
        return Classification::Coincident;
    }
    // Here pointA is at or behind the origin. For a ray from (0, 0) along (1, 0) and the segment
    // (-2, 0)-(3, 0), l = -2 and m = 3, giving the overlap (3, 0)-(0, 0).
    if (m > 0.0f) {
        overlap = LineSegment2D(pointB, o);
        return Classification::Coincident;
    }
    // Neither end is ahead of the origin any more, so an end at 0 means the segment only touches
    // the ray there. That is reported as a single point, not as an overlap of zero length.
    if (l == 0.0f) {
        point = pointA;
        return Classification::Intersect;
    }
    if (m == 0.0f) {
        point = pointB;
        return Classification::Intersect;
    }
    return Classification::CollinearDisjoint;
}

Classification LineSegment2D::ClassifyToLine(const Line2D& line, Point2D& point) const {
    const Vector2D d = Direction();
    if (IsDegenerate(d) || IsDegenerate(line.direction))
        return Classification::NoIntersection;

    const float c = Cross(d, line.direction);
    if (IsParallel(c)) {
        const Point2D& p = line.point;
        return d.y * (p.x - pointA.x) - d.x * (p.y - pointA.y) == 0.0f ? Classification::Coincident
                                                                       : Classification::Parallel;
    }
    const Crossing x = Meet(pointA, d, line.point, line.direction, c);
    // Only the segment's parameter is checked; the line has no ends, so x.t does not matter.
    if (!InUnitRange(x.s))
        return Classification::NoIntersection;
    point = pointA + x.s * d;
    return Classification::Intersect;
}

bool LineSegment2D::Tangent(const Circle2D& circle, Point2D& point) const {
    return CarrierTangent(pointA, Direction(), circle, InUnitRange, point);
}

bool LineSegment2D::Perpendicular(const LineSegment2D& other) const {
    return std::fabs(Dot(Direction(), other.Direction())) <= Epsilon;
}

bool LineSegment2D::Parallel(const LineSegment2D& other) const {
    return std::fabs(Cross(Direction(), other.Direction())) <= Epsilon;
}

bool LineSegment2D::Alligned(const LineSegment2D& other) const {
    // The offset looks at other.pointA alone, so Parallel is needed to reject a segment that
    // starts on this line and then leaves it.
    return Parallel(other) && Offset(*this, Direction(), other) == 0.0f;
}

float LineSegment2D::AngleBetween(const LineSegment2D& other) const {
    // Normalize leaves directions shorter than Epsilon as they are; the
    // division by the lengths in AngleOf covers them.
    Vector2D a = Direction();
    Vector2D b = other.Direction();
    a.Normalize();
    b.Normalize();
    return AngleOf(a, b);
}

void LineSegment2D::Save(Core::File& file) const {
    Core::WriteFloats(file, {pointA.x, pointA.y, pointB.x, pointB.y});
}

void LineSegment2D::Load(Core::File& file) {
    // Reading into a local array and assigning only on success keeps a failed read from mixing old
    // and new coordinates. The order has to match Save.
    float values[4] = {pointA.x, pointA.y, pointB.x, pointB.y};
    if (Core::ReadFloats(file, values)) {
        pointA = {values[0], values[1]};
        pointB = {values[2], values[3]};
    }
}

int LineSegment2D::PushToScript(lua_State* state) {
    return PushShape(state, this, "LineSegment2D");
}

} // namespace Math
