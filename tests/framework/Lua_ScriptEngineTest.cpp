/*
 * Exercises scripts that belong to objects: each runs on its own Lua thread with its own globals,
 * on top of one shared state. Most tests write a file into the scripts folder, attach it to a
 * Scripted object, call hooks on it and read the script's globals back as numbers. ScriptErrorTest
 * adds the SDL event queue, so that a requested quit can be seen, and the ScriptEngineStartup
 * tests start and stop the engine themselves through a scope object.
 */
#include "framework/ScriptTestSupport.h"

#include "core/Lua_BindingTable.h"
#include "pal/PAL_Platform.h"

#include <SDL.h>

namespace {

using ScriptTest::Number;
using ScriptTest::RunLua;

// A scripted engine object: it owns its script, as game objects will.
class Scripted : public Core::Object {
public:
    LuaScript* GetScript() override { return script; }
    // The class name must be the one the binding table is installed under, or the pushed object
    // would not find its methods.
    int PushToScript(lua_State* state) override {
        return Core::Object::PushToScript(state, "Scripted");
    }

    // Null until AttachScript fills it. It can be set although the attach failed: after a compile
    // error it points to a script that is not loaded.
    LuaScript* script = nullptr;
    static const BindingTable scriptBindings;
};

constexpr ScriptMethod scriptedMethods[] = {
    Lua::Method<&ObjectFunction>("ObjectFunction"),
    Lua::EndOfMethods,
};
// The method list is constexpr and therefore ready before this object is built during static
// initialisation.
const BindingTable Scripted::scriptBindings{"Scripted", scriptedMethods};

class LuaScriptTest : public ScriptTest::ScriptEngineTest {
protected:
    // The base constructor has already run, so the shared state exists, and the class is known to
    // Lua before a test attaches its first script.
    LuaScriptTest() { Lua::InstallBindingTable(Main(), Scripted::scriptBindings); }

    // Attaches the script file name to object (a local name).
    bool Attach(Scripted& object, const std::string& name) {
        return AttachScript(object, object.script, Folder(), name, LuaScript::Origin::Local);
    }

    // A global of a script's environment, as a number (-1 when not a number).
    static double Global(LuaScript* script, const char* name) {
        lua_State* thread = script->GetThread();
        // LUA_GLOBALSINDEX means the globals of the thread it is used on, so the same name can
        // give different values for two scripts. The value is popped again, which lets tests
        // compare stack heights around these calls.
        lua_getfield(thread, LUA_GLOBALSINDEX, name);
        const double value = lua_isnumber(thread, -1) ? lua_tonumber(thread, -1) : -1;
        lua_pop(thread, 1);
        return value;
    }
};

TEST_F(LuaScriptTest, EachScriptHasItsOwnGlobalsAndSeesTheSharedOnes) {
    ASSERT_EQ(RunLua(Main(), "shared = 7"), "");
    WriteScript("a.lua", "mine = 1 function Read() seen = shared end");
    // Were a's globals visible here, "other" would become 1. Otherwise "mine" is nil, the
    // assignment leaves "other" unset and Global reports -1.
    WriteScript("b.lua", "function Read() seen = shared; other = mine end");
    Scripted a, b;
    ASSERT_TRUE(Attach(a, "a.lua"));
    ASSERT_TRUE(Attach(b, "b.lua"));
    // The files only define things as they load. The reading waits for the hooks, when both
    // scripts exist, so a leak in the order a to b would show.
    EXPECT_TRUE(a.script->CallHook("Read"));
    EXPECT_TRUE(b.script->CallHook("Read"));
    EXPECT_EQ(Global(a.script, "seen"), 7);
    EXPECT_EQ(Global(b.script, "seen"), 7);
    EXPECT_EQ(Global(b.script, "other"), -1) << "a's global leaked into b";
    EXPECT_EQ(Global(a.script, "mine"), 1);
    lua_getglobal(Main(), "mine");
    EXPECT_TRUE(lua_isnil(Main(), -1)) << "a's global leaked into the shared globals";
    lua_pop(Main(), 1);
}

TEST_F(LuaScriptTest, SelfIsTheOwner) {
    // The answer is stored as 1 or 0 because Global reads numbers and would turn a boolean into
    // -1.
    WriteScript("self.lua", "function Check() ok = getmetatable(self) ~= nil and 1 or 0 end");
    Scripted object;
    ASSERT_TRUE(Attach(object, "self.lua"));
    object.script->CallHook("Check");
    EXPECT_EQ(Global(object.script, "ok"), 1);
    lua_getfield(object.script->GetThread(), LUA_GLOBALSINDEX, "self");
    // The userdata holds the object's address as a Core::Object pointer, so the expected address
    // is converted to that base before the comparison.
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(object.script->GetThread(), -1)),
              static_cast<Core::Object*>(&object));
    lua_pop(object.script->GetThread(), 1);
}

