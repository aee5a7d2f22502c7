/*
 * Sends Lua values through a byte stream and back, then feeds the reader damaged bytes to see that
 * it refuses them. Write runs a snippet on a fresh thread and serialises what it returned; Read
 * loads a stream onto the main state and parks the values in the Lua global "got", where checks
 * are written as Lua expressions. A refusal shows as a count of 0, a failed file and an unchanged
 * stack.
 */
#include "framework/ScriptTestSupport.h"

#include "framework/Lua_NetworkValues.h"

#include <cstring>

namespace {

using ScriptTest::RunLua;
using ScriptTest::True;

class NetworkValuesTest : public ScriptTest::ScriptEngineTest {
protected:
    // Writes the values code returns, on a fresh thread.
    Core::MemoryFile Write(const std::string& code) {
        // The slot on the main stack keeps the new thread from being collected, so it is popped
        // after the values have been written, not before.
        lua_State* thread = lua_newthread(Main());
        EXPECT_EQ(RunLua(thread, "return " + code), "") << code;
        Core::MemoryFile file;
        WriteScriptValues(thread, file);
        lua_pop(Main(), 1);
        return Copy(file);
    }

    static Core::MemoryFile Copy(const Core::MemoryFile& file) {
        const Core::MemoryBuffer& buffer = file.GetBuffer();
        return Core::MemoryFile(buffer.GetData(), buffer.GetSize());
    }

    // Reads file onto the main state; the values land in the global table
    // "got" (n = the count).
    int Read(Core::MemoryFile& file) {
        const int top = lua_gettop(Main());
        const int count = ReadScriptValues(Main(), file);
        EXPECT_EQ(lua_gettop(Main()), top + count);
        lua_createtable(Main(), count, 1);
        const int table = lua_gettop(Main());
        for (int i = 1; i <= count; ++i) {
            // The values lie at top + 1 to top + count, below the table. Storing a nil leaves a
            // hole in the table, so its length cannot be trusted and the count is kept in "n".
            lua_pushvalue(Main(), top + i);
            lua_rawseti(Main(), table, i);
        }
        lua_pushinteger(Main(), count);
        lua_setfield(Main(), -2, "n");
        lua_setglobal(Main(), "got");
        // lua_setglobal took the table off; this drops the values that are still below it.
        lua_settop(Main(), top);
        return count;
    }
};

TEST_F(NetworkValuesTest, ValuesSurviveTheRoundTrip) {
    Core::MemoryFile file = Write(
        "nil, true, false, 3.25, 'a\\0b', CreatePoint(1, 2), CreateVector(-3, 4), "
        "CreateColor(0.5, 0.25, 1, 0)");
    ASSERT_EQ(Read(file), 8);
    EXPECT_FALSE(file.Failed());
    // Nothing may be left over: the reader has to consume exactly the bytes the writer produced.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_TRUE(True(Main(), "got[1] == nil and got[2] == true and got[3] == false"));
    // Lua sees the escape \0 and builds a three-byte string, which would come back as "a" if its
    // length were taken from the first zero byte.
    EXPECT_TRUE(True(Main(), "got[4] == 3.25 and got[5] == 'a\\0b'"));
    EXPECT_TRUE(True(Main(), "got[6].className == 'Point2D' and got[6].X == 1 and got[6].Y == 2"));
    EXPECT_TRUE(True(Main(), "got[7].className == 'Vector2D' and got[7].X == -3 and got[7].Y == 4"));
    EXPECT_TRUE(True(Main(), "got[8].className == 'Color' and got[8].R == 0.5 and got[8].G == 0.25 "
                             "and got[8].B == 1 and got[8].A == 0"));
}

// Values that cannot cross keep their place as nil, so later values keep
// their positions and the count matches what was pushed.
TEST_F(NetworkValuesTest, ValuesThatCannotCrossArriveAsNil) {
    Core::MemoryFile file =
        Write("print, 1, io.stdout, {className = 'Other'}, 2, coroutine.create(function() end), 3");
    ASSERT_EQ(Read(file), 6) << "the thread is neither written nor counted";
    // Seven values go in. The function, the file handle and the unknown class become nil at 1, 3
    // and 4; the thread, sixth, leaves no gap, so the final 3 moves from place 7 to place 6.
    EXPECT_TRUE(True(Main(), "got.n == 6 and got[1] == nil and got[2] == 1 and got[3] == nil and "
                             "got[4] == nil and got[5] == 2 and got[6] == 3"));
}

// The layout is a count, then a tag with its length in front; a table adds its class name in the
// same form and its fields as doubles. Here that is 4 + 4 + 6 + 4 + 7 + 8 + 8 = 41 bytes.
TEST_F(NetworkValuesTest, APointIsWrittenAsItsClassAndTwoDoubles) {
    Core::MemoryFile file = Write("{className = 'Point2D', X = 1, Y = 2}");
    const Core::MemoryBuffer& buffer = file.GetBuffer();
    std::string expected;
    auto u32 = [&](std::uint32_t v) { expected.append(reinterpret_cast<char*>(&v), 4); };
    auto f64 = [&](double v) { expected.append(reinterpret_cast<char*>(&v), 8); };
    u32(1);
    u32(6);
    expected += "ttable";
    u32(7);
    expected += "Point2D";
    f64(1);
    f64(2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()),
              expected);
}

