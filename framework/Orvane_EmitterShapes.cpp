/*
 * Supplies each emitter shape with a start position and a direction for a particle, both drawn
 * afresh from the random helpers on every call. The shape fields are only read here, so no call
 * depends on an earlier one. Round shapes derive the position from the drawn direction, while
 * rectangles draw a side and look its normal up in a table shared by the outline and filled
 * variants.
 */
#include "framework/Orvane_EmitterShapes.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_Random.h"

#include <cmath>

namespace Orvane::EmitterShapesDetail {

// Each string here must stay equal to what the class's GetClassName returns.
Core::ClassRegistration point("Orvane::PointEmitter", &Core::CreateInstance<Orvane::PointEmitter>);
Core::ClassRegistration line("Orvane::LineEmitter", &Core::CreateInstance<Orvane::LineEmitter>);
Core::ClassRegistration circle("Orvane::CircleEmitter",
                               &Core::CreateInstance<Orvane::CircleEmitter>);
Core::ClassRegistration disk("Orvane::DiskEmitter", &Core::CreateInstance<Orvane::DiskEmitter>);
Core::ClassRegistration rectangle("Orvane::RectangleEmitter",
                                  &Core::CreateInstance<Orvane::RectangleEmitter>);
Core::ClassRegistration filledRectangle("Orvane::FilledRectangleEmitter",
                                        &Core::CreateInstance<Orvane::FilledRectangleEmitter>);

constexpr float RadiansPerDegree = 0.017453292f;
constexpr float FullTurn = 6.2831855f;

Math::Vector2D Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

// A side drawn with RandInt(3): 0 to 3.
int DrawSide() {
    const int side = RandInt(3);
    // The clamp keeps the result a valid index into the four corners and normals.
    return side < 0 ? 0 : (side > 3 ? 3 : side);
}

} // namespace Orvane::EmitterShapesDetail

namespace Orvane {

// --- Point

void PointEmitter::GetPositionAndDirection(float, Math::Point2D& out, Math::Vector2D& direction) {
    const float angle = RandRange(minAngle, maxAngle);
    out = position;
    direction = EmitterShapesDetail::Direction(angle * EmitterShapesDetail::RadiansPerDegree);
}

// --- Line

void LineEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                          Math::Vector2D& direction) {
    // One t serves both coordinates, which keeps the point on the segment.
    const float t = RandRange(0.0f, 1.0f);
    const Math::Vector2D e = pointB - pointA;
    position = pointA + e * t;
    // The segment turned by +90 degrees; a segment shorter than the
    // tolerance keeps the vector as it is.
    direction = Math::Vector2D(-e.y, e.x);
    // For A (0, 0) and B (0, 10), e is (0, 10), the turned vector (-10, 0) and the result (-1, 0).
    direction.Normalize();
}

// --- Circle and disk

void CircleEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                            Math::Vector2D& direction) {
    direction = EmitterShapesDetail::Direction(RandRange(0.0f, EmitterShapesDetail::FullTurn));
    position = center + direction * radius;
}

void DiskEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                          Math::Vector2D& direction) {
    // The distance is drawn directly, so even draws put half the points within half the radius, a
    // quarter of the area: the centre is denser.
    const float distance = RandRange(0.0f, radius);
    direction = EmitterShapesDetail::Direction(RandRange(0.0f, EmitterShapesDetail::FullTurn));
    position = center + direction * distance;
}

// --- Rectangles

Math::Vector2D RectangleEmitter::SideNormal(int side) {
    static constexpr Math::Vector2D normals[4] = {
        {0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    // The mask wraps any side into the table: 4 gives side 0, -1 gives side 3.
    return normals[side & 3];
}

void RectangleEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                               Math::Vector2D& direction) {
    const int side = EmitterShapesDetail::DrawSide();
    const float t = RandRange(0.0f, 1.0f);
    const Math::Point2D& from = corners[side];
    // The mask closes the outline: side 3 runs from corner 3 back to corner 0.
    const Math::Point2D& to = corners[(side + 1) & 3];
    position = from + (to - from) * t;
    direction = SideNormal(side);
}

void FilledRectangleEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                                     Math::Vector2D& direction) {
    const int side = EmitterShapesDetail::DrawSide();
    // Corners 0, 1 and 3 alone give the ranges, which presumes sides parallel to the axes.
    const float x = RandRange(corners[0].x, corners[1].x);
    const float y = RandRange(corners[0].y, corners[3].y);
    position = Math::Point2D(x, y);
    // The side is drawn independently of the point, so a particle near the left edge may head
    // right.
    direction = RectangleEmitter::SideNormal(side);
}

} // namespace Orvane
