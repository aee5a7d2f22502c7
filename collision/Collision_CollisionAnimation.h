#pragma once

// Collision2D::CollisionAnimation: the frames of one sprite animation, frame
// index 0 first. It does not own its frames (see CollisionFrame on how a
// tree is destroyed).

#include "collision/Collision_CollisionBase.h"
#include "core/Core_Allocator.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class CollisionFrame;

class CollisionAnimation : public CollisionBase {
public:
    CollisionAnimation() = default;
    CollisionAnimation(const CollisionAnimation&) = delete;
    CollisionAnimation& operator=(const CollisionAnimation&) = delete;

    void AddCollisionFrame(CollisionFrame* frame) { collisionFrames.push_back(frame); }
    // The frame at index, or null past the list.
    CollisionFrame* GetFrame(std::uint32_t index) const {
        return index < collisionFrames.size() ? collisionFrames[index] : nullptr;
    }

    int PushToScript(lua_State* state) override;
    // The script table "CollisionAnimation" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    // A u32 frame count, then the frame records.
    void Save(Core::File& file) const;
    // Creates and appends the saved frames. A count the bytes left cannot
    // hold or a frame that fails fails the load; the frames created so far
    // stay in the list for the tree's holder to destroy.
    bool Load(Core::File& file);

    Core::Vector<CollisionFrame*> collisionFrames;
};

} // namespace Collision2D
