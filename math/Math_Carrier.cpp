#include "math/Math_Carrier.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Math::Detail {

int PushShape(lua_State* state, void* address, const char* name) {
    auto* slot = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
    *slot = address;
    luaL_getmetatable(state, name);
    lua_setmetatable(state, -2);
    return 1;
}

} // namespace Math::Detail
