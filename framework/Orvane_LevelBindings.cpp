// The script table of the level, "Level". Each row calls the level's native
// operation of the same name.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Level.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cstdint>

namespace Orvane::LevelBindings {

// Gives ObjectFunction the (Level&, lua_State*) shape the other rows of the table have; its result
// count passes through unchanged.
int ObjectFunctionRow(Level& level, lua_State* state) {
    return ObjectFunction(level, state);
}

// The engine objects a level script can hand over to be kept.
Core::Object* CountableObject(lua_State* state, int index) {
    // The types are tried in turn and the first match wins. With no match the last lookup's result
    // goes back, which AddManagedObject tests for null before using it.
    if (GameObject* object = ScriptUserdata::To<GameObject>(state, index))
        return object;
    if (Layer* layer = ScriptUserdata::To<Layer>(state, index))
        return layer;
    return ScriptUserdata::To<Viewport>(state, index);
}

int AddManagedObject(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 2) || !lua_isuserdata(state, 1))
        return 0;
    Core::Object* object = CountableObject(state, 1);
    if (object == nullptr)
        return 0;
    // The name is checked before the level is called, so a bad second argument raises a Lua error
    // with nothing counted or listed yet.
    level.AddManagedObject(object, luaL_checkstring(state, 2));
    return 0;
}

int SetName(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // luaL_checkstring also takes a number and hands over its text; any other type raises a Lua
    // error and the old name stays.
    level.SetName(luaL_checkstring(state, 1));
    return 0;
}

int GetName(Level& level, lua_State* state) {
    lua_pushlstring(state, level.GetName().data(), level.GetName().size());
    return 1;
}

int AddLayer(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // An argument that yields no layer arrives as null, which Level::AddLayer ignores.
    level.AddLayer(ScriptUserdata::To<Layer>(state, 1));
    return 0;
}

int GetLayersCount(Level& level, lua_State* state) {
    // Indexes passed to GetLayer start at 0, so the last valid one is this count minus 1, unlike
    // the tables from PushObjects, which start at 1.
    lua_pushnumber(state, level.GetLayersCount());
    return 1;
}

// A number is an index (truncated; negative numbers, -0.5 included, and
// numbers beyond the list give none), anything else a name.
template <typename T, T* (Level::*ByIndex)(std::uint32_t) const,
          T* (Level::*ByName)(const Core::String&) const>
int Find(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    T* found = nullptr;
    // lua_type rather than lua_isnumber, which also accepts numeric strings: a layer named "2" can
    // be found by the string "2", while the number 2 picks the third entry.
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const lua_Number number = lua_tonumber(state, 1);
        // The limit of 2^32 keeps the cast below lossless; without it 4294967296 would wrap to
        // index 0. The sign is tested on the number itself because truncation would turn -0.5 into
        // 0. NaN fails that test too.
        const auto index = Lua::IndexBelow(number, std::uint64_t{1} << 32);
        if (number >= 0.0 && index)
            found = (level.*ByIndex)(static_cast<std::uint32_t>(*index));
    } else {
        found = (level.*ByName)(luaL_checkstring(state, 1));
    }
    // A miss returns no value at all rather than a nil; assigned to a variable it still reads as
    // nil.
    return found != nullptr ? found->PushToScript(state) : 0;
}

int AddViewport(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    level.AddViewport(ScriptUserdata::To<Viewport>(state, 1));
    return 0;
}

int RemoveViewport(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Null matches no entry, since the level's list never takes one in. After a removal the later
    // viewports move down one index, so indexes a script has kept may be stale.
    level.RemoveViewport(ScriptUserdata::To<Viewport>(state, 1));
    return 0;
}

int GetViewportsCount(Level& level, lua_State* state) {
    lua_pushnumber(state, level.GetViewportsCount());
    return 1;
}

int CreateJukeBox(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // The jukebox's table is installed once the jukebox class exists.
    const BindingTable* table = Lua::FindInstalledTable(state, "JukeBox");
    void* held = table != nullptr ? ScriptUserdata::ToHeld(state, 1, *table) : nullptr;
    // Level::SetJukeBox would take null and drop the current music, so an argument that is not a
    // jukebox leaves the old one in place.
    if (held != nullptr)
        level.SetJukeBox(Lua::FromHeld<Core::Object>(held));
    return 0;
}

int GetJukeBox(Level& level, lua_State* state) {
    if (Core::Object* jukeBox = level.GetJukeBox())
        return jukeBox->PushToScript(state);
    lua_pushnil(state);
    return 1;
}

