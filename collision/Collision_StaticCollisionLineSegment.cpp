/*
 * Stores a static line segment as a fixed-length record and restores it, along with the class-wide
 * shape counter, rejecting a short stream or a wrong kind.
 */
#include "collision/Collision_StaticCollisionLineSegment.h"

#include "core/Core_File.h"

namespace Collision2D {

void StaticCollisionLineSegment::Save(Core::File& file) const {
    MainCollisionObject::Save(file);
    if (lineSegment != nullptr)
        lineSegment->Save(file);
    else
        Math::LineSegment2D().Save(file);
    file << nextShapeNumber << shapeNumber << userId << zCollision << visited;
}

bool StaticCollisionLineSegment::Load(Core::File& file) {
    // The 34 bytes are kind 4, geometry 16, three 32-bit numbers 12 and two single bytes 2.
    if (file.GetRemaining() < RecordBytes) {
        file.MarkFailed();
        return false;
    }
    std::int32_t savedKind = 0;
    file >> savedKind;
    if (savedKind != StaticLineSegment) {
        file.MarkFailed();
        return false;
    }
    auto* geometry = new ("Collision_GeometricCollision", __LINE__) Math::LineSegment2D();
    geometry->Load(file);
    std::uint32_t counter = 0;
    file >> counter >> shapeNumber >> userId >> zCollision >> visited;
    // The record holds no owner, so a loaded shape starts without one.
    owner = nullptr;
    SetLineSegment(geometry);
    nextShapeNumber = counter;
    return !file.Failed();
}

} // namespace Collision2D