// The owner is in place before the chunk runs: a top level that reads
// "self" finds it, from a compiled file and from a reused chunk alike.
TEST_F(LuaScriptTest, TheTopLevelAlreadySeesTheOwnerAsSelf) {
    WriteScript("early.lua", "early = self");
    Scripted first, second;
    // The first pass compiles the file and the second runs the chunk already compiled, so both
    // ways of loading are checked with their own owner.
    for (Scripted* object : {&first, &second}) {
        ASSERT_TRUE(Attach(*object, "early.lua"));
        lua_State* thread = object->script->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, "early");
        ASSERT_TRUE(lua_isuserdata(thread, -1));
        EXPECT_EQ(*static_cast<void**>(lua_touserdata(thread, -1)),
                  static_cast<Core::Object*>(object));
        lua_pop(thread, 1);
    }
    EXPECT_TRUE(second.script->GetPath().empty()) << "the second reuses the first's chunk";
}

TEST_F(LuaScriptTest, SecondLoadOfAFileReusesTheFirstChunk) {
    // The counter tells separate environments from a shared one: with shared globals the second
    // and third scripts would read 2 and 3 instead of 1.
    WriteScript("twice.lua", "count = (count or 0) + 1 value = 42");
    Scripted first, second, third;
    ASSERT_TRUE(Attach(first, "twice.lua"));
    // The file is gone: only the compiled chunk can serve the next two.
    RemoveScript("twice.lua");
    ASSERT_TRUE(Attach(second, "twice.lua"));
    ASSERT_TRUE(Attach(third, "twice.lua"));

    // Just the script that compiled the file carries its path. An empty path marks one that
    // borrowed the chunk, and a lookup by path therefore leads to the first script.
    EXPECT_EQ(std::string(first.script->GetPath()), ScriptPath("twice.lua"));
    EXPECT_TRUE(second.script->GetPath().empty());
    EXPECT_EQ(second.script->GetChunk(), first.script->GetChunk());
    EXPECT_EQ(FindLoadedScript(ScriptPath("twice.lua")), first.script);
    for (Scripted* object : {&first, &second, &third}) {
        EXPECT_TRUE(object->script->IsLoaded());
        EXPECT_EQ(Global(object->script, "value"), 42);
        EXPECT_EQ(Global(object->script, "count"), 1) << "environments are separate";
    }
}

TEST_F(LuaScriptTest, HooksAreCalledByNameWithTheirArguments) {
    WriteScript("hooks.lua", R"(
        function Update(dt, flag, text, object)
            got = dt + (flag and 10 or 0) + #text
            same = (object ~= nil) and 1 or 0
        end
        function Broken() error("inside the hook") end
        notAFunction = 5
    )");
    Scripted object;
    ASSERT_TRUE(Attach(object, "hooks.lua"));
    lua_State* thread = object.script->GetThread();
    const int top = lua_gettop(thread);

    // The hook adds 0.5 for dt, 10 for the true flag and 3 for the length of "abc", which makes
    // 13.5.
    EXPECT_TRUE(object.script->CallHook("Update", 0.5f, true, "abc", &object));
    EXPECT_EQ(Global(object.script, "got"), 13.5);
    // This time 2 + 0 + 3 gives 5. The string has a zero byte inside and an explicit length, so a
    // length of 1 would mean it was cut. The object goes in by reference here and by pointer
    // above; both forms are accepted.
    EXPECT_TRUE(object.script->CallHook("Update", 2, false, Core::String("a\0b", 3), object));
    EXPECT_EQ(Global(object.script, "got"), 5);
    EXPECT_EQ(Global(object.script, "same"), 1);
    // Missing functions, non-functions and errors are ignored, and the
    // stack stays as it was.
    EXPECT_FALSE(object.script->CallHook("NoSuchHook", 1));
    EXPECT_FALSE(object.script->CallHook("notAFunction"));
    EXPECT_FALSE(object.script->CallHook("Broken"));
    EXPECT_EQ(lua_gettop(thread), top);
}

