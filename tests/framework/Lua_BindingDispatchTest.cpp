// How a row's call finds its object: rows keep the object they serve again
// and again, rows made with Lua::InPlaceMethod leave the object on the stack,
// and the device rows read their optional integer with one call.

#include "framework/ScriptTestSupport.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "support/FakeDeviceSource.h"
#include "input/Input_KeyboardImp.h"
#include "input/Input_MouseImp.h"

#include <string>

namespace BindingDispatchTest {

using ScriptTest::Number;
using ScriptTest::ResultCount;
using ScriptTest::RunLua;

// A class with an in-place row, the same operation as a row written by
// hand (served by the generic dispatch), and a row of the usual form.
struct Gauge : Core::Object {
    int PushToScript(lua_State* state) override {
        return Core::Object::PushToScript(state, "Gauge");
    }
    static const BindingTable scriptBindings;
    int level = 5;
};

// The level plus argument 2 (the object stays at 1); nothing without it.
int AddInPlace(Gauge& gauge, lua_State* state) {
    lua_Integer amount = 0;
    if (!Lua::ToOptionalInteger(state, 2, amount))
        return 0;
    lua_pushinteger(state, gauge.level + amount);
    return 1;
}

// The same with the object taken off: the amount is argument 1.
int AddRemoved(Gauge& gauge, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    lua_pushinteger(state, gauge.level + luaL_checkinteger(state, 1));
    return 1;
}

constexpr ScriptMethod inPlaceRow = Lua::InPlaceMethod<&AddInPlace>("Add");
constexpr ScriptMethod gaugeMethods[] = {
    inPlaceRow,
    {.name = "AddByHand", .reserved = 0, .function = inPlaceRow.function, .entry = nullptr},
    Lua::Method<&AddRemoved>("AddRemoved"),
    Lua::EndOfMethods,
};
const BindingTable Gauge::scriptBindings{"Gauge", gaugeMethods};

class BindingDispatchTest : public ScriptTest::ScriptEngineTest {
protected:
    BindingDispatchTest()
        : keyboard(source, Input::KeyboardImp::Local), secondKeyboard(source, Input::KeyboardImp::Local),
          mouse(source, Input::MouseImp::Local) {
        Lua::InstallBindingTable(Main(), Gauge::scriptBindings);
        // Past the start-up wait, then A held on the first keyboard only.
        keyboard.Update();
        secondKeyboard.Update();
        mouse.Update();
        source.Hold(Input::VirtualKey::LetterA);
        keyboard.Update();
        Global("keyboard", keyboard);
        Global("secondKeyboard", secondKeyboard);
        Global("mouse", mouse);
        Global("gauge", gauge);
        // The keyboard's own address under the mouse's metatable.
        ScriptUserdata::Push(Main(), static_cast<Core::Object*>(&keyboard), "MouseImp");
        lua_setglobal(Main(), "forged");
        // A table wearing the keyboard's metatable, and a light userdata
        // (the metatable's own key).
        EXPECT_EQ(RunLua(Main(), "posing = setmetatable({}, getmetatable(keyboard)) "
                                 "for key in pairs(getmetatable(keyboard)) do "
                                 "  if type(key) == 'userdata' then light = key end "
                                 "end"),
                  "");
    }

    void Global(const char* name, Core::Object& object) {
        object.PushToScript(Main());
        lua_setglobal(Main(), name);
    }

    OrvaneTest::FakeDeviceSource source;
    Input::KeyboardImp keyboard;
    Input::KeyboardImp secondKeyboard;
    Input::MouseImp mouse;
    Gauge gauge;
};

TEST_F(BindingDispatchTest, ARowThatServedAnObjectStillRefusesEveryOtherValue) {
    ASSERT_TRUE(ScriptTest::True(Main(), "type(light) == 'userdata'"));
    const char* others[] = {"mouse", "forged",          "posing",         "light", "io.stdout",
                            "gauge", "newproxy(false)", "newproxy(true)", "{}",    "1",
                            "nil"};
    for (const char* other : others) {
        SCOPED_TRACE(other);
        // Each refusal comes right after the row served the keyboard twice,
        // so the row keeps the keyboard when the other value arrives.
        ASSERT_EQ(Number(Main(), "keyboard:IsPressed(53) and 1 or 0"), 1);
        ASSERT_EQ(Number(Main(), "keyboard:IsPressed(53) and 1 or 0"), 1);
        EXPECT_EQ(ResultCount(Main(), std::string("keyboard.IsPressed(") + other + ", 53)"), 0);
        // The gauge's rows, of both forms, against the same values (the
        // keyboard standing in for the gauge).
        const std::string notGauge = std::string(other) == "gauge" ? "keyboard" : other;
        ASSERT_EQ(Number(Main(), "gauge:AddRemoved(1)"), 6);
        ASSERT_EQ(Number(Main(), "gauge:AddRemoved(1)"), 6);
        EXPECT_EQ(ResultCount(Main(), "gauge.AddRemoved(" + notGauge + ", 1)"), 0);
        ASSERT_EQ(Number(Main(), "gauge:Add(1)"), 6);
        ASSERT_EQ(Number(Main(), "gauge:Add(1)"), 6);
        EXPECT_EQ(ResultCount(Main(), "gauge.Add(" + notGauge + ", 1)"), 0);
    }
    EXPECT_EQ(ResultCount(Main(), "posing:IsPressed(53)"), 0);
}

TEST_F(BindingDispatchTest, EachObjectOfTheClassIsServedInTurn) {
    // The second keyboard holds no key: the answer shows which object the
    // row read.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(ScriptTest::True(Main(), "keyboard:IsPressed(53)"));
        EXPECT_TRUE(ScriptTest::True(Main(), "not secondKeyboard:IsPressed(53)"));
        EXPECT_TRUE(ScriptTest::True(Main(), "keyboard.IsPressed(keyboard, 53)"));
    }
    // A second userdata of the same keyboard is that keyboard.
    keyboard.PushToScript(Main());
    lua_setglobal(Main(), "again");
    EXPECT_TRUE(ScriptTest::True(Main(), "again:IsPressed(53)"));
    EXPECT_TRUE(ScriptTest::True(Main(), "keyboard:IsPressed(53)"));
}

