#include "collision/Collision_COLLISION_C.h"

#include "core/Core_File.h"

namespace Collision2D {

void COLLISION_C::Save(Core::File& file) const {
    file << id << contactPosition.x << contactPosition.y << contactOrientation << penetrationDistance;
}

void COLLISION_C::Load(Core::File& file) {
    file >> id >> contactPosition.x >> contactPosition.y >> contactOrientation >> penetrationDistance;
}

void ShapeContactRecord::Save(Core::File& file) const {
    COLLISION_C::Save(file);
    for (int k = 0; k < MaxPoints; ++k) {
        file << contactPoint[k].x << contactPoint[k].y << normal[k].x << normal[k].y;
        file << myCircleUserId[k] << myLineSegmentUserId[k];
    }
    file << numberOfIntersectedPoints << userId;
}

bool ShapeContactRecord::Load(Core::File& file) {
    if (file.GetRemaining() < RecordBytes) {
        file.MarkFailed();
        return false;
    }
    COLLISION_C::Load(file);
    for (int k = 0; k < MaxPoints; ++k) {
        file >> contactPoint[k].x >> contactPoint[k].y >> normal[k].x >> normal[k].y;
        file >> myCircleUserId[k] >> myLineSegmentUserId[k];
    }
    file >> numberOfIntersectedPoints >> userId;
    collidedOwner = nullptr;
    collidedSerial = 0;
    return !file.Failed();
}

} // namespace Collision2D