TEST_F(LuaScriptTest, HooksReachTheSharedGlobals) {
    // A function keeps the globals it was defined with, so the counter is raised in the shared
    // globals even though a script's thread makes the call. That is why the result is read from
    // Main().
    ASSERT_EQ(RunLua(Main(), "function SharedHook() sharedCalls = (sharedCalls or 0) + 1 end"), "");
    WriteScript("empty.lua", "");
    Scripted object;
    ASSERT_TRUE(Attach(object, "empty.lua"));
    EXPECT_TRUE(object.script->CallHook("SharedHook"));
    EXPECT_EQ(Number(Main(), "sharedCalls"), 1);
}

TEST_F(LuaScriptTest, AnUnloadedScriptRunsNoHook) {
    LuaScript* script = CreateScript();
    ASSERT_NE(script, nullptr);
    // A shared Update is there to be found by name, so the lookup alone would not keep this hook
    // from running.
    ASSERT_EQ(RunLua(Main(), "function Update() error('must not run') end"), "");
    EXPECT_FALSE(script->CallHook("Update"));
    EXPECT_FALSE(script->IsLoaded());
}

// A top level that fails or yields leaves a thread that cannot run again;
// its hooks are refused instead of running on it.
TEST_F(LuaScriptTest, AFailedOrYieldedTopLevelRunsNoHook) {
    // Update is defined before the top level stops, so the function exists in both cases and the
    // refusal comes from the state of the thread.
    WriteScript("fails.lua", "function Update() ran = 1 end error('top level')");
    WriteScript("yields.lua", "function Update() ran = 1 end coroutine.yield()");
    for (const char* name : {"fails.lua", "yields.lua"}) {
        Scripted object;
        // Attaching succeeds because the file compiled. IsLoaded speaks of the chunk, IsRunnable
        // of the thread that ran it, and the two differ here.
        ASSERT_TRUE(Attach(object, name)) << name;
        EXPECT_TRUE(object.script->IsLoaded());
        EXPECT_FALSE(object.script->IsRunnable()) << name;
        EXPECT_FALSE(object.script->CallHook("Update")) << name;
        // A failure while running raises no message box, unlike a local file that does not
        // compile.
        EXPECT_EQ(ScriptTest::LastBox().count, 0);
    }
}

TEST_F(LuaScriptTest, ObjectFunctionCallsTheTargetsScriptAndReturnsTheLastResults) {
    WriteScript("target.lua", R"(
        function Three(a, b) return a, b, a + b end
        function Point(p) return CreatePoint(p.X * 2, p.Y * 2) end
    )");
    WriteScript("caller.lua", "");
    Scripted target, caller;
    ASSERT_TRUE(Attach(target, "target.lua"));
    ASSERT_TRUE(Attach(caller, "caller.lua"));
    lua_State* thread = caller.script->GetThread();
    // The object is pushed on the caller's thread and stored in the caller's own globals, so only
    // that script can name it "target".
    target.PushToScript(thread);
    lua_setfield(thread, LUA_GLOBALSINDEX, "target");

    // The number after the function name is how many results to keep, counted from the end.
    // Three(1, 2) returns 1, 2, 3, and the last two are 2 and 3.
    ASSERT_EQ(RunLua(thread, "return target:ObjectFunction('Three', 2, 1, 2)"), "");
    ASSERT_EQ(lua_gettop(thread), 2);
    EXPECT_EQ(lua_tonumber(thread, 1), 2);
    EXPECT_EQ(lua_tonumber(thread, 2), 3);
    lua_settop(thread, 0);

    // No count: no results. A point crosses as a fresh point table.
    EXPECT_EQ(ScriptTest::ResultCount(thread, "target:ObjectFunction('Three')"), 0);
    // The point (1, 2) travels to the target, is doubled there and returns as (2, 4), so tables
    // cross in both directions.
    ASSERT_EQ(RunLua(thread, "local p = target:ObjectFunction('Point', 1, CreatePoint(1, 2)) "
                          "return p.className, p.X, p.Y"),
              "");
    EXPECT_STREQ(lua_tostring(thread, 1), "Point2D");
    EXPECT_EQ(lua_tonumber(thread, 2), 2);
    EXPECT_EQ(lua_tonumber(thread, 3), 4);
    lua_settop(thread, 0);

    EXPECT_EQ(ScriptTest::ResultCount(thread, "target:ObjectFunction('Missing', 2)"), 0);
    // Neither arguments nor results may stay behind on the target's stack, or repeated calls would
    // make it grow.
    EXPECT_EQ(lua_gettop(target.script->GetThread()), 0);
}

