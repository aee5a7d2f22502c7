/*
 * Writes and reads a static circle's fixed-length record, both in the same field order; loading
 * checks length and kind before it changes the object.
 */
#include "collision/Collision_StaticCollisionCircle.h"

#include "core/Core_File.h"

namespace Collision2D {

void StaticCollisionCircle::Save(Core::File& file) const {
    MainCollisionObject::Save(file);
    // Geometry bytes are written even without a circle, so the fields after them keep their place
    // for Load.
    if (circle != nullptr)
        circle->Save(file);
    else
        Math::Circle2D().Save(file);
    file << nextShapeNumber << shapeNumber << userId << zCollision << visited;
}

bool StaticCollisionCircle::Load(Core::File& file) {
    if (file.GetRemaining() < RecordBytes) {
        file.MarkFailed();
        return false;
    }
    std::int32_t savedKind = 0;
    file >> savedKind;
    if (savedKind != StaticCircle) {
        file.MarkFailed();
        return false;
    }
    auto* geometry = new ("Collision_GeometricCollision", __LINE__) Math::Circle2D();
    geometry->Load(file);
    std::uint32_t counter = 0;
    file >> counter >> shapeNumber >> userId >> zCollision >> visited;
    owner = nullptr;
    SetCircle(geometry);
    // Replaces the count that this object's own construction advanced.
    nextShapeNumber = counter;
    return !file.Failed();
}

} // namespace Collision2D
