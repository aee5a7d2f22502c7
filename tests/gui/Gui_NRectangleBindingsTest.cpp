// The script table "NRectangle" on a real Lua state: its cases from Lua,
// arguments that are not rectangles refused, and rectangles made for scripts
// freed by the collector.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptUserdata.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_TRectangle.h"

#include <gtest/gtest.h>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <string>

namespace GuiNRectangleBindingsTest {

using GUI::NRectangle;

// A state with the standard libraries, every registered table and the value
// constructors, as the script engine's start-up makes it; the rectangle r
// and the rectangles a and b as globals of the same names.
class NRectangleScript : public ::testing::Test {
protected:
    NRectangleScript() : state(luaL_newstate()) {
        luaL_openlibs(state);
        Lua::InstallRegisteredBindings(state);
        Lua::InstallValueConstructors(state);
        Global("r", r);
        Global("a", a);
        Global("b", b);
    }
    ~NRectangleScript() override { lua_close(state); }

    void Global(const char* name, NRectangle& rectangle) {
        rectangle.PushToScript(state);
        lua_setglobal(state, name);
    }

    // Runs code; the error text, or "" on success.
    std::string Run(const std::string& code) {
        if (luaL_loadstring(state, code.c_str()) != 0 || lua_pcall(state, 0, 0, 0) != 0) {
            std::string error = lua_tostring(state, -1) != nullptr ? lua_tostring(state, -1) : "?";
            lua_pop(state, 1);
            return error;
        }
        return "";
    }
    // The number code returns.
    double Number(const std::string& code) {
        EXPECT_EQ(Run("result = " + code), "") << code;
        lua_getglobal(state, "result");
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }
    bool True(const std::string& code) {
        EXPECT_EQ(Run("result = " + code), "") << code;
        lua_getglobal(state, "result");
        const bool value = lua_type(state, -1) == LUA_TBOOLEAN && lua_toboolean(state, -1);
        lua_pop(state, 1);
        return value;
    }

