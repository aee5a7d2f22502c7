// Fuzzes the network value stream's reader (the "LoadNetworkData" side of
// script objects). Whatever the bytes, the reader must not overrun, hang,
// allocate on a count's or a length's word or push past the script stack;
// it pushes exactly the count it reports, or nothing with the stream marked
// failed. What it read writes back and reads again to the same count.

#include "FuzzSupport.h"

#include "core/Lua_BindingTable.h"
#include "framework/Lua_NetworkValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdint>
#include <cstdlib>

namespace FuzzScriptValueStream {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// One state for the whole run, with the value constructors the reader calls.
lua_State* SharedState() {
    static lua_State* state = [] {
        lua_State* made = luaL_newstate();
        luaL_openlibs(made);
        Lua::InstallValueConstructors(made);
        return made;
    }();
    return state;
}

// Runs protected: (stream). The reader may call the constructors.
int ReadWriteRead(lua_State* state) {
    auto* file = static_cast<Core::MemoryFile*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    const int count = ReadScriptValues(state, *file);
    Check(lua_gettop(state) == count);
    Check(count == 0 || !file->Failed());
    if (count == 0)
        return 0;
    Core::MemoryFile written;
    WriteScriptValues(state, written);
    lua_settop(state, 0);
    Core::MemoryFile again(written.GetBuffer().GetData(), written.GetBuffer().GetSize());
    Check(ReadScriptValues(state, again) == count);
    Check(!again.Failed() && again.GetRemaining() == 0);
    lua_settop(state, 0);
    return 0;
}

// Streams as the writer makes them from script values.
void WriteSeeds(Fuzz::Seeds& seeds) {
    struct Seed {
        const char* name;
        const char* values;
    };
    const Seed made[] = {
        {"plain", "return nil, true, false, 3.25, -0.0, 'text', ''"},
        {"values", "return CreatePoint(1, 2), CreateVector(-3, 4), CreateColor(0.5, 0.25, 1, 0)"},
        {"uncrossable", "return print, io.stdout, {className = 'Other'}, 7"},
        {"string-with-zero", "return 'a\\0b', 'second'"},
    };
    lua_State* state = SharedState();
    for (const Seed& seed : made) {
        lua_settop(state, 0);
        Check(luaL_dostring(state, seed.values) == 0);
        Core::MemoryFile file;
        WriteScriptValues(state, file);
        seeds.Add(seed.name, file);
    }
    lua_settop(state, 0);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace FuzzScriptValueStream

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    using namespace FuzzScriptValueStream;
    lua_State* state = SharedState();
    Core::MemoryFile file(data, static_cast<std::uint32_t>(size));
    lua_pushcfunction(state, &ReadWriteRead);
    lua_pushlightuserdata(state, &file);
    // The constructors cannot fail here, so any error is a reader's fault.
    Check(lua_pcall(state, 1, 0, 0) == 0);
    lua_settop(state, 0);
    return 0;
}