TEST_F(LuaScriptTest, ObjectFunctionOnTheCallersOwnScript) {
    WriteScript("own.lua", R"(
        function Pair() return 'a', 'b', 'c' end
        function Ask() return self:ObjectFunction('Pair', 2) end
    )");
    Scripted object;
    ASSERT_TRUE(Attach(object, "own.lua"));
    lua_State* thread = object.script->GetThread();
    // Caller and target are the same thread, so the inner call's values lie on the stack of the
    // call still in progress. Pair returns a, b, c; two are kept, and z must be nil rather than a
    // leftover.
    ASSERT_EQ(RunLua(thread, "local x, y, z = Ask() return x, y, z"), "");
    EXPECT_STREQ(lua_tostring(thread, 1), "b");
    EXPECT_STREQ(lua_tostring(thread, 2), "c");
    EXPECT_TRUE(lua_isnil(thread, 3));
    lua_settop(thread, 0);
}

TEST_F(LuaScriptTest, ObjectFunctionWithoutAScriptGivesNothing) {
    Scripted bare;
    bare.PushToScript(Main());
    lua_setglobal(Main(), "bare");
    // Three results are asked for and none arrive; the gap is not filled up with nils.
    EXPECT_EQ(ScriptTest::ResultCount(Main(), "bare:ObjectFunction('Anything', 3)"), 0);
}

// Scripts calling each other in a ring stop at the depth limit instead of
// exhausting the native stack.
TEST_F(LuaScriptTest, ObjectFunctionRingsStopAtTheDepthLimit) {
    // The depth is stored before the next call goes out, so each script remembers the deepest
    // level it reached. The number rises by one with each hop between a and b.
    WriteScript("ring.lua", "function Ping(n) depth = n return other:ObjectFunction('Ping', 1, n + 1) end");
    Scripted a, b;
    ASSERT_TRUE(Attach(a, "ring.lua"));
    ASSERT_TRUE(Attach(b, "ring.lua"));
    // Both objects run the same file, yet each needs its own "other" pointing at its partner.
    // Separate globals make that possible.
    b.PushToScript(a.script->GetThread());
    lua_setfield(a.script->GetThread(), LUA_GLOBALSINDEX, "other");
    a.PushToScript(b.script->GetThread());
    lua_setfield(b.script->GetThread(), LUA_GLOBALSINDEX, "other");
    EXPECT_TRUE(a.script->CallHook("Ping", 1));
    // The hook starts at n = 1, hence the + 1 on the limit. The larger of the two depths counts,
    // since the scripts take turns; the lower bound below shows that the calls really nested.
    EXPECT_LE(std::max(Global(a.script, "depth"), Global(b.script, "depth")),
              LuaScript::MaxCallDepth + 1);
    EXPECT_GT(std::max(Global(a.script, "depth"), Global(b.script, "depth")), 10);
}

TEST_F(LuaScriptTest, CopyScriptValuesCopiesPlainValuesAndSkipsFunctions) {
    lua_State* from = lua_newthread(Main());
    lua_State* to = lua_newthread(Main());
    lua_pushnil(from);
    lua_pushboolean(from, 1);
    lua_pushnumber(from, 3);
    lua_pushcfunction(from, [](lua_State*) { return 0; });
    lua_pushstring(from, "a");
    // Five values are asked for and four arrive. The function leaves no nil in its place, so "a"
    // moves from slot 5 to slot 4, unlike in the network format, where a function keeps its place.
    EXPECT_EQ(CopyScriptValues(from, to, 0, 5), 4);
    ASSERT_EQ(lua_gettop(to), 4);
    EXPECT_TRUE(lua_isnil(to, 1));
    EXPECT_TRUE(lua_toboolean(to, 2));
    EXPECT_EQ(lua_tonumber(to, 3), 3);
    EXPECT_STREQ(lua_tostring(to, 4), "a");
    lua_pop(Main(), 2);
}

