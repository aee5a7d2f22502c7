#include "framework/Lua_ScriptEngine.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "pal/PAL_FileSystem.h"
#include "pal/PAL_Main.h"
#include "pal/PAL_MessageBox.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <cstring>
#include <string>

lua_State* mainScriptState = nullptr;
Core::Vector<LuaScript*> scriptList;

namespace Lua::EngineDetail {

// Receives a chunk while it is being dumped.
Core::Vector<std::uint8_t> dumpBuffer;

// Hook and "ObjectFunction" calls in progress, across all scripts.
int callDepth = 0;

int WriteDump(lua_State*, const void* bytes, std::size_t size, void* buffer) {
    auto* target = static_cast<Core::Vector<std::uint8_t>*>(buffer);
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    target->insert(target->end(), begin, begin + size);
    return 0;
}

// Hands a whole chunk to lua_load at once.
struct ChunkReader {
    const Core::Vector<std::uint8_t>* chunk;
    bool done;
};

const char* ReadChunk(lua_State*, void* data, std::size_t* size) {
    auto* reader = static_cast<ChunkReader*>(data);
    if (reader->done || reader->chunk->empty()) {
        *size = 0;
        return nullptr;
    }
    reader->done = true;
    *size = reader->chunk->size();
    return reinterpret_cast<const char*>(reader->chunk->data());
}

// The protected side of a call by name: (name, arguments...). The lookup
// runs inside the protected call too, so an environment whose indexing
// raises an error cannot end the program.
int CallByName(lua_State* state) {
    lua_getfield(state, LUA_GLOBALSINDEX, lua_tostring(state, 1));
    lua_replace(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// Builds a value table: (constructor name, field name, value, ...). Run
// protected on the receiving state, so a missing or broken constructor gives
// an error value there instead of an error on an idle thread.
int BuildValueTable(lua_State* state) {
    const int count = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, lua_tostring(state, 1));
    lua_call(state, 0, 1);
    const int table = lua_gettop(state);
    for (int field = 2; field + 1 <= count; field += 2) {
        lua_pushvalue(state, field + 1);
        lua_setfield(state, table, lua_tostring(state, field));
    }
    return 1;
}

bool SameState(lua_State* a, lua_State* b) {
    if (a == b)
        return true;
    lua_pushvalue(a, LUA_REGISTRYINDEX);
    const void* registryA = lua_topointer(a, -1);
    lua_pop(a, 1);
    lua_pushvalue(b, LUA_REGISTRYINDEX);
    const void* registryB = lua_topointer(b, -1);
    lua_pop(b, 1);
    return registryA == registryB;
}

// A field of the table at index read without metamethods; 0 when it is not
// a number.
double RawNumberField(lua_State* state, int index, const char* name) {
    lua_pushstring(state, name);
    lua_rawget(state, index);
    const double value = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0.0;
    lua_pop(state, 1);
    return value;
}

struct ValueClass {
    const char* className;
    const char* constructor;
    const char* fields[4];
    int fieldCount;
};

constexpr ValueClass valueClasses[] = {
    {"Point2D", "CreatePoint", {"X", "Y"}, 2},
    {"Vector2D", "CreateVector", {"X", "Y"}, 2},
    {"Color", "CreateColor", {"R", "G", "B", "A"}, 4},
};

// The value class of the table at index, by its raw "className"; null for
// any other table.
const ValueClass* ValueClassOf(lua_State* state, int index) {
    lua_pushstring(state, "className");
    lua_rawget(state, index);
    const ValueClass* found = nullptr;
    if (lua_type(state, -1) == LUA_TSTRING) {
        const char* name = lua_tostring(state, -1);
        for (const ValueClass& candidate : valueClasses) {
            if (std::strcmp(candidate.className, name) == 0)
                found = &candidate;
        }
    }
    lua_pop(state, 1);
    return found;
}

// Rebuilds the value table at from's index on to; nil when that fails.
void RebuildValue(lua_State* from, int index, lua_State* to, const ValueClass& value) {
    double numbers[4] = {};
    for (int i = 0; i < value.fieldCount; ++i)
        numbers[i] = RawNumberField(from, index, value.fields[i]);
    lua_pushcfunction(to, &BuildValueTable);
    lua_pushstring(to, value.constructor);
    for (int i = 0; i < value.fieldCount; ++i) {
        lua_pushstring(to, value.fields[i]);
        lua_pushnumber(to, numbers[i]);
    }
    if (lua_pcall(to, 1 + 2 * value.fieldCount, 1, 0) != 0) {
        lua_pop(to, 1);
        lua_pushnil(to);
    }
}

// A full userdata from another state (never the case between scripts,
// which share one): a borrowed engine object is pushed again with its
// class's metatable; anything else arrives as nil.
void PushForeignUserdata(lua_State* from, int index, lua_State* to) {
    const BindingTable* table = Lua::TableOf(from, index);
    if (table != nullptr && !ScriptUserdata::IsOwned(from, index))
        ScriptUserdata::Push(to, *static_cast<void**>(lua_touserdata(from, index)),
                             table->scriptName);
    else
        lua_pushnil(to);
}

// Copies from's values first to last onto to; the number pushed.
int CopyRange(lua_State* from, lua_State* to, int first, int last) {
    if (last < first)
        return 0;
    // Room for every value plus a rebuild's call (function, name, four
    // field pairs).
    if (!lua_checkstack(to, last - first + 12) || !lua_checkstack(from, 3))
        return 0;
    const bool shared = SameState(from, to);
    int pushed = 0;
    for (int index = first; index <= last; ++index) {
        switch (lua_type(from, index)) {
        case LUA_TNIL:
            lua_pushnil(to);
            break;
        case LUA_TBOOLEAN:
            lua_pushboolean(to, lua_toboolean(from, index));
            break;
        case LUA_TLIGHTUSERDATA:
            lua_pushlightuserdata(to, lua_touserdata(from, index));
            break;
        case LUA_TNUMBER:
            lua_pushnumber(to, lua_tonumber(from, index));
            break;
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(from, index, &length);
            lua_pushlstring(to, text, length);
            break;
        }
        case LUA_TUSERDATA:
            // Threads of one state share their objects: the same userdata,
            // so a script-owned shape stays alive while either side holds it.
            if (shared) {
                lua_pushvalue(from, index);
                lua_xmove(from, to, 1);
            } else {
                PushForeignUserdata(from, index, to);
            }
            break;
        case LUA_TTABLE:
            if (const ValueClass* value = ValueClassOf(from, index))
                RebuildValue(from, index, to, *value);
            else
                lua_pushnil(to);
            break;
        default:
            // Functions and threads do not cross.
            continue;
        }
        ++pushed;
    }
    return pushed;
}

// Compiles a script file as luaL_loadfile does (a first line starting with
// '#' is skipped, its line kept for the numbering), but only from a regular
// file: a script named by a level or a saved game may be a FIFO or a device,
// which would block the load.
constexpr std::uint64_t MaximumScriptFileBytes = 64u << 20;

int LoadScriptFile(lua_State* thread, const char* nativePath) {
    std::string text;
    if (!Core::ReadRegularFile(nativePath, MaximumScriptFileBytes, text)) {
        lua_pushfstring(thread, "cannot open %s", nativePath);
        return LUA_ERRFILE;
    }
    if (!text.empty() && text[0] == '#')
        text.erase(0, std::min(text.find('\n'), text.size()));
    const std::string chunkName = std::string("@") + nativePath;
    return luaL_loadbuffer(thread, text.data(), text.size(), chunkName.c_str());
}

} // namespace Lua::EngineDetail

