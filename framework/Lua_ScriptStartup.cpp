#include "framework/Lua_ScriptStartup.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_ScriptEngine.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

bool StartScriptEngine() {
    if (mainScriptState != nullptr)
        return false;
    lua_State* state = luaL_newstate();
    if (state == nullptr)
        return false;
    luaL_openlibs(state);
    Lua::InstallRegisteredBindings(state);
    Lua::InstallValueConstructors(state);
    lua_settop(state, 0);
    mainScriptState = state;
    return true;
}

void StopScriptEngine() {
    if (mainScriptState == nullptr)
        return;
    while (!scriptList.empty())
        DeleteScript(scriptList.back());
    lua_close(mainScriptState);
    mainScriptState = nullptr;
    // Closing collected every counted value the scripts still held.
    ScriptUserdata::ReleaseCollected();
}