// With start 0 the copy takes the last resultCount values, at most all there are. With a larger
// start it runs from slot start + 2 to the top: start 1 with four values gives slots 3 and 4.
TEST_F(LuaScriptTest, CopyScriptValuesRanges) {
    struct Case {
        int start;
        int resultCount;
        int values; // 1..values pushed as numbers
        std::vector<double> expected;
    };
    const Case cases[] = {
        {.start = 0, .resultCount = 2, .values = 3, .expected = {2, 3}},    // the last two
        {.start = 0, .resultCount = 3, .values = 3, .expected = {1, 2, 3}}, // all of them
        {.start = 0, .resultCount = 5, .values = 3, .expected = {1, 2, 3}}, // no more than there are
        {.start = 0, .resultCount = 0, .values = 3, .expected = {}},
        {.start = 1, .resultCount = 0, .values = 4, .expected = {3, 4}},    // from start + 2
        {.start = 1, .resultCount = 0, .values = 1, .expected = {}},        // n <= 1
        {.start = 2, .resultCount = 0, .values = 5, .expected = {4, 5}},
    };
    for (const Case& c : cases) {
        lua_State* from = lua_newthread(Main());
        lua_State* to = lua_newthread(Main());
        // Each value equals its slot number, so the expected lists can be read as lists of slots.
        for (int i = 1; i <= c.values; ++i)
            lua_pushnumber(from, i);
        EXPECT_EQ(CopyScriptValues(from, to, c.start, c.resultCount),
                  static_cast<int>(c.expected.size()));
        std::vector<double> got;
        for (int i = 1; i <= lua_gettop(to); ++i)
            got.push_back(lua_tonumber(to, i));
        EXPECT_EQ(got, c.expected) << "start " << c.start << " count " << c.resultCount;
        lua_pop(Main(), 2);
    }
}

TEST_F(LuaScriptTest, CopyScriptValuesRebuildsValueTablesAndKeepsObjects) {
    lua_State* from = lua_newthread(Main());
    lua_State* to = lua_newthread(Main());
    lua_settop(from, 0);
    // RunLua leaves five values on the thread, and the object pushed afterwards becomes the sixth.
    ASSERT_EQ(RunLua(from, "return CreatePoint(1, 2), CreateColor(0.5, 0.25, 1, 0), "
                        "{className = 'Vector2D', X = 'x', Y = 3}, {className = 'Other'}, {}"),
              "");
    Scripted object;
    object.PushToScript(from);
    EXPECT_EQ(CopyScriptValues(from, to, 0, 6), 6);
    // A copy is moved to the main state, where it can be named and checked in Lua. The original
    // stays in place, so the slot numbers used further down still hold.
    lua_pushvalue(to, 1);
    lua_xmove(to, Main(), 1);
    lua_setglobal(Main(), "p");
    lua_pushvalue(to, 2);
    lua_xmove(to, Main(), 1);
    lua_setglobal(Main(), "c");
    lua_pushvalue(to, 3);
    lua_xmove(to, Main(), 1);
    lua_setglobal(Main(), "v");
    EXPECT_TRUE(ScriptTest::True(Main(), "p.className == 'Point2D' and p.X == 1 and p.Y == 2"));
    EXPECT_TRUE(ScriptTest::True(Main(), "c.className == 'Color' and c.R == 0.5 and c.A == 0"));
    // A field that is not a number reads as 0 rather than raising an error
    // on a thread that is not running.
    EXPECT_TRUE(ScriptTest::True(Main(), "v.className == 'Vector2D' and v.X == 0 and v.Y == 3"));
    EXPECT_FALSE(lua_rawequal(from, 1, -1)) << "the point must be a fresh table";
    // A table of an unknown class and one with no class at all arrive as nil but keep their slots,
    // which is why six values were counted and the object is still at 6.
    EXPECT_TRUE(lua_isnil(to, 4));
    EXPECT_TRUE(lua_isnil(to, 5));
    EXPECT_EQ(*static_cast<void**>(lua_touserdata(to, 6)), static_cast<Core::Object*>(&object));
    lua_pop(Main(), 2);
}

