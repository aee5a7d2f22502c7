// The cost of the script binding: a bound method called from Lua (the
// method found through the class's metatable, the object checked against it
// and taken off the arguments) against a bare lua_CFunction doing the same
// work on the same userdata. Each benchmark runs a Lua loop of Calls calls
// and reports the time per call, loop included (the same loop for both).
//
// Goal: the binding adds at most half of the bare call's time.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "framework/Lua_ScriptStartup.h"
#include "framework/Lua_ScriptEngine.h"
#include "support/FakeDeviceSource.h"
#include "input/Input_KeyboardImp.h"
#include "math/Lua_MathValues.h"
#include "math/Math_LineSegment2D.h"

#include <benchmark/benchmark.h>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Calls = 1000;

// The same work as the bound "SetPointA", without the dispatch: the segment
// is taken from the userdata unchecked.
int BareSetPointA(lua_State* state) {
    auto* segment = static_cast<Math::LineSegment2D*>(*static_cast<void**>(lua_touserdata(state, 1)));
    segment->pointA = LuaToPoint2D(state, 2);
    return 0;
}

// The same work as the bound "IsPressed".
int BareIsPressed(lua_State* state) {
    auto* keyboard = static_cast<Input::KeyboardImp*>(
        static_cast<Core::Object*>(*static_cast<void**>(lua_touserdata(state, 1))));
    lua_pushboolean(state, keyboard->IsPressed(static_cast<int>(luaL_checkinteger(state, 2))));
    return 1;
}

// The same with the standard library's argument check, the usual safe idiom
// of a hand-written binding.
int BareIsPressedChecked(lua_State* state) {
    auto* keyboard = static_cast<Input::KeyboardImp*>(
        static_cast<Core::Object*>(*static_cast<void**>(luaL_checkudata(state, 1, "KeyboardImp"))));
    lua_pushboolean(state, keyboard->IsPressed(static_cast<int>(luaL_checkinteger(state, 2))));
    return 1;
}

// The same reading its code as the bound row does (one library call when
// the code is not 0): the bound row's own cost against a bare function
// written as carefully.
int BareIsPressedOneRead(lua_State* state) {
    auto* keyboard = static_cast<Input::KeyboardImp*>(
        static_cast<Core::Object*>(*static_cast<void**>(lua_touserdata(state, 1))));
    lua_Integer code = 0;
    if (!Lua::ToOptionalInteger(state, 2, code))
        return 0;
    lua_pushboolean(state, keyboard->IsPressed(static_cast<int>(code)));
    return 1;
}

// The shared state with a segment, a keyboard, a point and the loops.
class Scene {
public:
    Scene()
        : keyboard(source, Input::KeyboardImp::Local),
          secondKeyboard(source, Input::KeyboardImp::Local) {
        if (!engine.Started())
            std::abort();
        lua_State* state = mainScriptState;
        segment.PushToScript(state);
        lua_setglobal(state, "segment");
        keyboard.PushToScript(state);
        lua_setglobal(state, "keyboard");
        secondSegment.PushToScript(state);
        lua_setglobal(state, "secondSegment");
        secondKeyboard.PushToScript(state);
        lua_setglobal(state, "secondKeyboard");
        lua_register(state, "BareSetPointA", &BareSetPointA);
        lua_register(state, "BareIsPressed", &BareIsPressed);
        lua_register(state, "BareIsPressedChecked", &BareIsPressedChecked);
        lua_register(state, "BareIsPressedOneRead", &BareIsPressedOneRead);
        Define("BoundSet", "local s, p = segment, CreatePoint(1, 2) "
                           "for i = 1, n do s:SetPointA(p) end");
        Define("BareSet", "local s, p, f = segment, CreatePoint(1, 2), BareSetPointA "
                          "for i = 1, n do f(s, p) end");
        Define("BoundQuery", "local k = keyboard for i = 1, n do k:IsPressed(53) end");
        Define("BareQuery", "local k, f = keyboard, BareIsPressed for i = 1, n do f(k, 53) end");
        Define("BoundQueryLocal",
               "local k = keyboard local f = k.IsPressed for i = 1, n do f(k, 53) end");
        Define("BareQueryChecked",
               "local k, f = keyboard, BareIsPressedChecked for i = 1, n do f(k, 53) end");
        Define("BareQueryOneRead",
               "local k, f = keyboard, BareIsPressedOneRead for i = 1, n do f(k, 53) end");
        Define("BareQueryGlobal", "local k = keyboard for i = 1, n do BareIsPressed(k, 53) end");
        // Scripts walking over many objects: each call on another object.
        Define("BoundSetTwoObjects",
               "local s, t, p = segment, secondSegment, CreatePoint(1, 2) "
               "for i = 1, n, 2 do s:SetPointA(p) t:SetPointA(p) end");
        Define("BoundQueryTwoObjects", "local k, l = keyboard, secondKeyboard "
                                       "for i = 1, n, 2 do k:IsPressed(53) l:IsPressed(53) end");
        Define("EmptyLoop", "for i = 1, n do end");
    }

