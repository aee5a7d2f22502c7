#include "core/Lua_BindingTable.h"

#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

const BindingRegistration* firstRegistration = nullptr;

} // namespace

BindingRegistration::BindingRegistration(const BindingTable& table)
    : table(table), next(firstRegistration) {
    firstRegistration = this;
}

const BindingRegistration* BindingRegistration::First() {
    return firstRegistration;
}

namespace Lua {

namespace BindingDetail {

// The key under which a metatable keeps its BindingTable, as a light
// userdata: no script can make this key, so no script can forge the entry.
const char bindingKey = 0;

// Slots of a class's metatable (it holds at most four keys) and of its
// method table per row: see InstallBindingTable.
constexpr int MetatableSlots = 8;
constexpr int MethodSlotsPerRow = 4;

const BindingTable* TableOfMetatable(lua_State* state, int metatable) {
    lua_pushlightuserdata(state, const_cast<char*>(&bindingKey));
    lua_rawget(state, metatable);
    auto* table = static_cast<const BindingTable*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return table;
}

// The object of a call, for every dispatch. Upvalues: the class's
// metatable, its BindingTable, then the borrowed userdata the row keeps.
//
// The common case is a script calling a row on the same object again and
// again: once the row has accepted one borrowed userdata twice running, it
// keeps that userdata in the closure and recognises it by identity, one
// comparison. Keeping it there holds it alive, so its identity cannot pass
// to a new userdata, and the class a userdata was made for never changes:
// the identity stands for the full check it passed. The held address is
// still read from the block on every call. Writing the closure costs more
// than the check it saves, hence the hint, the block of the last object
// the operation accepted: the kept userdata is compared only when the
// argument is that block, and kept only when accepted twice running. A
// script walking over many objects neither compares nor keeps anything.
// The hint is never read through and may be stale or another state's: that
// costs at most one needless comparison or write. Script-owned blocks are
// never kept: their destructors run when the script drops them.
//
// Otherwise: a userdata of the class itself costs one metatable comparison,
// one of a class extending it is found through the base chain. Only C code
// (and the debug library) can give a userdata a metatable, so the
// comparison is the check: a light userdata could only carry a class's
// metatable through the debug library.
void* CheckObject(lua_State* state, LastObjectHint& hint) {
    void* block = lua_touserdata(state, 1);
    if (block == nullptr)
        return nullptr;
    const bool acceptedLast = hint.load(std::memory_order_relaxed) == block;
    if (acceptedLast && lua_rawequal(state, 1, lua_upvalueindex(3)))
        return *static_cast<void**>(block);
    void* held = nullptr;
    if (lua_getmetatable(state, 1)) {
        const bool same = lua_rawequal(state, -1, lua_upvalueindex(1));
        lua_settop(state, -2);
        if (same)
            held = *static_cast<void**>(block);
    }
    if (held == nullptr) {
        auto* table = static_cast<const BindingTable*>(lua_touserdata(state, lua_upvalueindex(2)));
        held = ScriptUserdata::ToHeld(state, 1, *table);
        if (held == nullptr)
            return nullptr;
    }
    if (!acceptedLast) {
        hint.store(block, std::memory_order_relaxed);
    } else if (lua_objlen(state, 1) == sizeof(void*)) {
        lua_pushvalue(state, 1);
        lua_replace(state, lua_upvalueindex(3));
    }
    return held;
}

void* TakeObject(lua_State* state, LastObjectHint& hint) {
    void* held = CheckObject(state, hint);
    if (held != nullptr)
        lua_remove(state, 1);
    return held;
}

int CallWithPlaceholder(void* held, lua_State* state, ScriptFunction function) {
    if (!lua_checkstack(state, 1))
        return 0;
    lua_pushnil(state);
    lua_insert(state, 1);
    return function(held, state);
}

// The generic dispatch of a row without its own entry. Upvalues: the
// metatable, the BindingTable, the kept object and the row.
int CallMethod(lua_State* state) {
    static constinit LastObjectHint hint{nullptr};
    void* held = TakeObject(state, hint);
    if (held == nullptr)
        return 0;
    const auto* method = static_cast<const ScriptMethod*>(lua_touserdata(state, lua_upvalueindex(4)));
    return method->function(held, state);
}

const ScriptProperty* FindProperty(const BindingTable& table, const char* name) {
    if (table.properties == nullptr)
        return nullptr;
    for (const ScriptProperty* property = table.properties; property->name != nullptr; ++property) {
        if (std::strcmp(property->name, name) == 0)
            return property;
    }
    return nullptr;
}

// __index of a class with properties: (object, key). Upvalues: the method
// table and the BindingTable. Methods first, then properties; nil otherwise.
int IndexWithProperties(lua_State* state) {
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(1));
    if (!lua_isnil(state, -1))
        return 1;
    lua_pop(state, 1);
    if (lua_type(state, 2) != LUA_TSTRING)
        return 0;
    auto* table = static_cast<const BindingTable*>(lua_touserdata(state, lua_upvalueindex(2)));
    const ScriptProperty* property = FindProperty(*table, lua_tostring(state, 2));
    if (property == nullptr || property->getter == nullptr)
        return 0;
    void* held = ScriptUserdata::ToHeld(state, 1, *table);
    if (held == nullptr)
        return 0;
    return property->getter(state, static_cast<char*>(held) + property->offset);
}

// __newindex: (object, key, value). Upvalue: the BindingTable. Assigning
// anything but a property is a script error, as it is for a userdata
// without this metamethod.
int AssignProperty(lua_State* state) {
    auto* table = static_cast<const BindingTable*>(lua_touserdata(state, lua_upvalueindex(1)));
    const char* name = lua_type(state, 2) == LUA_TSTRING ? lua_tostring(state, 2) : nullptr;
    const ScriptProperty* property = name != nullptr ? FindProperty(*table, name) : nullptr;
    if (property == nullptr || property->setter == nullptr)
        return luaL_error(state, "%s has no property '%s' to assign", table->scriptName,
                          name != nullptr ? name : "?");
    void* held = ScriptUserdata::ToHeld(state, 1, *table);
    if (held == nullptr)
        return 0;
    property->setter(state, static_cast<char*>(held) + property->offset);
    return 0;
}

// __gc: destroys the object of a script-owned block once; borrowed
// userdata own nothing. Upvalue: the BindingTable.
int CollectOwned(lua_State* state) {
    if (!ScriptUserdata::IsOwned(state, 1))
        return 0;
    auto* table = static_cast<const BindingTable*>(lua_touserdata(state, lua_upvalueindex(1)));
    void** held = static_cast<void**>(lua_touserdata(state, 1));
    if (*held != nullptr && table->destroyOwned != nullptr)
        table->destroyOwned(*held);
    *held = nullptr;
    return 0;
}

// A fresh value table: className, then the named fields from the
// constructor's arguments in order, defaults where an argument is absent.
struct ValueField {
    const char* name;
    lua_Number fallback;
};

template <std::size_t N>
int MakeValueTable(lua_State* state, const char* className, const ValueField (&fields)[N]) {
    lua_Number values[N];
    for (std::size_t i = 0; i < N; ++i)
        values[i] = luaL_optnumber(state, static_cast<int>(i) + 1, fields[i].fallback);
    lua_createtable(state, 0, static_cast<int>(N) + 1);
    lua_pushstring(state, className);
    lua_setfield(state, -2, "className");
    for (std::size_t i = 0; i < N; ++i) {
        lua_pushnumber(state, values[i]);
        lua_setfield(state, -2, fields[i].name);
    }
    return 1;
}

int CreatePoint(lua_State* state) {
    static constexpr ValueField fields[] = {{"X", 0}, {"Y", 0}};
    return MakeValueTable(state, "Point2D", fields);
}

int CreateVector(lua_State* state) {
    static constexpr ValueField fields[] = {{"X", 0}, {"Y", 0}};
    return MakeValueTable(state, "Vector2D", fields);
}

int CreateColor(lua_State* state) {
    static constexpr ValueField fields[] = {{"R", 0}, {"G", 0}, {"B", 0}, {"A", 1}};
    return MakeValueTable(state, "Color", fields);
}

int CreateSize(lua_State* state) {
    static constexpr ValueField fields[] = {{"Width", 0}, {"Height", 0}};
    return MakeValueTable(state, "Size", fields);
}

} // namespace BindingDetail

