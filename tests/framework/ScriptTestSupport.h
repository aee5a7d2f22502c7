#pragma once

// Shared helpers of the script layer's tests: a started script engine, Lua
// snippets run on a real state, script files in a fresh folder, and a
// message-box hook that records instead of showing.

#include "core/Core_Path.h"
#include "framework/Lua_ScriptEngine.h"
#include "framework/Lua_ScriptStartup.h"
#include "pal/PAL_MessageBox.h"

#include <gtest/gtest.h>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ScriptTest {

// Runs code on state in a protected call; the error text, or "" on success.
// The chunk's results stay on the stack.
inline std::string RunLua(lua_State* state, const std::string& code) {
    if (luaL_loadstring(state, code.c_str()) != 0 || lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
        std::string error = lua_tostring(state, -1) != nullptr ? lua_tostring(state, -1) : "?";
        lua_pop(state, 1);
        return error.empty() ? "?" : error;
    }
    return "";
}

// Runs code that returns one number.
inline double Number(lua_State* state, const std::string& code) {
    const int top = lua_gettop(state);
    const std::string error = RunLua(state, "return " + code);
    EXPECT_EQ(error, "") << code;
    const double value = lua_gettop(state) > top ? lua_tonumber(state, top + 1) : -12345.0;
    lua_settop(state, top);
    return value;
}

// The number of results code returns.
inline int ResultCount(lua_State* state, const std::string& code) {
    const int top = lua_gettop(state);
    const std::string error = RunLua(state, "return " + code);
    EXPECT_EQ(error, "") << code;
    const int count = lua_gettop(state) - top;
    lua_settop(state, top);
    return count;
}

// Whether code returns true (a Lua boolean).
inline bool True(lua_State* state, const std::string& code) {
    const int top = lua_gettop(state);
    const std::string error = RunLua(state, "return " + code);
    EXPECT_EQ(error, "") << code;
    const bool value = lua_gettop(state) > top && lua_type(state, top + 1) == LUA_TBOOLEAN &&
                       lua_toboolean(state, top + 1);
    lua_settop(state, top);
    return value;
}

struct RecordedBox {
    std::string caption;
    std::string text;
    int count = 0;
};

inline RecordedBox& LastBox() {
    static RecordedBox box;
    return box;
}

inline int RecordingHook(const SDL_MessageBoxData* data, int* buttonId) {
    RecordedBox& box = LastBox();
    box.caption = data->title != nullptr ? data->title : "";
    box.text = data->message != nullptr ? data->message : "";
    ++box.count;
    *buttonId = -1;
    return 0;
}

// A started script engine, a recording message box and a folder for script
// files (engine path in Folder(), files under Folder() + "\Resources\Scripts\").
class ScriptEngineTest : public ::testing::Test {
protected:
    ScriptEngineTest() {
        previousHook = PAL::SetMessageBoxHook(&RecordingHook);
        LastBox() = RecordedBox{};
        root = std::filesystem::temp_directory_path() /
               ("orvane_script_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root / "Resources" / "Scripts");
    }
    ~ScriptEngineTest() override {
        PAL::SetMessageBoxHook(previousHook);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    lua_State* Main() const { return mainScriptState; }

    // The folder as an engine path (backslashes).
    std::string Folder() const { return std::string(Core::ToEnginePath(root.string())); }

    // Writes Resources/Scripts/<name>.
    void WriteScript(const std::string& name, const std::string& text) {
        std::ofstream(root / "Resources" / "Scripts" / name, std::ios::binary) << text;
    }
    void RemoveScript(const std::string& name) {
        std::filesystem::remove(root / "Resources" / "Scripts" / name);
    }
    std::string ScriptPath(const std::string& name) const {
        return Folder() + "\\Resources\\Scripts\\" + name;
    }

    ScriptEngineScope engine;
    PAL::MessageBoxHook previousHook = nullptr;
    std::filesystem::path root;
    static inline int counter = 0;
};

} // namespace ScriptTest
