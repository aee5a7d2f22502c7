/*
 * Checks how numbers from scripts become C++ integers, ids, indices and booleans. Push evaluates a
 * Lua expression and leaves its value at stack index 1, where the readers under test look for
 * their argument. One table gives the expected result of each integer rule; the plain readers are
 * called directly, while the checked ones run under lua_pcall because they raise script errors.
 * The stack has to be emptied between cases, or index 1 would still hold the previous value.
 */
#include "core/Lua_ScriptArguments.h"

#include <gtest/gtest.h>

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr std::int32_t Min32 = INT32_MIN;
constexpr std::int32_t Max32 = INT32_MAX;
// One more than the largest 32-bit id, so it needs a 64-bit type.
constexpr std::uint64_t Below2To32 = std::uint64_t{1} << 32;

// Each test gets a fresh Lua state with no libraries opened, so expressions can use only literals
// and operators.
class ScriptArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override { state = luaL_newstate(); }
    void TearDown() override { lua_close(state); }

    // Leaves the value of the script expression on the stack; an empty
    // expression leaves nothing (the argument is missing).
    void Push(const std::string& expression) {
        if (expression.empty())
            return;
        ASSERT_EQ(luaL_loadstring(state, ("return " + expression).c_str()), 0) << expression;
        // This call is unprotected: an expression that raises an error while running would abort
        // the program, so only ones that evaluate cleanly may be passed.
        lua_call(state, 0, 1);
    }

    lua_State* state = nullptr;
};

// The readers that raise script errors run inside a protected call: each
// pushes its result at stack top, or the call reports the error.
template <std::int64_t (*Read)(lua_State*)>
int Reader(lua_State* state) {
    // Results here fit in 32 bits, signed or unsigned, so a double lua_Number carries them
    // exactly.
    lua_pushnumber(state, static_cast<lua_Number>(Read(state)));
    return 1;
}

std::int64_t ReadCheckWrapped(lua_State* state) {
    return Lua::CheckWrapped(state, 1);
}
std::int64_t ReadCheckWrappedUnsigned(lua_State* state) {
    // Reading the unsigned result as signed lets it share the wrap column: 4294967295 becomes -1.
    return static_cast<std::int32_t>(Lua::CheckWrappedUnsigned(state, 1));
}
std::int64_t ReadCheckClamped(lua_State* state) {
    return Lua::CheckClamped(state, 1);
}
std::int64_t ReadCheckIdOrZero(lua_State* state) {
    return Lua::CheckIdOrZero(state, 1);
}

// One expression and its result under each rule, after the fraction is dropped towards zero.
// Wrapping keeps the low 32 bits: 1e10 - 2 * 2^32 = 1410065408. Clamping stops at the nearest
// 32-bit limit. An id outside 0 to 2^32 - 1 becomes 0, and an index outside 0 to 9 becomes
// nullopt. So -0.5 is a valid 0 in both, while -1 is not.
struct NumberCase {
    const char* expression;
    std::int32_t wrap;
    std::int32_t clamp;
    std::uint32_t id;
    std::optional<std::uint64_t> indexBelowTen;
};

