#include "collision/Collision_CollisionBase.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Collision2D {

LuaScript* CollisionBase::GetScript() {
    return nullptr;
}

int PushUserdata(lua_State* state, void* address, const char* scriptName) {
    auto* slot = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
    *slot = address;
    luaL_getmetatable(state, scriptName);
    lua_setmetatable(state, -2);
    return 1;
}

} // namespace Collision2D
