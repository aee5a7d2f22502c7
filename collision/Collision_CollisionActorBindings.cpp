// The script table of Collision2D::CollisionActor, "CollisionActor":
// appending animations (the actor does not own them: the framework's
// collision assets destroy the whole tree).

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_ScriptHelpers.h"

namespace Collision2D::CollisionActorBindings {

int AddCollisionAnimation(CollisionActor& actor, lua_State* state) {
    if (CollisionAnimation* animation = ScriptUserdata::To<CollisionAnimation>(state, 1))
        actor.AddCollisionAnimation(animation);
    return 0;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&AddCollisionAnimation>("AddCollisionAnimation"),
    Lua::EndOfMethods,
};

const BindingRegistration registration(CollisionActor::scriptBindings);

} // namespace Collision2D::CollisionActorBindings

namespace Collision2D {

const BindingTable CollisionActor::scriptBindings{"CollisionActor",
                                                  CollisionActorBindings::methods};

} // namespace Collision2D