namespace Lua::HookDetail {

void PushNumber(lua_State* state, double value) {
    lua_pushnumber(state, value);
}

void PushBoolean(lua_State* state, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
}

void PushString(lua_State* state, const char* text) {
    if (text != nullptr)
        lua_pushstring(state, text);
    else
        lua_pushnil(state);
}

void PushString(lua_State* state, std::string_view text) {
    lua_pushlstring(state, text.data(), text.size());
}

void PushObject(lua_State* state, Core::Object* object) {
    if (object != nullptr)
        object->PushToScript(state);
    else
        lua_pushnil(state);
}

} // namespace Lua::HookDetail

LuaScript::LuaScript() {
    lua_State* shared = mainScriptState;
    lua_checkstack(shared, 4);
    thread = lua_newthread(shared);
    // The registry keeps the thread alive until the destructor lets it go;
    // the shared state's stack stays as it was.
    threadReference = luaL_ref(shared, LUA_REGISTRYINDEX);
    lua_checkstack(thread, 100);

    // The environment: its own table, reading through to the shared globals.
    lua_newtable(thread);
    lua_newtable(thread);
    lua_pushvalue(thread, LUA_GLOBALSINDEX);
    lua_setfield(thread, -2, "__index");
    lua_setmetatable(thread, -2);
    lua_replace(thread, LUA_GLOBALSINDEX);

    // The thread-to-script map in the shared globals.
    lua_pushlightuserdata(shared, thread);
    lua_pushlightuserdata(shared, this);
    lua_rawset(shared, LUA_GLOBALSINDEX);
}

