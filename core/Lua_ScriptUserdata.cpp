#include "core/Lua_ScriptUserdata.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

int ScriptUserdata::Push(lua_State* state, void* held, const char* scriptName) {
    auto* slot = static_cast<void**>(NewBlock(state, sizeof(void*)));
    *slot = held;
    SetMetatable(state, scriptName);
    return 1;
}

void* ScriptUserdata::NewBlock(lua_State* state, std::size_t size) {
    return lua_newuserdata(state, size);
}

void ScriptUserdata::SetMetatable(lua_State* state, const char* scriptName) {
    luaL_getmetatable(state, scriptName);
    lua_setmetatable(state, -2);
}

void* ScriptUserdata::ToHeld(lua_State* state, int index, const BindingTable& table) {
    for (const BindingTable* candidate = Lua::TableOf(state, index); candidate != nullptr;
         candidate = candidate->base) {
        if (candidate == &table)
            return *static_cast<void**>(lua_touserdata(state, index));
    }
    return nullptr;
}

bool ScriptUserdata::IsOwned(lua_State* state, int index) {
    return lua_type(state, index) == LUA_TUSERDATA && lua_objlen(state, index) > sizeof(void*);
}