// Numbers and strings that convert to one, with each rule's result.
const NumberCase numberCases[] = {
    {"0", 0, 0, 0, 0},
    {"3.7", 3, 3, 3, 3},
    {"-3.7", -3, -3, 0, std::nullopt},
    {"-0.5", 0, 0, 0, 0},
    {"-1", -1, -1, 0, std::nullopt},
    {"9.99", 9, 9, 9, 9},
    {"10", 10, 10, 10, std::nullopt},
    {"0/0", 0, 0, 0, std::nullopt},
    {"1/0", 0, Max32, 0, std::nullopt},
    {"-1/0", 0, Min32, 0, std::nullopt},
    {"2^31", Min32, Max32, 2147483648u, std::nullopt},
    {"2^31 - 1", Max32, Max32, 2147483647u, std::nullopt},
    {"-2^31", Min32, Min32, 0, std::nullopt},
    {"-2^31 - 1", Max32, Min32, 0, std::nullopt},
    {"2^32 - 0.5", -1, Max32, 4294967295u, std::nullopt},
    {"2^32", 0, Max32, 0, std::nullopt},
    {"2^32 + 5", 5, Max32, 0, std::nullopt},
    {"-2^32 - 5", -5, Min32, 0, std::nullopt},
    {"2^53", 0, Max32, 0, std::nullopt},
    {"2^53 - 1", -1, Max32, 0, std::nullopt},
    {"2^62 + 2^31", Min32, Max32, 0, std::nullopt},
    {"2^63 - 1024", -1024, Max32, 0, std::nullopt},
    {"2^63", 0, Max32, 0, std::nullopt},
    {"-2^63", 0, Min32, 0, std::nullopt},
    {"2^64 + 2^40", 0, Max32, 0, std::nullopt},
    {"'12'", 12, 12, 12, std::nullopt},
    {"' 7.9 '", 7, 7, 7, 7},
    {"'-2'", -2, -2, 0, std::nullopt},
    {"'0x10'", 16, 16, 16, std::nullopt},
    {"'1e10'", 1410065408, Max32, 0, std::nullopt},
};

TEST_F(ScriptArgumentsTest, EachIntegerRuleGivesItsValueForEveryEdgeNumber) {
    for (const NumberCase& c : numberCases) {
        SCOPED_TRACE(c.expression);
        Push(c.expression);
        // Converts numeric strings too, so the pure functions get the same number that the stack
        // readers work out for themselves.
        const lua_Number number = lua_tonumber(state, 1);
        EXPECT_EQ(Lua::WrapToInt32(number), c.wrap);
        EXPECT_EQ(Lua::ClampToInt32(number), c.clamp);
        EXPECT_EQ(Lua::IdOrZero(number), c.id);
        EXPECT_EQ(Lua::IndexBelow(number, 10), c.indexBelowTen);
        EXPECT_EQ(Lua::ToWrapped(state, 1), c.wrap);
        EXPECT_EQ(Lua::ToIdOrZero(state, 1), c.id);
        // The checked readers accept every one of these.
        const std::pair<int (*)(lua_State*), std::int64_t> checked[] = {
            {&Reader<&ReadCheckWrapped>, c.wrap},
            {&Reader<&ReadCheckWrappedUnsigned>, c.wrap},
            {&Reader<&ReadCheckClamped>, c.clamp},
            {&Reader<&ReadCheckIdOrZero>, c.id},
        };
        for (const auto& [reader, expected] : checked) {
            // The function goes first, then a copy of the argument. lua_pcall consumes both and
            // leaves one result or error message, and the pop below brings back the original
            // argument for the next reader.
            lua_pushcfunction(state, reader);
            lua_pushvalue(state, 1);
            ASSERT_EQ(lua_pcall(state, 1, 1, 0), 0) << lua_tostring(state, -1);
            EXPECT_EQ(lua_tonumber(state, -1), static_cast<lua_Number>(expected));
            lua_pop(state, 1);
        }
        lua_settop(state, 0);
    }
}

TEST_F(ScriptArgumentsTest, WrapIsTheLibrarysOwnIntegerReadNarrowedTo32Bits) {
    // The rows that narrowed lua_tointeger and luaL_checkinteger now wrap:
    // the two must agree on every number the library converts.
    for (const NumberCase& c : numberCases) {
        SCOPED_TRACE(c.expression);
        Push(c.expression);
        // The cast keeps the low 32 bits of the library's wider integer.
        EXPECT_EQ(Lua::ToWrapped(state, 1), static_cast<std::int32_t>(lua_tointeger(state, 1)));
        lua_settop(state, 0);
    }
}