LuaScript::~LuaScript() {
    lua_State* shared = mainScriptState;
    if (shared == nullptr)
        return;
    lua_checkstack(shared, 2);
    lua_pushlightuserdata(shared, thread);
    lua_pushnil(shared);
    lua_rawset(shared, LUA_GLOBALSINDEX);
    luaL_unref(shared, LUA_REGISTRYINDEX, threadReference);
}

LuaScript* LuaScript::FromThread(lua_State* thread) {
    lua_State* shared = mainScriptState;
    if (shared == nullptr || thread == nullptr || !lua_checkstack(shared, 1))
        return nullptr;
    lua_pushlightuserdata(shared, thread);
    lua_rawget(shared, LUA_GLOBALSINDEX);
    auto* script = lua_type(shared, -1) == LUA_TLIGHTUSERDATA
                       ? static_cast<LuaScript*>(lua_touserdata(shared, -1))
                       : nullptr;
    lua_pop(shared, 1);
    return script;
}

bool LuaScript::IsRunnable() const {
    return lua_status(thread) == 0;
}

bool LuaScript::Compile(const char* enginePath, Origin origin) {
    using namespace Lua::EngineDetail;
    dumpBuffer.clear();
    const Core::String native = Core::ToNativePath(enginePath);
    if (LoadScriptFile(thread, native.c_str()) != 0) {
        if (origin == Origin::Local) {
            const char* message = lua_tostring(thread, -1);
            PAL::ShowMessageBox("Script Error", message != nullptr ? message : "", PAL::IconError,
                                PAL::ButtonsOK);
            PAL::Quit();
        }
        lua_pop(thread, 1);
        return false;
    }
    // The compiled function stays on the thread for the first run.
    lua_dump(thread, &WriteDump, &dumpBuffer);
    chunk.assign(dumpBuffer.begin(), dumpBuffer.end());
    dumpBuffer.clear();
    return true;
}

void LuaScript::RunTopLevel() {
    state = 1;
    const int status = lua_resume(thread, 0);
    // A finished top level leaves its results; a failed or yielded one
    // leaves the thread for good (IsRunnable), with its stack as it is.
    if (status == 0)
        lua_settop(thread, 0);
}

bool LuaScript::LoadFile(const char* enginePath, Origin origin) {
    if (enginePath == nullptr || !Compile(enginePath, origin))
        return false;
    path = enginePath;
    RunTopLevel();
    return true;
}

bool LuaScript::LoadFromDump(const LuaScript& source) {
    using namespace Lua::EngineDetail;
    if (source.chunk.empty())
        return false;
    ChunkReader reader{&source.chunk, false};
    if (lua_load(thread, &ReadChunk, &reader, "loaded_chunk") != 0) {
        lua_pop(thread, 1);
        return false;
    }
    if (&source != this)
        chunk = source.chunk;
    RunTopLevel();
    return true;
}

void LuaScript::SetSelf(Core::Object& object) {
    lua_checkstack(thread, 2);
    object.PushToScript(thread);
    lua_setfield(thread, LUA_GLOBALSINDEX, "self");
}

int LuaScript::BeginCall(const char* name, int argumentCount) {
    using namespace Lua::EngineDetail;
    if (name == nullptr || !IsRunnable() || callDepth >= MaxCallDepth ||
        !lua_checkstack(thread, argumentCount + 2))
        return -1;
    const int top = lua_gettop(thread);
    lua_pushcfunction(thread, &CallByName);
    lua_pushstring(thread, name);
    ++callDepth;
    return top;
}

