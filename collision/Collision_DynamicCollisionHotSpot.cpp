/*
 * Pushes a hot spot to scripts and keeps its fixed record, the variants in the order NoFlip,
 * HVFlip, HFlip, VFlip with no id after them.
 */
#include "collision/Collision_DynamicCollisionHotSpot.h"

#include "core/Core_File.h"

namespace Collision2D {

int DynamicCollisionHotSpot::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "DynamicCollisionHotSpot");
}

void DynamicCollisionHotSpot::Save(Core::File& file) const {
    hotSpotNoFlip.Save(file);
    hotSpotHVFlip.Save(file);
    hotSpotHFlip.Save(file);
    hotSpotVFlip.Save(file);
}

bool DynamicCollisionHotSpot::Load(Core::File& file) {
    // Tested before any read, so a short record leaves the present points untouched.
    if (file.GetRemaining() < RecordBytes) {
        file.MarkFailed();
        return false;
    }
    hotSpotNoFlip.Load(file);
    hotSpotHVFlip.Load(file);
    hotSpotHFlip.Load(file);
    hotSpotVFlip.Load(file);
    return !file.Failed();
}

} // namespace Collision2D
