#include "math/Math_Circle2D.h"

#include "core/Core_FileFloats.h"
#include "math/Math_Carrier.h"
#include "math/Math_LineSegment2D.h"

namespace Math {

using namespace Detail;

Classification Circle2D::ClassifyToCircle(const Circle2D& other, Point2D (&out)[2]) const {
    const float r1 = radius;
    const float r2 = other.radius;
    const Vector2D e = other.center - center;
    const float q = Dot(e, e);
    const float dist = std::sqrt(q);

    if (dist + r2 < r1)
        return Classification::Contains;
    if (r1 + dist < r2)
        return Classification::Inside;
    if (center == other.center && r1 == r2)
        return Classification::Coincident;
    // Centres closer than float resolution with equal radii: the same circle
    // for every purpose, and no direction to measure the meeting points along.
    if (dist == 0.0f)
        return Classification::Coincident;

    const float difference = r1 - r2;
    const float sum = r1 + r2;
    const bool internallyTangent = q == difference * difference;
    if (!internallyTangent && q > sum * sum)
        return Classification::Outside;

    // The meeting points lie on the perpendicular through c1 + a u, where u
    // is the unit vector towards the other centre. u divides by dist (> 0
    // here) rather than going through Vector2D::Normalize, whose tolerance
    // would leave nearly concentric centres with a direction far from unit.
    const float a = (r1 * r1 - r2 * r2 + q) / (2.0f * dist);
    const Vector2D u = e / dist;
    const Point2D p = center + a * u;
    if (internallyTangent) {
        out[0] = p;
        return Classification::InternallyTangent;
    }
    if (q == sum * sum) {
        out[0] = p;
        return Classification::ExternallyTangent;
    }

    // Near tangency r1² - a² can round below 0: clamp rather than take the
    // root of a negative number.
    const float h2 = r1 * r1 - a * a;
    const float h = h2 > 0.0f ? std::sqrt(h2) : 0.0f;
    const Vector2D n(-u.y, u.x);
    out[0] = p + h * n;
    out[1] = p - h * n;
    return Classification::TwoPoints;
}

Classification Circle2D::ClassifyToLineSegment(const LineSegment2D& segment,
                                               Point2D (&out)[2]) const {
    return segment.ClassifyToCircle(*this, out);
}

void Circle2D::Save(Core::File& file) const {
    Core::WriteFloats(file, {center.x, center.y, radius});
}

void Circle2D::Load(Core::File& file) {
    float values[3] = {center.x, center.y, radius};
    if (Core::ReadFloats(file, values)) {
        center = {values[0], values[1]};
        radius = values[2];
    }
}

int Circle2D::PushToScript(lua_State* state) {
    return PushShape(state, this, "Circle2D");
}

} // namespace Math