TEST_F(BindingDispatchTest, InPlaceRowsReadTheirArgumentsAfterTheObject) {
    EXPECT_EQ(Number(Main(), "gauge:Add(2)"), 7);
    EXPECT_EQ(Number(Main(), "gauge:AddByHand(2)"), 7) << "the generic dispatch";
    EXPECT_EQ(ResultCount(Main(), "gauge:Add()"), 0);
    EXPECT_EQ(ResultCount(Main(), "gauge:AddByHand()"), 0);
    EXPECT_EQ(Number(Main(), "gauge:Add(2, 100)"), 7) << "extra arguments are ignored";

    // The row's function keeps the convention of every row (arguments from
    // index 1) for callers that have taken the object off themselves.
    lua_State* state = Main();
    const int top = lua_gettop(state);
    lua_pushinteger(state, 3);
    ASSERT_EQ(inPlaceRow.function(static_cast<Core::Object*>(&gauge), state), 1);
    EXPECT_EQ(lua_tointeger(state, -1), 8);
    lua_settop(state, top);
}

TEST_F(BindingDispatchTest, ArgumentErrorsNameTheArgumentAsTheScriptWroteIt) {
    // The code is the first argument of a method call; argument 2 of a call
    // naming the object itself.
    EXPECT_NE(RunLua(Main(), "keyboard:IsPressed('A')").find("bad argument #1 to 'IsPressed'"),
              std::string::npos);
    EXPECT_NE(RunLua(Main(), "keyboard.IsPressed(keyboard, {})").find("bad argument #2"),
              std::string::npos);
    EXPECT_NE(RunLua(Main(), "mouse:IsDown(nil)").find("number expected, got nil"),
              std::string::npos);
}

// Lua::ToOptionalInteger against the library's own check, through a C
// function returning (present, value).
int ReadOptional(lua_State* state) {
    lua_Integer value = -99;
    const bool present = Lua::ToOptionalInteger(state, 1, value);
    lua_pushboolean(state, present ? 1 : 0);
    lua_pushinteger(state, value);
    return 2;
}

TEST_F(BindingDispatchTest, AnOptionalIntegerIsReadAsTheLibraryChecksIt) {
    lua_register(Main(), "ReadOptional", &ReadOptional);
    struct Case {
        const char* argument;
        bool present;
        lua_Integer value;
    };
    const Case cases[] = {
        {.argument = "", .present = false, .value = -99},
        {.argument = "53", .present = true, .value = 53},
        {.argument = "0", .present = true, .value = 0},
        {.argument = "-1", .present = true, .value = -1},
        {.argument = "53.9", .present = true, .value = 53},
        {.argument = "-2.5", .present = true, .value = -2},
        {.argument = "'53'", .present = true, .value = 53},
        {.argument = "'0'", .present = true, .value = 0},
        {.argument = "' 0x10 '", .present = true, .value = 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const std::string call = std::string("ReadOptional(") + c.argument + ")";
        EXPECT_EQ(ScriptTest::True(Main(), "(" + call + ")"), c.present);
        EXPECT_EQ(Number(Main(), "select(2, " + call + ")"), static_cast<double>(c.value));
    }
    for (const char* wrong : {"nil", "'A'", "''", "{}", "false", "io.stdout"})
        EXPECT_NE(RunLua(Main(), std::string("ReadOptional(") + wrong + ")")
                      .find("bad argument #1 to 'ReadOptional' (number expected"),
                  std::string::npos)
            << wrong;
}

} // namespace BindingDispatchTest