void InstallBindingTable(lua_State* state, const BindingTable& table) {
    using namespace BindingDetail;
    if (table.scriptName == nullptr || !lua_checkstack(state, 8))
        return;
    lua_getfield(state, LUA_REGISTRYINDEX, table.scriptName);
    const bool installed = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (installed)
        return;

    // Every call of a row looks up "__index" in the metatable, then the
    // row's name in the method table. Both tables are made with room to
    // spare so that names seldom share a slot, and "__index" is entered
    // first: a key entered into a table that never grows keeps the slot its
    // hash gives it, so that lookup never walks a chain.
    int rows = 0;
    for (const ScriptMethod* method = table.methods; method != nullptr && method->name != nullptr;
         ++method)
        ++rows;
    lua_createtable(state, 0, MetatableSlots);
    const int metatable = lua_gettop(state);
    lua_pushvalue(state, metatable);
    lua_setfield(state, LUA_REGISTRYINDEX, table.scriptName);
    lua_createtable(state, 0, rows * MethodSlotsPerRow);
    const int methods = lua_gettop(state);

    if (table.properties != nullptr) {
        // A function __index gets the object, which the property getters need.
        lua_pushvalue(state, methods);
        lua_pushlightuserdata(state, const_cast<BindingTable*>(&table));
        lua_pushcclosure(state, &IndexWithProperties, 2);
        lua_setfield(state, metatable, "__index");
        lua_pushlightuserdata(state, const_cast<BindingTable*>(&table));
        lua_pushcclosure(state, &AssignProperty, 1);
        lua_setfield(state, metatable, "__newindex");
    } else {
        // Without properties the method table itself is the index: the
        // interpreter finds a method without calling anything.
        lua_pushvalue(state, methods);
        lua_setfield(state, metatable, "__index");
    }
    lua_pushlightuserdata(state, const_cast<char*>(&bindingKey));
    lua_pushlightuserdata(state, const_cast<BindingTable*>(&table));
    lua_rawset(state, metatable);
    if (table.destroyOwned != nullptr) {
        lua_pushlightuserdata(state, const_cast<BindingTable*>(&table));
        lua_pushcclosure(state, &CollectOwned, 1);
        lua_setfield(state, metatable, "__gc");
    }

    for (const ScriptMethod* method = table.methods; method != nullptr && method->name != nullptr;
         ++method) {
        if (method->function == nullptr)
            continue;
        lua_pushvalue(state, metatable);
        lua_pushlightuserdata(state, const_cast<BindingTable*>(&table));
        lua_pushnil(state); // no object seen yet
        if (method->entry != nullptr) {
            lua_pushcclosure(state, method->entry, 3);
        } else {
            lua_pushlightuserdata(state, const_cast<ScriptMethod*>(method));
            lua_pushcclosure(state, &CallMethod, 4);
        }
        lua_setfield(state, methods, method->name);
    }
    lua_settop(state, metatable - 1);
}

