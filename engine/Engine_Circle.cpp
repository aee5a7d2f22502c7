/*
 * Builds a circle as a list of point pairs, one pair per segment, and submits it as lines.
 * SetRadius does the geometry once, and Render reuses the stored points with the current colour
 * and world matrix.
 */
#include "engine/Engine_Circle.h"

#include "engine/Engine_Lines.h"
#include "math/Math_Matrix4.h"

namespace Engine {

Circle::Circle(float radius, std::int32_t step) {
    SetRadius(radius, step);
}

Circle::Circle(const Circle& other)
    : Drawable(other), color(other.color), opacity(other.opacity), points(other.points) {}

Circle::~Circle() = default;

Circle* Circle::Clone() {
    return new (__FILE__, __LINE__) Circle(*this);
}

void Circle::SetRadius(float radius, std::int32_t step) {
    points.clear();
    if (step < 1)
        return;
    const Math::Vector3D start(radius, 0.0f, 0.0f);
    // Two points per pass of the loop: a step of 90 visits 0, 90, 180, 270 and 360, which makes 5
    // segments and 10 points.
    points.reserve(2 * static_cast<std::size_t>(360 / step + 1));
    Math::Vector3D previous = start;
    for (std::int32_t angle = 0; angle <= 360; angle += step) {
        // Rotates the start point by the whole angle each time, so rounding errors do not add up
        // around the circle.
        const Math::Vector3D next = Math::Matrix4::RotationZ(static_cast<float>(angle)) * start;
        points.push_back(previous);
        points.push_back(next);
        previous = next;
    }
}

void Circle::Update(float) {
    worldMatrix = GetParentWorldMatrix();
}

void Circle::Render() {
    if (!visible || points.empty())
        return;
    // The item points into points, so SetRadius must not run before the queue is flushed.
    RenderItem item = MakeLinesItem(points, worldMatrix, {color.r, color.g, color.b, opacity});
    Submit(item);
}

} // namespace Engine
