/*
 * Pushes a circle shape to scripts and keeps its fixed record: the variants in the order NoFlip,
 * HVFlip, HFlip, VFlip, then the user id, with Load reading exactly as Save writes.
 */
#include "collision/Collision_DynamicCollisionCircle.h"

#include "core/Core_File.h"

namespace Collision2D {

int DynamicCollisionCircle::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "DynamicCollisionCircle");
}

void DynamicCollisionCircle::Save(Core::File& file) const {
    circleNoFlip.Save(file);
    circleHVFlip.Save(file);
    circleHFlip.Save(file);
    circleVFlip.Save(file);
    file << userId;
}

bool DynamicCollisionCircle::Load(Core::File& file) {
    // Tested before any read, so a short record leaves the present circles untouched.
    if (file.GetRemaining() < RecordBytes) {
        file.MarkFailed();
        return false;
    }
    circleNoFlip.Load(file);
    circleHVFlip.Load(file);
    circleHFlip.Load(file);
    circleVFlip.Load(file);
    file >> userId;
    return !file.Failed();
}

} // namespace Collision2D