void InstallRegisteredBindings(lua_State* state) {
    for (const BindingRegistration* entry = BindingRegistration::First(); entry != nullptr;
         entry = entry->Next())
        InstallBindingTable(state, entry->Table());
}

void InstallValueConstructors(lua_State* state) {
    using namespace BindingDetail;
    lua_register(state, "CreatePoint", &CreatePoint);
    lua_register(state, "CreateVector", &CreateVector);
    lua_register(state, "CreateColor", &CreateColor);
    lua_register(state, "CreateSize", &CreateSize);
}

const BindingTable* FindInstalledTable(lua_State* state, const char* scriptName) {
    if (!lua_checkstack(state, 2))
        return nullptr;
    luaL_getmetatable(state, scriptName);
    const BindingTable* table = nullptr;
    if (lua_istable(state, -1))
        table = BindingDetail::TableOfMetatable(state, lua_gettop(state));
    lua_pop(state, 1);
    return table;
}

const BindingTable* TableOf(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(void*) ||
        !lua_checkstack(state, 2) || !lua_getmetatable(state, index))
        return nullptr;
    const BindingTable* table = BindingDetail::TableOfMetatable(state, lua_gettop(state));
    lua_pop(state, 1);
    return table;
}

float NarrowToFloat(double value) {
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

float CheckFloat(lua_State* state, int index) {
    return NarrowToFloat(luaL_checknumber(state, index));
}

std::uint8_t NarrowToByte(double value) {
    if (!std::isfinite(value))
        return 0;
    // fmod is exact, so the low 8 bits survive for every integral double.
    double low = std::fmod(std::trunc(value), 256.0);
    if (low < 0)
        low += 256.0;
    return static_cast<std::uint8_t>(static_cast<int>(low));
}

// The accessors copy through memcpy: a property's field need not be
// aligned for its type inside a packed record.
int GetFloat(lua_State* state, void* field) {
    float value;
    std::memcpy(&value, field, sizeof(value));
    lua_pushnumber(state, value);
    return 1;
}

int SetFloat(lua_State* state, void* field) {
    const float value = CheckFloat(state, 3);
    std::memcpy(field, &value, sizeof(value));
    return 0;
}

int GetByte(lua_State* state, void* field) {
    lua_pushnumber(state, *static_cast<std::uint8_t*>(field));
    return 1;
}

int SetByte(lua_State* state, void* field) {
    *static_cast<std::uint8_t*>(field) = NarrowToByte(luaL_checknumber(state, 3));
    return 0;
}

int GetBool(lua_State* state, void* field) {
    lua_pushboolean(state, *static_cast<std::uint8_t*>(field) != 0);
    return 1;
}

int SetBool(lua_State* state, void* field) {
    *static_cast<std::uint8_t*>(field) = Lua::ToBoolean(state, 3) ? 1 : 0;
    return 0;
}

int GetInt(lua_State* state, void* field) {
    std::int32_t value;
    std::memcpy(&value, field, sizeof(value));
    lua_pushinteger(state, value);
    return 1;
}

int SetInt(lua_State* state, void* field) {
    // Wider integers keep their low 32 bits.
    const std::int32_t value = CheckWrapped(state, 3);
    std::memcpy(field, &value, sizeof(value));
    return 0;
}

} // namespace Lua