TEST_F(ScriptArgumentsTest, AValueThatIsNoNumberIsZeroUncheckedAndAScriptErrorChecked) {
    for (const char* expression : {"", "nil", "'abc'", "''", "true", "false", "{}"}) {
        SCOPED_TRACE(expression);
        Push(expression);
        EXPECT_EQ(Lua::ToWrapped(state, 1), 0);
        EXPECT_EQ(Lua::ToIdOrZero(state, 1), 0u);
        for (int (*reader)(lua_State*) :
             {&Reader<&ReadCheckWrapped>, &Reader<&ReadCheckWrappedUnsigned>,
              &Reader<&ReadCheckClamped>, &Reader<&ReadCheckIdOrZero>}) {
            // Is 0 for the missing argument and 1 otherwise, and so serves as the argument count
            // for lua_pcall as well. It must be read before the function is pushed.
            const int top = lua_gettop(state);
            lua_pushcfunction(state, reader);
            // With an empty stack, index 1 would now be the function just pushed, and copying it
            // would pass the function as its own argument.
            if (top == 1)
                lua_pushvalue(state, 1);
            ASSERT_NE(lua_pcall(state, top, 1, 0), 0);
            EXPECT_NE(std::string(lua_tostring(state, -1)).find("number expected"),
                      std::string::npos)
                << lua_tostring(state, -1);
            // Removes the error message, so that the next reader's top counts only the argument.
            lua_pop(state, 1);
        }
        lua_settop(state, 0);
    }
}

TEST_F(ScriptArgumentsTest, IndexBelowHoldsToItsCount) {
    EXPECT_EQ(Lua::IndexBelow(0.0, 0), std::nullopt);
    EXPECT_EQ(Lua::IndexBelow(0.9, 1), 0u);
    EXPECT_EQ(Lua::IndexBelow(1.0, 1), std::nullopt);
    EXPECT_EQ(Lua::IndexBelow(4294967295.9, Below2To32), 4294967295u);
    EXPECT_EQ(Lua::IndexBelow(4294967296.0, Below2To32), std::nullopt);
    // IdOr is id-or-zero with the caller's own "none".
    EXPECT_EQ(Lua::IdOr(-0.5, 0xFFFFFFFFu), 0u);
    // The caller's fallback tells "no id" apart from a real id of 0, which IdOrZero cannot do.
    EXPECT_EQ(Lua::IdOr(-1.0, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(Lua::IdOr(0.0 / 0.0, 7u), 7u);
    EXPECT_EQ(Lua::IdOr(4294967296.0, 7u), 7u);
    EXPECT_EQ(Lua::IdOr(12.9, 7u), 12u);
}

// In Lua only nil and false are false, so 0, the empty string and NaN count as true, unlike 0 in
// C++.
TEST_F(ScriptArgumentsTest, BooleanIsTheScriptsTruthAndAMissingArgumentIsFalse) {
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"nil", false}, {"false", false}, {"true", true},
        {"0", true}, {"''", true},   {"0/0", true},    {"{}", true},
    };
    for (const auto& [expression, truth] : cases) {
        SCOPED_TRACE(expression);
        Push(expression);
        EXPECT_EQ(Lua::ToBoolean(state, 1), truth);
        lua_settop(state, 0);
    }
}

// What counts is the stack height, not the values: a pushed nil raises it to 1. Without a count,
// one argument is enough.
TEST_F(ScriptArgumentsTest, HasArgumentsCountsNilButNotAMissingArgument) {
    EXPECT_FALSE(Lua::HasArguments(state));
    lua_pushnil(state);
    EXPECT_TRUE(Lua::HasArguments(state));
    EXPECT_TRUE(Lua::HasArguments(state, 1));
    EXPECT_FALSE(Lua::HasArguments(state, 2));
    lua_pushnumber(state, 0);
    EXPECT_TRUE(Lua::HasArguments(state, 2));
}

} // namespace