TEST_F(LuaScriptTest, TenThousandScriptsLeaveTheSharedStackFlat) {
    const int top = lua_gettop(Main());
    for (int i = 0; i < 10000; ++i) {
        LuaScript* script = CreateScript();
        ASSERT_NE(script, nullptr);
        // The pointer is kept from before the deletion so that the same key can be looked up
        // twice: it leads to the script first and to null afterwards.
        lua_State* thread = script->GetThread();
        EXPECT_EQ(LuaScript::FromThread(thread), script);
        DeleteScript(script);
        EXPECT_EQ(LuaScript::FromThread(thread), nullptr);
    }
    // Creating a script must not leave its thread on the shared stack, where 10000 of them would
    // pile up.
    EXPECT_EQ(lua_gettop(Main()), top);
    EXPECT_TRUE(scriptList.empty());
    // The threads were released: a full collection takes the memory back.
    lua_gc(Main(), LUA_GCCOLLECT, 0);
    // One megabyte over 10000 scripts is about 105 bytes each, less than a Lua thread with its
    // stack needs, so threads that were still held would break this bound.
    EXPECT_LT(lua_gc(Main(), LUA_GCCOUNT, 0), 1024) << "kilobytes still in use";
}

TEST_F(LuaScriptTest, DeleteScriptIgnoresScriptsNotInTheList) {
    LuaScript* script = CreateScript();
    DeleteScript(nullptr);
    EXPECT_EQ(scriptList.size(), 1u);
    DeleteScript(script);
    DeleteScript(script); // already gone: nothing happens
    EXPECT_TRUE(scriptList.empty());
}

// Drains the quit message, when one is queued.
bool TakeQuit() {
    // Pumping moves waiting system events into the queue. The loop then removes events of all
    // types, so a second call reports only a quit that was queued in between.
    SDL_PumpEvents();
    SDL_Event event;
    bool quit = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        quit = quit || event.type == SDL_QUIT;
    return quit;
}

class ScriptErrorTest : public LuaScriptTest {
protected:
    // The queue is drained at once, so a quit left by an earlier test is not taken for one from
    // this test.
    ScriptErrorTest() : events(PAL::Platform::Start(SDL_INIT_EVENTS)) { TakeQuit(); }
    ~ScriptErrorTest() override {
        if (events)
            PAL::Platform::Stop(SDL_INIT_EVENTS);
    }
    // Whether the event subsystem started. The destructor stops it only in that case, which keeps
    // starts and stops paired.
    bool events;
};

TEST_F(ScriptErrorTest, ALocalScriptThatDoesNotCompileShowsScriptErrorAndQuits) {
    ASSERT_TRUE(events);
    WriteScript("broken.lua", "function (");
    Scripted object;
    EXPECT_FALSE(Attach(object, "broken.lua"));
    EXPECT_EQ(ScriptTest::LastBox().count, 1);
    EXPECT_EQ(ScriptTest::LastBox().caption, "Script Error");
    // The box text has to name the file, so the person reading it knows which script to mend.
    EXPECT_NE(ScriptTest::LastBox().text.find("broken.lua"), std::string::npos)
        << ScriptTest::LastBox().text;
    EXPECT_TRUE(TakeQuit());
    ASSERT_NE(object.script, nullptr);
    EXPECT_FALSE(object.script->IsLoaded());
    // A failed file is never offered as a compiled chunk.
    EXPECT_EQ(FindLoadedScript(ScriptPath("broken.lua")), nullptr);
}

TEST_F(ScriptErrorTest, AMissingLocalScriptShowsScriptErrorAndQuits) {
    ASSERT_TRUE(events);
    Scripted object;
    EXPECT_FALSE(Attach(object, "missing.lua"));
    EXPECT_EQ(ScriptTest::LastBox().caption, "Script Error");
    EXPECT_TRUE(TakeQuit());
}

// The same two failures as in the tests before, a file that does not compile and one that is
// missing. The origin alone turns a message box and a quit into a plain false.
TEST_F(ScriptErrorTest, ANetworkNamedScriptThatFailsIsOnlyRefused) {
    ASSERT_TRUE(events);
    WriteScript("broken.lua", "function (");
    Scripted object;
    EXPECT_FALSE(
        AttachScript(object, object.script, Folder(), "broken.lua", LuaScript::Origin::Network));
    EXPECT_FALSE(
        AttachScript(object, object.script, Folder(), "missing.lua", LuaScript::Origin::Network));
    EXPECT_EQ(ScriptTest::LastBox().count, 0);
    EXPECT_FALSE(TakeQuit());
}

