#pragma once

// LuaScript: the script of one scripted object (a game object, a level, a
// particle emitter), and the process-wide script list.
//
// Every script is a thread of the one shared state, mainScriptState
// (created by StartScriptEngine, framework/Lua_ScriptStartup.h), with an
// environment of its own: what a script assigns lives in its environment,
// names it does not define are read from the shared globals. The owner
// stores itself in the environment as "self" and calls the script's
// functions by name as hooks ("Constructor", "OnStart", "Update", ...).
//
// A file is compiled once: a later script of the same file loads the first
// one's compiled chunk (FindLoadedScript, LoadFromDump) under the chunk name
// "loaded_chunk". Lua 5.1's dump cannot strip debug information, so the
// chunk keeps it; only chunk names and line numbers in error texts differ.
//
// The thread is anchored in the shared state's registry for the script's
// lifetime and released with it, so any number of scripts may come and go
// without the shared state's stack growing.
//
// Main thread only; script threads are coroutines of one state and never
// run in parallel.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

struct lua_State;

namespace Lua::HookDetail {
void PushNumber(lua_State* state, double value);
void PushBoolean(lua_State* state, bool value);
void PushString(lua_State* state, const char* text);
void PushString(lua_State* state, std::string_view text);
// The object through its PushToScript; nil for null.
void PushObject(lua_State* state, Core::Object* object);
} // namespace Lua::HookDetail

class LuaScript : public Core::Object {
public:
    // Where a script name came from. A name from the network is refused
    // unless it is a plain file name, and a network-named script that fails
    // to compile is only refused; a local one that fails ends the program.
    enum class Origin { Local, Network };

    // A new thread of mainScriptState with its own environment. The shared
    // state must exist (CreateScript checks).
    LuaScript();
    // Releases the thread's anchor and its entry in the thread-to-script map.
    ~LuaScript() override;
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // Compiles the file at path (an engine path), keeps the compiled chunk
    // and runs the chunk's top level once. A file that does not compile
    // leaves the script unloaded; from a local name it also shows the
    // "Script Error" box with the compiler's message and posts the quit
    // message. True when the file compiled.
    bool LoadFile(const char* path, Origin origin = Origin::Local);
    // Loads source's compiled chunk as "loaded_chunk", keeps a copy of it and
    // runs its top level once. The path stays empty. False when source has
    // no chunk.
    bool LoadFromDump(const LuaScript& source);
    bool IsLoaded() const { return state == 1; }

    // Stores object in the environment as "self" (through its PushToScript).
    void SetSelf(Core::Object& object);

    // Calls the script function name (looked up in the environment, then in
    // the shared globals) with args in a protected call, on a loaded script.
    // Numbers, booleans, strings (C strings, Core::String, string views)
    // and engine objects (pointers or references) are passed. A missing function or an error inside it is ignored; the
    // thread's stack is left as it was. True when the call ran without error.
    template <typename... Args>
    bool CallHook(const char* name, const Args&... args) {
        return IsLoaded() && CallFunction(name, args...);
    }
    // The same without the loaded check (a freshly cloned object's "OnClone").
    template <typename... Args>
    bool CallFunction(const char* name, const Args&... args);

    lua_State* GetThread() const { return thread; }
    // The file the chunk was compiled from; empty for a chunk from a dump.
    const Core::String& GetPath() const { return path; }
    const Core::Vector<std::uint8_t>& GetChunk() const { return chunk; }
    // Whether the thread can still run hooks: false once its top level
    // failed or stopped in a yield (such a thread is never resumed again).
    bool IsRunnable() const;

    // The script whose thread this is, or null.
    static LuaScript* FromThread(lua_State* thread);

    // Nested hook and "ObjectFunction" calls deeper than this are refused:
    // each level costs native stack, and scripts calling each other in a
    // ring would otherwise run the program out of it.
    static constexpr int MaxCallDepth = 100;

private:
    friend int ObjectFunction(Core::Object& target, lua_State* state);