// An empty stack does not even produce a count of 0.
TEST_F(NetworkValuesTest, NoValuesWriteNothing) {
    lua_State* thread = lua_newthread(Main());
    Core::MemoryFile file;
    WriteScriptValues(thread, file);
    EXPECT_EQ(file.GetBuffer().GetSize(), 0u);
    lua_pop(Main(), 1);
}

TEST_F(NetworkValuesTest, ATableWithoutAClassNameIsAScriptErrorAndWritesNothing) {
    lua_State* thread = lua_newthread(Main());
    Core::MemoryFile file;
    // The writer raises a Lua error, which needs a protected call around it. The file travels as
    // argument 1 and is removed first, so just the number and the table are left to write.
    lua_pushcfunction(thread, [](lua_State* state) {
        auto* target = static_cast<Core::MemoryFile*>(lua_touserdata(state, 1));
        lua_remove(state, 1);
        WriteScriptValues(state, *target);
        return 0;
    });
    lua_pushlightuserdata(thread, &file);
    lua_pushnumber(thread, 1);
    lua_newtable(thread);
    EXPECT_NE(lua_pcall(thread, 3, 0, 0), 0);
    // The number before the bad table could have been written, so an empty buffer shows that the
    // error comes before any output.
    EXPECT_EQ(file.GetBuffer().GetSize(), 0u);
    lua_pop(Main(), 1);
}

TEST_F(NetworkValuesTest, EveryTruncationIsRefusedWhole) {
    const Core::MemoryFile whole =
        Write("true, 3, 'text', CreatePoint(1, 2), CreateColor(1, 1, 1, 1), {className = 'Other'}");
    const Core::MemoryBuffer& buffer = whole.GetBuffer();
    const int top = lua_gettop(Main());
    // Length 0 lacks even the count. A cut that falls exactly between two values must fail too,
    // because the count in front still promises six.
    for (std::uint32_t length = 0; length < buffer.GetSize(); ++length) {
        Core::MemoryFile cut(buffer.GetData(), length);
        EXPECT_EQ(ReadScriptValues(Main(), cut), 0) << length;
        EXPECT_EQ(lua_gettop(Main()), top) << length;
        EXPECT_TRUE(cut.Failed()) << length;
    }
}

std::string U32(std::uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// Tag("nil") gives the length 3 in four bytes and then the text, seven bytes in all.
std::string Tag(const std::string& tag) {
    return U32(static_cast<std::uint32_t>(tag.size())) + tag;
}

TEST_F(NetworkValuesTest, MalformedStreamsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each row starts from the valid layout and breaks it in one place. The point, for example,
    // has 8 bytes left where its two doubles need 16.
    const Case cases[] = {
        {"a count beyond the bytes left", U32(1000000) + Tag("nil")},
        {"a count of 2^32 - 1", U32(0xFFFFFFFF) + Tag("nil")},
        {"an unknown tag", U32(1) + Tag("tint")},
        {"a tag longer than any tag", U32(1) + U32(0x7FFFFFFF) + "nil"},
        {"a string longer than the stream", U32(1) + Tag("string") + U32(0xFFFFFFF0) + "abc"},
        {"a class name longer than the stream", U32(1) + Tag("ttable") + U32(100) + "Point2D"},
        {"a point without its doubles", U32(1) + Tag("ttable") + Tag("Point2D") + std::string(8, 0)},
        {"a boolean without its byte", U32(1) + Tag("tbool")},
    };
    const int top = lua_gettop(Main());
    for (const Case& c : cases) {
        Core::MemoryFile file(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        EXPECT_EQ(ReadScriptValues(Main(), file), 0) << c.what;
        EXPECT_TRUE(file.Failed()) << c.what;
        EXPECT_EQ(lua_gettop(Main()), top) << c.what;
    }
}

// A count the stream can hold but the script stack cannot is refused, not
// pushed past the stack's end.
TEST_F(NetworkValuesTest, MoreValuesThanTheStackTakesAreRefused) {
    // The 20000 tags take 140000 bytes, so this count agrees with the stream's size and only the
    // stack limit can refuse it.
    std::string bytes = U32(20000);
    for (int i = 0; i < 20000; ++i)
        bytes += Tag("nil");
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const int top = lua_gettop(Main());
    EXPECT_EQ(ReadScriptValues(Main(), file), 0);
    EXPECT_TRUE(file.Failed());
    EXPECT_EQ(lua_gettop(Main()), top);
}

} // namespace
