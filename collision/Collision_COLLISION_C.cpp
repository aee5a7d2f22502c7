#include "collision/Collision_COLLISION_C.h"

#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"

namespace Collision2D {

void COLLISION_C::Save(Core::File& file) const {
    file << id << contactPosition.x << contactPosition.y << contactOrientation << penetrationDistance;
}

void COLLISION_C::Load(Core::File& file) {
    file >> id >> contactPosition.x >> contactPosition.y >> contactOrientation >> penetrationDistance;
    // The pose and depth of a contact the next update reads (a contact's
    // physics rows among them).
    if (!file.Failed())
        Core::RequireUsable(file, Core::AllFinite({contactPosition.x, contactPosition.y,
                                                   contactOrientation, penetrationDistance}));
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
    if (file.Failed())
        return false;
    // A test records at most MaxPoints points; the ones it recorded are
    // finite (the slots past them keep what an earlier test left).
    bool usable = numberOfIntersectedPoints >= 0 && numberOfIntersectedPoints <= MaxPoints;
    for (int k = 0; usable && k < numberOfIntersectedPoints; ++k)
        usable = Core::AllFinite({contactPoint[k].x, contactPoint[k].y, normal[k].x, normal[k].y});
    return Core::RequireUsable(file, usable);
}

} // namespace Collision2D
