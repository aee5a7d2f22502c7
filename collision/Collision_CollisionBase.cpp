/*
 * Supplies the null script default and the single route by which collision objects become script
 * userdata.
 */
#include "collision/Collision_CollisionBase.h"

#include "core/Lua_ScriptUserdata.h"

namespace Collision2D {

LuaScript* CollisionBase::GetScript() {
    return nullptr;
}

int PushUserdata(lua_State* state, void* address, const char* scriptName) {
    return ScriptUserdata::Push(state, address, scriptName);
}

} // namespace Collision2D
