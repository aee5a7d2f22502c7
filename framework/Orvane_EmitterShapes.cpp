#include "framework/Orvane_EmitterShapes.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_Random.h"

#include <cmath>

namespace Orvane::EmitterShapesDetail {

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

void SetCorners(Math::Point2D (&corners)[4], float x, float y, float width, float height) {
    corners[0] = Math::Point2D(x, y);
    corners[1] = Math::Point2D(x + width, y);
    corners[2] = Math::Point2D(x + width, y + height);
    corners[3] = Math::Point2D(x, y + height);
}

// Every field read, or none changed.
void ReadCorners(Core::File& file, Math::Point2D (&corners)[4]) {
    Math::Point2D read[4];
    for (Math::Point2D& corner : read)
        file >> corner;
    if (file.Failed())
        return;
    for (int i = 0; i < 4; ++i)
        corners[i] = read[i];
}

void ReadCenterAndRadius(Core::File& file, Math::Point2D& center, float& radius) {
    Math::Point2D readCenter;
    float readRadius = 0.0f;
    file >> readCenter >> readRadius;
    if (file.Failed())
        return;
    center = readCenter;
    radius = readRadius;
}

// A side drawn with RandInt(3): 0 to 3.
int DrawSide() {
    const int side = RandInt(3);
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

ParticleEmitter* PointEmitter::MakeCopy() const {
    auto* copy = new (__FILE__, __LINE__) PointEmitter();
    copy->minAngle = minAngle;
    copy->maxAngle = maxAngle;
    copy->position = position;
    return copy;
}

void PointEmitter::SaveShape(Core::File& file) {
    file << position << minAngle << maxAngle;
}

void PointEmitter::LoadShape(Core::File& file) {
    Math::Point2D readPosition;
    float readMin = 0.0f, readMax = 0.0f;
    file >> readPosition >> readMin >> readMax;
    if (file.Failed())
        return;
    position = readPosition;
    minAngle = readMin;
    maxAngle = readMax;
}

// --- Line

void LineEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                          Math::Vector2D& direction) {
    const float t = RandRange(0.0f, 1.0f);
    const Math::Vector2D e = pointB - pointA;
    position = pointA + e * t;
    // The segment turned by +90 degrees; a segment shorter than the
    // tolerance keeps the vector as it is.
    direction = Math::Vector2D(-e.y, e.x);
    direction.Normalize();
}

ParticleEmitter* LineEmitter::MakeCopy() const {
    auto* copy = new (__FILE__, __LINE__) LineEmitter();
    copy->pointA = pointA;
    copy->pointB = pointB;
    return copy;
}

void LineEmitter::SaveShape(Core::File& file) {
    file << pointA << pointB;
}

void LineEmitter::LoadShape(Core::File& file) {
    Math::Point2D a, b;
    file >> a >> b;
    if (file.Failed())
        return;
    pointA = a;
    pointB = b;
}

// --- Circle and disk

void CircleEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                            Math::Vector2D& direction) {
    direction = EmitterShapesDetail::Direction(RandRange(0.0f, EmitterShapesDetail::FullTurn));
    position = center + direction * radius;
}

ParticleEmitter* CircleEmitter::MakeCopy() const {
    auto* copy = new (__FILE__, __LINE__) CircleEmitter();
    copy->center = center;
    copy->radius = radius;
    return copy;
}

void CircleEmitter::SaveShape(Core::File& file) {
    file << center << radius;
}

void CircleEmitter::LoadShape(Core::File& file) {
    EmitterShapesDetail::ReadCenterAndRadius(file, center, radius);
}

void DiskEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                          Math::Vector2D& direction) {
    const float distance = RandRange(0.0f, radius);
    direction = EmitterShapesDetail::Direction(RandRange(0.0f, EmitterShapesDetail::FullTurn));
    position = center + direction * distance;
}

ParticleEmitter* DiskEmitter::MakeCopy() const {
    auto* copy = new (__FILE__, __LINE__) DiskEmitter();
    copy->center = center;
    copy->radius = radius;
    return copy;
}

void DiskEmitter::SaveShape(Core::File& file) {
    file << center << radius;
}

void DiskEmitter::LoadShape(Core::File& file) {
    EmitterShapesDetail::ReadCenterAndRadius(file, center, radius);
}

// --- Rectangles

Math::Vector2D RectangleEmitter::SideNormal(int side) {
    static constexpr Math::Vector2D normals[4] = {
        {0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    return normals[side & 3];
}

RectangleEmitter::RectangleEmitter(float x, float y, float width, float height) {
    EmitterShapesDetail::SetCorners(corners, x, y, width, height);
}

void RectangleEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                               Math::Vector2D& direction) {
    const int side = EmitterShapesDetail::DrawSide();
    const float t = RandRange(0.0f, 1.0f);
    const Math::Point2D& from = corners[side];
    const Math::Point2D& to = corners[(side + 1) & 3];
    position = from + (to - from) * t;
    direction = SideNormal(side);
}

ParticleEmitter* RectangleEmitter::MakeCopy() const {
    auto* copy = new (__FILE__, __LINE__) RectangleEmitter();
    for (int i = 0; i < 4; ++i)
        copy->corners[i] = corners[i];
    return copy;
}

void RectangleEmitter::SaveShape(Core::File& file) {
    for (const Math::Point2D& corner : corners)
        file << corner;
}

void RectangleEmitter::LoadShape(Core::File& file) {
    EmitterShapesDetail::ReadCorners(file, corners);
}

FilledRectangleEmitter::FilledRectangleEmitter(float x, float y, float width, float height) {
    EmitterShapesDetail::SetCorners(corners, x, y, width, height);
}

void FilledRectangleEmitter::GetPositionAndDirection(float, Math::Point2D& position,
                                                     Math::Vector2D& direction) {
    const int side = EmitterShapesDetail::DrawSide();
    const float x = RandRange(corners[0].x, corners[1].x);
    const float y = RandRange(corners[0].y, corners[3].y);
    position = Math::Point2D(x, y);
    direction = RectangleEmitter::SideNormal(side);
}

ParticleEmitter* FilledRectangleEmitter::MakeCopy() const {
    auto* copy = new (__FILE__, __LINE__) FilledRectangleEmitter();
    for (int i = 0; i < 4; ++i)
        copy->corners[i] = corners[i];
    return copy;
}

void FilledRectangleEmitter::SaveShape(Core::File& file) {
    for (const Math::Point2D& corner : corners)
        file << corner;
}

void FilledRectangleEmitter::LoadShape(Core::File& file) {
    EmitterShapesDetail::ReadCorners(file, corners);
}

} // namespace Orvane
