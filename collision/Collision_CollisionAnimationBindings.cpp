// The script table of Collision2D::CollisionAnimation, "CollisionAnimation":
// appending frames (the animation does not own them: the framework's
// collision assets destroy the whole tree).

#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::CollisionAnimationBindings {

int AddCollisionFrame(CollisionAnimation& animation, lua_State* state) {
    if (CollisionFrame* frame = ScriptUserdata::To<CollisionFrame>(state, 1))
        animation.AddCollisionFrame(frame);
    return 0;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&AddCollisionFrame>("AddCollisionFrame"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(CollisionAnimation::scriptBindings);

} // namespace Collision2D::CollisionAnimationBindings

namespace Collision2D {

const BindingTable CollisionAnimation::scriptBindings{"CollisionAnimation",
                                                      CollisionAnimationBindings::methods};

} // namespace Collision2D
