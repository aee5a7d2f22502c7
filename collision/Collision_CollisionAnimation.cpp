/*
 * Stores one animation's frames as a count followed by frame records, the middle level of the
 * actor's tree. Loading appends to the frames already present.
 */
#include "collision/Collision_CollisionAnimation.h"

#include "collision/Collision_CollisionFrame.h"
#include "core/Core_File.h"

namespace Collision2D {

int CollisionAnimation::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "CollisionAnimation");
}

void CollisionAnimation::Save(Core::File& file) const {
    file << static_cast<std::uint32_t>(collisionFrames.size());
    for (const CollisionFrame* frame : collisionFrames)
        frame->Save(file);
}

bool CollisionAnimation::Load(Core::File& file) {
    const std::uint32_t count = Core::ReadCount(file, CollisionFrame::EmptyRecordBytes);
    if (file.Failed())
        return false;
    const std::size_t first = collisionFrames.size();
    collisionFrames.reserve(first + count);
    // All frames exist before the first is read. If the second of five fails, the later three stay
    // listed as empty frames.
    for (std::uint32_t i = 0; i < count; ++i)
        collisionFrames.push_back(new ("Collision_Utilities", __LINE__) CollisionFrame());
    for (std::size_t i = first; i < collisionFrames.size(); ++i)
        if (!collisionFrames[i]->Load(file))
            return false;
    return true;
}

} // namespace Collision2D