int SetClearBackBuffer(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    level.SetClearBackBuffer(Lua::ToBoolean(state, 1));
    return 0;
}

int GetClearBackBuffer(Level& level, lua_State* state) {
    lua_pushboolean(state, level.GetClearBackBuffer() ? 1 : 0);
    return 1;
}

int SetClearColor(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    level.SetClearColor(LuaToColor(state, 1));
    return 0;
}

int GetClearColor(Level& level, lua_State* state) {
    const Math::Color& color = level.GetClearColor();
    LuaPushColor(state, color.r, color.g, color.b, color.a);
    return 1;
}

// Builds an array with keys from 1 in the order given; an empty list gives an empty table, not
// nil. Each PushToScript must leave exactly one value on the stack: the table is then at -2, and
// lua_rawseti pops the value again.
int PushObjects(lua_State* state, const Core::Vector<GameObject*>& objects) {
    lua_createtable(state, static_cast<int>(objects.size()), 0);
    int key = 1;
    for (GameObject* object : objects) {
        object->PushToScript(state);
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

int GetGameObjects(Level& level, lua_State* state) {
    // Lua built as C++ raises errors as exceptions, so this vector is still destroyed when
    // luaL_checkstring fails below.
    Core::Vector<GameObject*> objects;
    if (Lua::HasArguments(state, 1))
        level.CollectGameObjects(luaL_checkstring(state, 1), objects);
    else
        level.CollectGameObjects(objects);
    return PushObjects(state, objects);
}

int GetGameObjectsByName(Level& level, lua_State* state) {
    // Unlike GetGameObjects, a missing name gives no result instead of every object.
    if (!Lua::HasArguments(state, 1))
        return 0;
    Core::Vector<GameObject*> objects;
    level.CollectGameObjects(luaL_checkstring(state, 1), objects);
    return PushObjects(state, objects);
}

int SetScript(Level& level, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Only stores the name; nothing is loaded until RunScript is called.
    level.SetScript(luaL_checkstring(state, 1));
    return 0;
}

int RunScript(Level& level, lua_State*) {
    // The level's "Constructor" hook has run by the time this returns. Whether the script loaded
    // is not reported to the caller.
    level.RunScript();
    return 0;
}

// The strings are the names scripts call. New rows go before EndOfMethods, which closes the list.
constexpr ScriptMethod methods[] = {
    Lua::Method<&ObjectFunctionRow>("ObjectFunction"),
    Lua::Method<&AddManagedObject>("AddManagedObject"),
    Lua::Method<&SetName>("SetName"),
    Lua::Method<&GetName>("GetName"),
    Lua::Method<&AddLayer>("AddLayer"),
    Lua::Method<&GetLayersCount>("GetLayersCount"),
    Lua::Method<&Find<Layer, &Level::GetLayer, &Level::FindLayer>>("GetLayer"),
    Lua::Method<&AddViewport>("AddViewport"),
    Lua::Method<&RemoveViewport>("RemoveViewport"),
    Lua::Method<&GetViewportsCount>("GetViewportsCount"),
    Lua::Method<&Find<Viewport, &Level::GetViewport, &Level::FindViewport>>("GetViewport"),
    Lua::Method<&CreateJukeBox>("CreateJukeBox"),
    Lua::Method<&GetJukeBox>("GetJukeBox"),
    Lua::Method<&SetClearBackBuffer>("SetClearBackBuffer"),
    Lua::Method<&GetClearBackBuffer>("GetClearBackBuffer"),
    Lua::Method<&SetClearColor>("SetClearColor"),
    Lua::Method<&GetClearColor>("GetClearColor"),
    Lua::Method<&GetGameObjects>("GetGameObjects"),
    Lua::Method<&GetGameObjectsByName>("GetGameObjectsByName"),
    Lua::Method<&SetScript>("SetScript"),
    Lua::Method<&RunScript>("RunScript"),
    Lua::EndOfMethods,
};

} // namespace Orvane::LevelBindings

// Defined outside LevelBindings because a static member's definition must stand in a namespace
// that encloses its class.
const BindingTable Orvane::Level::scriptBindings{"Level", Orvane::LevelBindings::methods};

namespace Orvane::LevelBindings {
// Must stay below scriptBindings: within one source file, objects initialised at run time are set
// up in order of definition.
const BindingRegistration registration(Level::scriptBindings);
} // namespace Orvane::LevelBindings