bool LuaScript::FinishCall(int top, int argumentCount) {
    using namespace Lua::EngineDetail;
    const int status = lua_pcall(thread, argumentCount + 1, 0, 0);
    --callDepth;
    lua_settop(thread, top);
    return status == 0;
}

LuaScript* CreateScript() {
    if (mainScriptState == nullptr)
        return nullptr;
    auto* script = new (__FILE__, __LINE__) LuaScript();
    scriptList.push_back(script);
    return script;
}

LuaScript* FindLoadedScript(std::string_view path) {
    for (LuaScript* script : scriptList) {
        if (!script->GetPath().empty() && std::string_view(script->GetPath()) == path)
            return script;
    }
    return nullptr;
}

void DeleteScript(LuaScript* script) {
    auto found = std::find(scriptList.begin(), scriptList.end(), script);
    if (found == scriptList.end())
        return;
    scriptList.erase(found);
    delete script;
}

bool IsPlainScriptName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        if (c == '\\' || c == '/' || c == ':' || c == '\0')
            return false;
    }
    return true;
}

bool AttachScript(Core::Object& owner, LuaScript*& script, std::string_view folder,
                  std::string_view name, LuaScript::Origin origin) {
    if (origin == LuaScript::Origin::Network && !IsPlainScriptName(name))
        return false;
    if (script == nullptr)
        script = CreateScript();
    if (script == nullptr)
        return false;
    Core::String path(folder);
    path += "\\Resources\\Scripts\\";
    path += name;
    // "self" is in place before the chunk's top level runs, which may use it.
    script->SetSelf(owner);
    LuaScript* compiled = FindLoadedScript(path);
    return compiled != nullptr && compiled != script ? script->LoadFromDump(*compiled)
                                                     : script->LoadFile(path.c_str(), origin);
}

bool AttachScript(Core::Object& owner, LuaScript*& script, std::string_view name,
                  LuaScript::Origin origin) {
    return AttachScript(owner, script, PAL::GetExecutableDirectory(), name, origin);
}

int CopyScriptValues(lua_State* from, lua_State* to, int start, int resultCount) {
    const int count = lua_gettop(from);
    if (start != 0)
        return count <= 1 ? 0 : Lua::EngineDetail::CopyRange(from, to, start + 2, count);
    if (resultCount > 0 && resultCount < count)
        return Lua::EngineDetail::CopyRange(from, to, count - resultCount + 1, count);
    return Lua::EngineDetail::CopyRange(from, to, 1, std::min(resultCount, count));
}

int ObjectFunction(Core::Object& target, lua_State* state) {
    using namespace Lua::EngineDetail;
    LuaScript* script = target.GetScript();
    const int arguments = lua_gettop(state);
    if (script == nullptr || !script->IsLoaded() || arguments < 1 ||
        lua_type(state, 1) != LUA_TSTRING)
        return 0;
    const int resultCount = arguments >= 2 && lua_isnumber(state, 2) ? Lua::ToWrapped(state, 2) : 0;
    lua_State* thread = script->GetThread();
    const int base = script->BeginCall(lua_tostring(state, 1), 0);
    if (base < 0)
        return 0;
    const int copied = arguments <= 1 ? 0 : CopyRange(state, thread, 3, arguments);
    const int status = lua_pcall(thread, copied + 1, LUA_MULTRET, 0);
    --callDepth;
    if (status != 0) {
        lua_settop(thread, base);
        return 0;
    }
    // The results lie above base; the same rule as CopyScriptValues with
    // start 0, counted from there.
    const int results = lua_gettop(thread) - base;
    int first = base + 1;
    int last = base + std::min(std::max(resultCount, 0), results);
    if (resultCount > 0 && resultCount < results) {
        first = base + results - resultCount + 1;
        last = base + results;
    }
    const int returned = CopyRange(thread, state, first, last);
    if (thread == state) {
        // An object calling its own script: the originals sit below the copies.
        for (int i = 0; i < results; ++i)
            lua_remove(state, base + 1);
    } else {
        lua_settop(thread, base);
    }
    return returned;
}