    lua_State* state;
    NRectangle r{10, 20, 30, 40};
    NRectangle a{0, 0, 100, 50};
    NRectangle b{40, 20, 100, 100};
};

TEST_F(NRectangleScript, GettersAndSettersReachTheRectangleItself) {
    EXPECT_EQ(Number("r:GetLeft()"), 10);
    EXPECT_EQ(Number("r:GetBottom()"), 20);
    EXPECT_EQ(Number("r:GetWidth()"), 30);
    EXPECT_EQ(Number("r:GetHeight()"), 40);
    EXPECT_EQ(Number("r:GetRight()"), 40);
    EXPECT_EQ(Number("r:GetTop()"), 60);
    ASSERT_EQ(Run("r:SetLeft(1) r:SetBottom(2) r:SetWidth(3) r:SetHeight(4)"), "");
    EXPECT_EQ(r, NRectangle(1, 2, 3, 4));
    ASSERT_EQ(Run("r:Translate(10, -2)"), "");
    EXPECT_EQ(r, NRectangle(11, 0, 3, 4));
    ASSERT_EQ(Run("r:LuaZeroize()"), "");
    EXPECT_EQ(r, NRectangle(0, 0, 0, 0));
}

TEST_F(NRectangleScript, PositionsArePointTablesAndSizesAreSizeTables) {
    ASSERT_EQ(Run("r:SetPosition(CreatePoint(3, 4))"), "");
    EXPECT_EQ(r.GetPosition(), (Math::Point2D{3, 4}));
    EXPECT_EQ(Number("r:GetPosition().X"), 3);
    EXPECT_EQ(Number("r:GetPosition().Y"), 4);
    ASSERT_EQ(Run("r:SetSize(CreateSize(7, 8))"), "");
    EXPECT_EQ(r, NRectangle(3, 4, 7, 8));
    EXPECT_EQ(Number("r:GetSize().Width"), 7);
    EXPECT_EQ(Number("r:GetSize().Height"), 8);
    // A number instead of a table: both become 0.
    ASSERT_EQ(Run("r:SetSize(5)"), "");
    EXPECT_EQ(r, NRectangle(3, 4, 0, 0));
}

TEST_F(NRectangleScript, GetSizeAsksTheGlobalCreateSizeForItsTable) {
    ASSERT_EQ(Run("CreateSize = function() return {made = 'here'} end"), "");
    EXPECT_TRUE(True("r:GetSize().made == 'here' and r:GetSize().Width == 30"));
}

TEST_F(NRectangleScript, TooFewArgumentsDoNothingAndReturnNothing) {
    ASSERT_EQ(Run("r:SetLeft() r:SetPosition() r:SetSize() r:Translate(5)"), "");
    EXPECT_EQ(r, NRectangle(10, 20, 30, 40));
    EXPECT_EQ(Number("select('#', r:IsInside(10))"), 0);
    EXPECT_EQ(Number("select('#', r:Intersect(a))"), 0);
}

TEST_F(NRectangleScript, IsInsideIncludesTheEdgesAndIsValidNeedsAPixel) {
    EXPECT_TRUE(True("r:IsInside(10, 20)"));
    EXPECT_TRUE(True("r:IsInside(40, 60)"));
    EXPECT_FALSE(True("r:IsInside(40.5, 60)"));
    EXPECT_TRUE(True("r:IsValid()"));
    ASSERT_EQ(Run("r:SetWidth(0.5)"), "");
    EXPECT_FALSE(True("r:IsValid()"));
}

TEST_F(NRectangleScript, IntersectMakesANewRectangleEvenWhenItIsEmpty) {
    ASSERT_EQ(Run("o = r:Intersect(a, b)"), "");
    EXPECT_EQ(Number("o:GetLeft()"), 40);
    EXPECT_EQ(Number("o:GetBottom()"), 20);
    EXPECT_EQ(Number("o:GetWidth()"), 60);
    EXPECT_EQ(Number("o:GetHeight()"), 30);
    // A new rectangle, not one of the arguments.
    ASSERT_EQ(Run("o:SetLeft(0)"), "");
    EXPECT_EQ(a.GetLeft(), 0.0f);
    EXPECT_EQ(b.GetLeft(), 40.0f);
    // Apart: pushed all the same, with a negative width.
    ASSERT_EQ(Run("a:SetLeft(500) e = r:Intersect(a, b)"), "");
    EXPECT_EQ(Number("e:GetWidth()"), -360);
    EXPECT_FALSE(True("e:IsValid()"));
}

TEST_F(NRectangleScript, ArgumentsThatAreNotRectanglesCountAsNoObject) {
    // A userdata of another kind (a file), a table, a number, nil.
    for (const char* other : {"io.stdout", "{}", "5", "nil"}) {
        EXPECT_EQ(Number(std::string("select('#', r:Intersect(a, ") + other + "))"), 0) << other;
        EXPECT_EQ(Number(std::string("select('#', r:Intersect(") + other + ", b))"), 0) << other;
    }
}

TEST_F(NRectangleScript, ATexturedRectangleShowsItselfAsARectangle) {
    GUI::TRectangle textured(1, 2, 3, 4);
    textured.PushToScript(state);
    lua_setglobal(state, "t");
    EXPECT_EQ(Number("t:GetWidth()"), 3);
    EXPECT_EQ(Number("r:Intersect(t, a):GetHeight()"), 4);
}

TEST_F(NRectangleScript, RectanglesMadeForScriptsAreFreedByTheCollector) {
    // The script owns what Intersect makes, not what the engine lends.
    ASSERT_EQ(Run("o = r:Intersect(a, b)"), "");
    lua_getglobal(state, "o");
    EXPECT_TRUE(ScriptUserdata::IsOwned(state, -1));
    lua_getglobal(state, "r");
    EXPECT_FALSE(ScriptUserdata::IsOwned(state, -1));
    lua_pop(state, 2);

    ASSERT_EQ(Run("o = nil collectgarbage()"), "");
    const int before = lua_gc(state, LUA_GCCOUNT, 0);
    ASSERT_EQ(Run("for i = 1, 100000 do local o = r:Intersect(a, b) end collectgarbage()"), "");
    // 100,000 rectangles of 24 bytes and more would be megabytes; what the
    // state keeps of its own after a loop (its string table, the stack)
    // stays well below 256 KB.
    EXPECT_LT(lua_gc(state, LUA_GCCOUNT, 0) - before, 256);
}

} // namespace GuiNRectangleBindingsTest