    void Run(const char* loop) {
        lua_State* state = mainScriptState;
        lua_getglobal(state, loop);
        lua_pushinteger(state, Calls);
        if (lua_pcall(state, 1, 0, 0) != 0) {
            std::fprintf(stderr, "%s\n", lua_tostring(state, -1));
            std::abort();
        }
    }

private:
    void Define(const char* name, const char* body) {
        lua_State* state = mainScriptState;
        const std::string code = std::string("function ") + name + "(n) " + body + " end";
        if (luaL_dostring(state, code.c_str()) != 0) {
            std::fprintf(stderr, "%s\n", lua_tostring(state, -1));
            std::abort();
        }
    }

    ScriptEngineScope engine;
    Math::LineSegment2D segment;
    Math::LineSegment2D secondSegment;
    OrvaneTest::FakeDeviceSource source;
    Input::KeyboardImp keyboard;
    Input::KeyboardImp secondKeyboard;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void RunLoop(benchmark::State& state, const char* loop) {
    Scene& scene = TheScene();
    for (auto _ : state)
        scene.Run(loop);
    state.SetItemsProcessed(state.iterations() * Calls);
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * Calls,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PointSet_Bound(benchmark::State& state) { RunLoop(state, "BoundSet"); }
void BM_PointSet_Bare(benchmark::State& state) { RunLoop(state, "BareSet"); }
void BM_KeyQuery_Bound(benchmark::State& state) { RunLoop(state, "BoundQuery"); }
void BM_KeyQuery_Bare(benchmark::State& state) { RunLoop(state, "BareQuery"); }
void BM_KeyQuery_BoundFetchedOnce(benchmark::State& state) { RunLoop(state, "BoundQueryLocal"); }
void BM_KeyQuery_BareChecked(benchmark::State& state) { RunLoop(state, "BareQueryChecked"); }
void BM_KeyQuery_BareOneRead(benchmark::State& state) { RunLoop(state, "BareQueryOneRead"); }
void BM_KeyQuery_BareGlobal(benchmark::State& state) { RunLoop(state, "BareQueryGlobal"); }
void BM_PointSet_BoundTwoObjects(benchmark::State& state) { RunLoop(state, "BoundSetTwoObjects"); }
void BM_KeyQuery_BoundTwoObjects(benchmark::State& state) {
    RunLoop(state, "BoundQueryTwoObjects");
}
void BM_EmptyLoop(benchmark::State& state) { RunLoop(state, "EmptyLoop"); }

BENCHMARK(BM_PointSet_Bound);
BENCHMARK(BM_PointSet_Bare);
BENCHMARK(BM_KeyQuery_Bound);
BENCHMARK(BM_KeyQuery_Bare);
BENCHMARK(BM_KeyQuery_BoundFetchedOnce);
BENCHMARK(BM_KeyQuery_BareChecked);
BENCHMARK(BM_KeyQuery_BareOneRead);
BENCHMARK(BM_KeyQuery_BareGlobal);
BENCHMARK(BM_PointSet_BoundTwoObjects);
BENCHMARK(BM_KeyQuery_BoundTwoObjects);
BENCHMARK(BM_EmptyLoop);

} // namespace
