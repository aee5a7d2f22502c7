/*
 * Looks up, saves, loads and destroys the tree running from actor through animations and frames to
 * shapes. Saving and loading pass down level by level, each list writing its count before its
 * records, so both sides must keep the same order. Destruction works upward from the frames,
 * because deleting an animation leaves its frames alive.
 */
#include "collision/Collision_CollisionActor.h"

#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "core/Core_File.h"

namespace Collision2D {

CollisionFrame* CollisionActor::GetFrame(std::uint32_t animationIndex, std::uint32_t frameIndex) const {
    const CollisionAnimation* animation = GetAnimation(animationIndex);
    return animation != nullptr ? animation->GetFrame(frameIndex) : nullptr;
}

int CollisionActor::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "CollisionActor");
}

void CollisionActor::Save(Core::File& file) const {
    file << static_cast<std::uint32_t>(collisionAnimations.size());
    for (const CollisionAnimation* animation : collisionAnimations)
        animation->Save(file);
}

bool CollisionActor::Load(Core::File& file) {
    // Read as a signed number: a negative count means no animations. Each
    // animation needs at least its 4-byte frame count.
    std::int32_t count = 0;
    file >> count;
    if (file.Failed())
        return false;
    // Widening to 64 bits keeps the product from wrapping; a count of 5 needs at least 20 bytes
    // left.
    if (count > 0 && static_cast<std::uint64_t>(count) * 4 > file.GetRemaining()) {
        file.MarkFailed();
        return false;
    }
    // Loading appends, so only entries from here on are read.
    const std::size_t first = collisionAnimations.size();
    for (std::int32_t i = 0; i < count; ++i)
        collisionAnimations.push_back(new ("Collision_Utilities", __LINE__) CollisionAnimation());
    for (std::size_t i = first; i < collisionAnimations.size(); ++i)
        if (!collisionAnimations[i]->Load(file))
            return false;
    return true;
}

void DestroyCollisionActorTree(CollisionActor* actor) {
    if (actor == nullptr)
        return;
    for (CollisionAnimation* animation : actor->collisionAnimations) {
        if (animation == nullptr)
            continue;
        // Must precede deleting the animation, whose list is being walked. A frame listed twice
        // would be deleted twice.
        for (CollisionFrame* frame : animation->collisionFrames)
            delete frame;
        delete animation;
    }
    delete actor;
}

} // namespace Collision2D
