#pragma once

// Collision2D::CollisionActor: the collision description of one kind of
// animated sprite: its animations, index 0 first, each a list of frames.
//
// The actor owns nothing; whoever holds it (the game's collision assets)
// destroys the tree from the leaves with DestroyCollisionActorTree. The game
// saves its actors and loads them into fresh empty ones.

#include "collision/Collision_CollisionBase.h"
#include "core/Core_Allocator.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class CollisionAnimation;
class CollisionFrame;

class CollisionActor : public CollisionBase {
public:
    CollisionActor() = default;
    CollisionActor(const CollisionActor&) = delete;
    CollisionActor& operator=(const CollisionActor&) = delete;

    void AddCollisionAnimation(CollisionAnimation* animation) { collisionAnimations.push_back(animation); }
    // The animation at index, or null past the list.
    CollisionAnimation* GetAnimation(std::uint32_t index) const {
        return index < collisionAnimations.size() ? collisionAnimations[index] : nullptr;
    }
    // Frame frameIndex of animation animationIndex, or null when either index
    // lies past its list.
    CollisionFrame* GetFrame(std::uint32_t animationIndex, std::uint32_t frameIndex) const;

    int PushToScript(lua_State* state) override;
    // The script table "CollisionActor" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    // A u32 animation count, then per animation its frame count and frames.
    void Save(Core::File& file) const;
    // Creates and appends the saved animations and frames. Counts that the
    // bytes left cannot hold, or any short record, fail the load (false,
    // stream marked failed); what was created stays in the tree, which the
    // holder destroys as usual.
    bool Load(Core::File& file);

    Core::Vector<CollisionAnimation*> collisionAnimations;
};

// Destroys every frame of every animation (and so their shapes), the
// animations, then the actor. Null does nothing.
void DestroyCollisionActorTree(CollisionActor* actor);

} // namespace Collision2D
