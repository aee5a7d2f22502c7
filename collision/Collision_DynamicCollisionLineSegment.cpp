/*
 * Pushes a segment shape to scripts and keeps its fixed record: the variants in the order NoFlip,
 * HVFlip, HFlip, VFlip, then the user id, with Load reading exactly as Save writes.
 */
#include "collision/Collision_DynamicCollisionLineSegment.h"

#include "core/Core_File.h"

namespace Collision2D {

int DynamicCollisionLineSegment::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "DynamicCollisionLineSegment");
}

void DynamicCollisionLineSegment::Save(Core::File& file) const {
    lineSegmentNoFlip.Save(file);
    lineSegmentHVFlip.Save(file);
    lineSegmentHFlip.Save(file);
    lineSegmentVFlip.Save(file);
    file << userId;
}

bool DynamicCollisionLineSegment::Load(Core::File& file) {
    // Four segments of 16 bytes plus 4 make 68, tested before any field is overwritten.
    if (file.GetRemaining() < RecordBytes) {
        file.MarkFailed();
        return false;
    }
    lineSegmentNoFlip.Load(file);
    lineSegmentHVFlip.Load(file);
    lineSegmentHFlip.Load(file);
    lineSegmentVFlip.Load(file);
    file >> userId;
    return !file.Failed();
}

} // namespace Collision2D