TEST_F(ScriptErrorTest, NetworkNamesMustBePlainFileNames) {
    // A script outside the scripts folder that a path could reach.
    WriteScript("ok.lua", "value = 1");
    // This file exists one level above the scripts folder, so a refusal of the two names that lead
    // to it comes from the name and not from a missing file.
    std::ofstream(root / "Resources" / "outside.lua") << "value = 2";
    struct Case {
        const char* name;
        bool plain;
    };
    // Both kinds of slash, a drive prefix, the parent folder and an empty name are refused, even
    // where the last part, such as ok.lua, names a file that exists.
    const Case cases[] = {
        {.name = "ok.lua", .plain = true},
        {.name = "..\\outside.lua", .plain = false},
        {.name = "../outside.lua", .plain = false},
        {.name = "sub\\ok.lua", .plain = false},
        {.name = "C:ok.lua", .plain = false},
        {.name = "..", .plain = false},
        {.name = "", .plain = false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainScriptName(c.name), c.plain) << c.name;
        Scripted object;
        EXPECT_EQ(AttachScript(object, object.script, Folder(), c.name, LuaScript::Origin::Network),
                  c.plain)
            << c.name;
    }
    EXPECT_EQ(ScriptTest::LastBox().count, 0);
    EXPECT_FALSE(TakeQuit());
    // The same names from the level content are loaded as given.
    Scripted local;
    EXPECT_TRUE(AttachScript(local, local.script, Folder(), "..\\outside.lua",
                             LuaScript::Origin::Local));
    // The value 2 is set only by the file outside the folder, which proves that the path was
    // followed.
    EXPECT_EQ(Global(local.script, "value"), 2);
}

TEST(ScriptEngineStartup, NoScriptWithoutTheSharedState) {
    // These tests use no fixture, because they need to see the engine before it starts. An engine
    // left running by an earlier test would stop them here.
    ASSERT_EQ(mainScriptState, nullptr);
    EXPECT_EQ(CreateScript(), nullptr);
    {
        // The block ends the scope while a script still exists. Shutting down has to empty the
        // script list without a DeleteScript call for it.
        ScriptEngineScope scope;
        ASSERT_TRUE(scope.Started());
        EXPECT_FALSE(StartScriptEngine()) << "one shared state only";
        EXPECT_NE(CreateScript(), nullptr);
        EXPECT_EQ(scriptList.size(), 1u);
    }
    EXPECT_EQ(mainScriptState, nullptr);
    EXPECT_TRUE(scriptList.empty());
}

TEST(ScriptEngineStartup, TheSharedStateHasTheStandardLibrariesAndTheConstructors) {
    ScriptEngineScope scope;
    lua_State* state = mainScriptState;
    EXPECT_TRUE(ScriptTest::True(state, "type(string.format) == 'function' and type(math.floor) == "
                                        "'function' and type(coroutine.resume) == 'function'"));
    struct Case {
        const char* code;
        const char* expected;
    };
    // The calls without arguments pin the defaults: zero everywhere except a colour's fourth
    // component, which is 1.
    const Case cases[] = {
        {"local p = CreatePoint() return p.className, p.X, p.Y", "Point2D 0 0"},
        {"local p = CreatePoint(3, 4) return p.className, p.X, p.Y", "Point2D 3 4"},
        {"local v = CreateVector(1, -2) return v.className, v.X, v.Y", "Vector2D 1 -2"},
        {"local c = CreateColor() return c.className, c.R, c.G, c.B, c.A", "Color 0 0 0 1"},
        {"local c = CreateColor(1, 0.5, 0.25, 0) return c.className, c.R, c.G, c.B, c.A",
         "Color 1 0.5 0.25 0"},
        {"local s = CreateSize() return s.className, s.Width, s.Height", "Size 0 0"},
        {"local s = CreateSize(800, 600) return s.className, s.Width, s.Height", "Size 800 600"},
    };
    for (const Case& c : cases) {
        // The snippet runs inside a function whose results are joined with spaces, so a single
        // string comparison covers the class name and the fields in order.
        ASSERT_EQ(RunLua(state, std::string("return table.concat({(function() ") + c.code +
                                 " end)()}, ' ')"),
                  "");
        EXPECT_STREQ(lua_tostring(state, -1), c.expected) << c.code;
        lua_settop(state, 0);
    }
    // Two calls, two tables.
    EXPECT_TRUE(ScriptTest::True(state, "CreatePoint() ~= CreatePoint()"));
}

} // namespace