    // Pushes the call trampoline and the name; the stack top before, or -1
    // when the call cannot run.
    int BeginCall(const char* name, int argumentCount);
    bool FinishCall(int top, int argumentCount);
    bool Compile(const char* path, Origin origin);
    void RunTopLevel();

    template <typename T>
    void PushArgument(const T& value);

    lua_State* thread = nullptr;
    int threadReference = 0;
    int state = 0;
    Core::Vector<std::uint8_t> chunk;
    Core::String path;
};

// The one shared state; null until StartScriptEngine.
extern lua_State* mainScriptState;
// Every script made by CreateScript, in creation order; the list owns them.
extern Core::Vector<LuaScript*> scriptList;

// A new script appended to scriptList; null while there is no shared state.
LuaScript* CreateScript();
// The first script of scriptList compiled from path, or null.
LuaScript* FindLoadedScript(std::string_view path);
// Deletes a script of scriptList and removes it from the list; anything else
// is left alone. Never from inside one of the script's own calls: objects
// leave the world and levels unload between hooks, at the start of an
// update.
void DeleteScript(LuaScript* script);

// A name that may come from the network: a plain file name, without
// separators, drive colons or "..".
bool IsPlainScriptName(std::string_view name);
// Gives owner its script: script is made when null, given owner as "self",
// then loaded from the file folder + "\Resources\Scripts\" + name (reusing
// a chunk already compiled from that file), so the chunk's top level already
// sees its owner. folder is an engine path without a trailing backslash (the
// executable's folder in the game).
// False when the name is refused or the file does not compile.
bool AttachScript(Core::Object& owner, LuaScript*& script, std::string_view folder,
                  std::string_view name, LuaScript::Origin origin);
// The same from the executable's folder, where the game's resources are.
bool AttachScript(Core::Object& owner, LuaScript*& script, std::string_view name,
                  LuaScript::Origin origin);

// Copies values from from's stack onto to's and returns how many it pushed.
// With start != 0 (call arguments): the values from start + 2 to the top,
// none when there is at most one value. With start = 0 and 0 < resultCount
// < the number of values: the last resultCount values. Otherwise the values
// 1 to resultCount. Nil, booleans, light userdata, numbers and strings are
// copied; a full userdata is the same object in to; a table whose
// "className" is "Point2D", "Vector2D" or "Color" is rebuilt through
// "CreatePoint", "CreateVector" or "CreateColor" (fields that are not
// numbers read as 0); any other table arrives as nil. Functions and threads
// are skipped and not counted. Nothing here raises an error in from.
int CopyScriptValues(lua_State* from, lua_State* to, int start, int resultCount);

// The "ObjectFunction" row of the game-object, level, game and emitter
// tables: (function name, result count (0 when absent), arguments...) calls
// the named function of target's own script with the arguments and returns
// the last resultCount of its results. An object without a loaded script,
// or a failed call, gives no result.
int ObjectFunction(Core::Object& target, lua_State* state);

template <typename T>
void LuaScript::PushArgument(const T& value) {
    using namespace Lua::HookDetail;
    if constexpr (std::is_same_v<T, bool>)
        PushBoolean(thread, value);
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        PushNumber(thread, static_cast<double>(value));
    else if constexpr (std::is_convertible_v<const T&, const char*>)
        PushString(thread, static_cast<const char*>(value));
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        PushString(thread, std::string_view(value));
    else if constexpr (std::is_pointer_v<T>)
        PushObject(thread, const_cast<Core::Object*>(static_cast<const Core::Object*>(value)));
    else
        PushObject(thread, const_cast<Core::Object*>(static_cast<const Core::Object*>(&value)));
}

template <typename... Args>
bool LuaScript::CallFunction(const char* name, const Args&... args) {
    constexpr int count = static_cast<int>(sizeof...(Args));
    const int top = BeginCall(name, count);
    if (top < 0)
        return false;
    (PushArgument(args), ...);
    return FinishCall(top, count);
}
