#include "core/Lua_ScriptUserdata.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <vector>

namespace ScriptUserdataDetail {

// The key under which a class's metatable keeps its counted twin, as a
// light userdata no script can make.
const char countedKey = 0;

// The references whose userdata the collector freed, waiting for
// ReleaseCollected. Plain heap memory: the list may outlive the pool's users
// at exit.
std::vector<Core::Object*>& Collected() {
    static std::vector<Core::Object*> list;
    return list;
}

// __gc of a counted userdata: the reference waits for ReleaseCollected. The
// slot is cleared so that it is handed back once.
int CollectCounted(lua_State* state) {
    auto* slot = static_cast<void**>(lua_touserdata(state, 1));
    if (slot == nullptr || *slot == nullptr)
        return 0;
    Collected().push_back(static_cast<Core::Object*>(*slot));
    *slot = nullptr;
    return 0;
}

// Pushes the counted twin of the metatable at index meta, made on first use:
// every entry of the class's metatable (its BindingTable key, __index,
// __newindex), then the __gc above.
void PushCountedMetatable(lua_State* state, int meta) {
    lua_pushlightuserdata(state, const_cast<char*>(&countedKey));
    lua_rawget(state, meta);
    if (lua_istable(state, -1))
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    const int counted = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, meta) != 0) {
        lua_pushvalue(state, -2);
        lua_insert(state, -2);
        lua_rawset(state, counted);
    }
    lua_pushcfunction(state, &CollectCounted);
    lua_setfield(state, counted, "__gc");
    lua_pushlightuserdata(state, const_cast<char*>(&countedKey));
    lua_pushvalue(state, counted);
    lua_rawset(state, meta);
}

} // namespace ScriptUserdataDetail

int ScriptUserdata::PushCounted(lua_State* state, Core::Object* object) {
    using namespace ScriptUserdataDetail;
    if (object == nullptr)
        return 0;
    const int pushed = object->PushToScript(state);
    if (pushed != 1 || lua_type(state, -1) != LUA_TUSERDATA ||
        lua_objlen(state, -1) != sizeof(void*) || !lua_checkstack(state, 6) ||
        !lua_getmetatable(state, -1))
        return pushed;
    const int meta = lua_gettop(state);
    PushCountedMetatable(state, meta);
    lua_setmetatable(state, meta - 1);
    lua_pop(state, 1);
    object->AddReference();
    return pushed;
}

bool ScriptUserdata::IsCounted(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) != sizeof(void*) ||
        !lua_checkstack(state, 2) || !lua_getmetatable(state, index))
        return false;
    lua_getfield(state, -1, "__gc");
    const bool counted = lua_tocfunction(state, -1) == &ScriptUserdataDetail::CollectCounted;
    lua_pop(state, 2);
    return counted;
}

void ScriptUserdata::ReleaseCollected() {
    std::vector<Core::Object*>& list = ScriptUserdataDetail::Collected();
    while (!list.empty()) {
        std::vector<Core::Object*> batch;
        batch.swap(list);
        for (Core::Object* object : batch)
            object->ReleaseReference();
    }
}

std::size_t ScriptUserdata::CollectedCount() {
    return ScriptUserdataDetail::Collected().size();
}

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
