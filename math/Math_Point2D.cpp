/*
 * Tests a point against circles and lines and moves it to and from a file. Both distance overloads
 * take the same path: FootOnLine projects the point onto the line, DistanceTo measures to that
 * foot, and the foot goes back to the caller.
 */
#include "math/Math_Point2D.h"

#include "core/Core_FileFloats.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"

#include <cmath>

namespace Math {

Classification Point2D::ClassifyToCircle(const Circle2D& circle) const {
    const float dx = x - circle.center.x;
    const float dy = y - circle.center.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Both comparisons are exact, without a tolerance: centre (0, 0), radius 5 and point (3, 4)
    // give distance 5 and so Intersect.
    if (circle.radius < distance)
        return Classification::Outside;
    if (circle.radius > distance)
        return Classification::Inside;
    return Classification::Intersect;
}

namespace {

// The foot of the perpendicular from p on the line (linePoint, d), with
// lengthSquared = d.x² + d.y² not zero.
Point2D FootOnLine(const Point2D& p, const Point2D& linePoint, const Vector2D& d,
                   float lengthSquared) {
    // t still carries a factor of the squared length, divided out in the next step: p (3, 4) and
    // the line through (0, 0) along (2, 0) give t = 6 and foot x = 6 * (2 / 4) = 3.
    const float t = d.x * (p.x - linePoint.x) + d.y * (p.y - linePoint.y);
    return {linePoint.x + t * (d.x / lengthSquared), linePoint.y + t * (d.y / lengthSquared)};
}

float DistanceTo(const Point2D& p, const Point2D& foot) {
    const float dx = p.x - foot.x;
    const float dy = p.y - foot.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

float Point2D::DistanceToLine(const Point2D& linePoint, const Vector2D& direction,
                              Point2D& foot) const {
    const float lengthSquared = direction.x * direction.x + direction.y * direction.y;
    foot =
        lengthSquared == 0.0f ? linePoint : FootOnLine(*this, linePoint, direction, lengthSquared);
    return DistanceTo(*this, foot);
}

float Point2D::DistanceToLine(const Line2D& line, Point2D& foot) const {
    const Vector2D& d = line.direction;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    // A zero direction leaves foot as passed in, and the distance is then measured to that value.
    if (lengthSquared != 0.0f)
        foot = FootOnLine(*this, line.point, d, lengthSquared);
    return DistanceTo(*this, foot);
}

void Point2D::Save(Core::File& file) const {
    Core::WriteFloats(file, {x, y});
}

void Point2D::Load(Core::File& file) {
    float values[2] = {x, y};
    if (Core::ReadFloats(file, values)) {
        x = values[0];
        y = values[1];
    }
}

Core::File& operator<<(Core::File& file, const Point2D& p) {
    p.Save(file);
    return file;
}

Core::File& operator>>(Core::File& file, Point2D& p) {
    p.Load(file);
    return file;
}

} // namespace Math
