/*
 * Checks how C++ classes become script objects: which rows a class's table offers, how a userdata
 * is matched to its class, and who destroys the value behind it. Small classes defined here
 * exercise one part each, and the fixture installs their tables in the main Lua state before a
 * test pushes objects of them. Scripts reach the objects through globals, so many checks run a
 * snippet and then compare its result with the C++ object. A borrowed userdata holds only an
 * address, so its object has to outlive the last script use.
 */
#include "framework/ScriptTestSupport.h"

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptUserdata.h"
#include "support/FakeDeviceSource.h"
#include "input/Input_KeyboardImp.h"
#include "input/Input_MouseImp.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Ray2D.h"

#include <cstddef>
#include <cstring>

namespace {

using ScriptTest::RunLua;
using ScriptTest::True;

// A plain data class with one property of every accessor kind, one method,
// and a method named like a property (methods are found first).
struct Record {
    float speed = 1.5f;
    std::uint8_t column = 0;
    std::uint8_t visible = 0;
    std::int32_t count = 0;

    static const BindingTable scriptBindings;
};

int Twice(Record& record, lua_State* state) {
    lua_pushnumber(state, record.speed * 2);
    return 1;
}

int Shadow(Record&, lua_State* state) {
    lua_pushstring(state, "method");
    return 1;
}

constexpr ScriptMethod recordMethods[] = {
    Lua::Method<&Twice>("Twice"),
    Lua::Method<&Shadow>("Speed"),
    Lua::EndOfMethods,
};
// Each row reaches its field by byte offset, so the accessor pair has to fit the field's type; a
// pair for a wider type would reach beyond the field. "speed" and "Speed" share one offset, but a
// read of the second finds the method of that name instead.
constexpr ScriptProperty recordProperties[] = {
    {"speed", &Lua::SetFloat, &Lua::GetFloat, offsetof(Record, speed)},
    {"Speed", &Lua::SetFloat, &Lua::GetFloat, offsetof(Record, speed)},
    {"Column", &Lua::SetByte, &Lua::GetByte, offsetof(Record, column)},
    {"Visible", &Lua::SetBool, &Lua::GetBool, offsetof(Record, visible)},
    {"Count", &Lua::SetInt, &Lua::GetInt, offsetof(Record, count)},
    Lua::EndOfProperties,
};
const BindingTable Record::scriptBindings{"Record", recordMethods, recordProperties};

// A class hierarchy: objects of Derived are accepted where Base is asked for.
struct Base : Core::Object {
    int PushToScript(lua_State* state) override { return Core::Object::PushToScript(state, "Base"); }
    static const BindingTable scriptBindings;
    int value = 1;
};
struct Derived : Base {
    int PushToScript(lua_State* state) override {
        return Core::Object::PushToScript(state, "Derived");
    }
    static const BindingTable scriptBindings;
};

// Base's "Take": the argument's value, or nothing when it is no Base.
int Take(Base&, lua_State* state) {
    // The row has already taken its own object off the stack, so index 1 is the script's first
    // argument.
    Base* other = ScriptUserdata::To<Base>(state, 1);
    if (other == nullptr)
        return 0;
    lua_pushinteger(state, other->value);
    return 1;
}

constexpr ScriptMethod baseMethods[] = {Lua::Method<&Take>("Take"), Lua::EndOfMethods};
const BindingTable Base::scriptBindings{"Base", baseMethods};
// Derived reuses Base's rows and names Base's table as its parent, which is what lets To<Base>
// accept a Derived.
const BindingTable Derived::scriptBindings{"Derived", baseMethods, nullptr, &Base::scriptBindings};

// A value that scripts own, counting its destructions.
struct Owned {
    // Shared by all Owned values, copies and C++ locals included, so a test resets it before
    // counting.
    static inline int destroyed = 0;
    Owned() = default;
    Owned(const Owned&) = default;
    ~Owned() { ++destroyed; }
    int payload = 7;
    static const BindingTable scriptBindings;
};
int Payload(Owned& owned, lua_State* state) {
    lua_pushinteger(state, owned.payload);
    return 1;
}
constexpr ScriptMethod ownedMethods[] = {Lua::Method<&Payload>("Payload"), Lua::EndOfMethods};
const BindingTable Owned::scriptBindings{"Owned", ownedMethods, nullptr, nullptr,
                                         &Lua::DestroyOwned<Owned>};

class BindingModelTest : public ScriptTest::ScriptEngineTest {
protected:
    BindingModelTest() {
        for (const BindingTable* table :
             {&Record::scriptBindings, &Base::scriptBindings, &Derived::scriptBindings,
              &Owned::scriptBindings})
            Lua::InstallBindingTable(Main(), *table);
        // The global borrows the fixture's member, so a script's writes show up in record
        // directly.
        ScriptUserdata::Push(Main(), &record, "Record");
        lua_setglobal(Main(), "record");
    }

    Record record;
};

TEST_F(BindingModelTest, EveryRegisteredTableIsInstalledWithItsRows) {
    int tables = 0;
    for (const BindingRegistration* entry = BindingRegistration::First(); entry != nullptr;
         entry = entry->Next()) {
        const BindingTable& table = entry->Table();
        ++tables;
        EXPECT_EQ(Lua::FindInstalledTable(Main(), table.scriptName), &table) << table.scriptName;
        // A userdata of the class finds every row as a function.
        ScriptUserdata::Push(Main(), this, table.scriptName);
        // The userdata holds the fixture's address, not an object of the class. The script may
        // therefore only look rows up; calling one would treat the fixture as the wrong type.
        lua_setglobal(Main(), "object");
        // The row array ends at the entry with a null name, so a table without Lua::EndOfMethods
        // would send this loop past the array.
        for (const ScriptMethod* method = table.methods; method->name != nullptr; ++method)
            EXPECT_TRUE(True(Main(), std::string("type(object.") + method->name + ") == 'function'"))
                << table.scriptName << "." << method->name;
    }
    // The math shapes and the input devices at least.
    EXPECT_GE(tables, 6);
    for (const char* name : {"Ray2D", "LineSegment2D", "Circle2D", "Line2D", "KeyboardImp", "MouseImp"})
        EXPECT_NE(Lua::FindInstalledTable(Main(), name), nullptr) << name;
}

TEST_F(BindingModelTest, AnObjectPushedTwiceGivesTwoUserdataWithItsClassMetatable) {
    OrvaneTest::FakeDeviceSource source;
    Input::KeyboardImp keyboard(source, Input::KeyboardImp::Local);
    lua_State* state = Main();
    keyboard.PushToScript(state);
    keyboard.PushToScript(state);
    ASSERT_EQ(lua_type(state, -1), LUA_TUSERDATA);
    ASSERT_EQ(lua_type(state, -2), LUA_TUSERDATA);
    EXPECT_FALSE(lua_rawequal(state, -1, -2));
    for (int index : {-1, -2}) {
        EXPECT_EQ(lua_objlen(state, index), sizeof(void*));
        // The block stores a Core::Object pointer, so the expected address is cast the same way: a
        // derived object and its base part need not share an address.
        EXPECT_EQ(*static_cast<void**>(lua_touserdata(state, index)),
                  static_cast<Core::Object*>(&keyboard));
        ASSERT_TRUE(lua_getmetatable(state, index));
        luaL_getmetatable(state, "KeyboardImp");
        EXPECT_TRUE(lua_rawequal(state, -1, -2));
        // Drops both metatables so that -1 and -2 name the two userdata again in the next round.
        lua_pop(state, 2);
    }
    EXPECT_EQ(ScriptUserdata::To<Input::KeyboardImp>(state, -1), &keyboard);
    lua_settop(state, 0);
}

TEST_F(BindingModelTest, PropertiesReadAndWriteThroughTheTypedAccessors) {
    // The bool setter goes by Lua truth, so the string 'yes' stores 1; the nil assigned further
    // down counts as false and stores 0 instead of failing.
    ASSERT_EQ(RunLua(Main(), "record.Count = 12 record.Visible = 'yes' record.speed = 0.25"), "");
    EXPECT_EQ(record.count, 12);
    EXPECT_EQ(record.visible, 1);
    EXPECT_EQ(record.speed, 0.25f);
    EXPECT_TRUE(True(Main(), "record.Count == 12 and record.Visible == true and record.speed == 0.25"));
    ASSERT_EQ(RunLua(Main(), "record.Visible = nil"), "");
    EXPECT_EQ(record.visible, 0);
    EXPECT_EQ(ScriptTest::Number(Main(), "record:Twice()"), 0.5);
    // A method is found before a property of the same name.
    EXPECT_TRUE(True(Main(), "record:Speed() == 'method'"));
    EXPECT_TRUE(True(Main(), "record.Nothing == nil"));
    // Wrong kinds and unknown names are script errors.
    EXPECT_NE(RunLua(Main(), "record.Count = 'many'"), "");
    EXPECT_NE(RunLua(Main(), "record.Nothing = 1"), "");
    // The refused write of 'many' left the earlier 12 in place.
    EXPECT_EQ(record.count, 12);
}

TEST_F(BindingModelTest, ByteSettersTruncateTowardZeroAndKeepTheLowBits) {
    struct Case {
        const char* value;
        int expected;
    };
    // 300.7 drops to 300, and 300 - 256 leaves 44; -1.5 drops to -1, whose low byte is 255.
    // 4294967297 is 2^32 + 1, so its low byte is 1. NaN (0/0), infinity (1/0) and the huge 1e300
    // have to give 0, since a plain C++ cast of them to an integer is undefined.
    const Case cases[] = {
        {.value = "300.7", .expected = 44}, {.value = "-1.5", .expected = 255},
        {.value = "255.9", .expected = 255}, {.value = "256", .expected = 0},
        {.value = "-256.5", .expected = 0},  {.value = "0.99", .expected = 0},
        {.value = "1e300", .expected = 0},   {.value = "0/0", .expected = 0},
        {.value = "1/0", .expected = 0},     {.value = "4294967297", .expected = 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(RunLua(Main(), std::string("record.Column = ") + c.value), "") << c.value;
        EXPECT_EQ(record.column, c.expected) << c.value;
        EXPECT_EQ(ScriptTest::Number(Main(), "record.Column"), c.expected) << c.value;
    }
}

TEST_F(BindingModelTest, AWrongUserdataIsNoObject) {
    Base base;
    Derived derived;
    derived.value = 2;
    Math::Ray2D ray;
    base.PushToScript(Main());
    lua_setglobal(Main(), "base");
    derived.PushToScript(Main());
    lua_setglobal(Main(), "derived");
    ray.PushToScript(Main());
    lua_setglobal(Main(), "ray");
    EXPECT_EQ(ScriptTest::Number(Main(), "base:Take(base)"), 1);
    EXPECT_EQ(ScriptTest::Number(Main(), "base:Take(derived)"), 2) << "a derived object is a Base";
    // Userdata of other classes, of the libraries, or without a metatable.
    for (const char* argument : {"ray", "record", "io.stdout", "newproxy(false)", "newproxy(true)",
                                 "{}", "1", "nil"})
        EXPECT_EQ(ScriptTest::ResultCount(Main(), std::string("base:Take(") + argument + ")"), 0)
            << argument;
    // The object itself is checked as well: a row taken from one class and
    // called on another object does nothing.
    EXPECT_EQ(ScriptTest::ResultCount(Main(), "base.Take(ray, base)"), 0);
    // Take itself accepts any Base, but this row comes from Derived's table and refuses a plain
    // Base as its object.
    EXPECT_EQ(ScriptTest::ResultCount(Main(), "derived.Take(base, base)"), 0);
    EXPECT_EQ(ScriptTest::ResultCount(Main(), "base.Take(io.stdout, base)"), 0);
    EXPECT_EQ(ScriptTest::ResultCount(Main(), "ray.GetOrigin(record)"), 0);
    EXPECT_EQ(ScriptTest::ResultCount(Main(), "ray.GetOrigin()"), 0);
}

TEST_F(BindingModelTest, ScriptOwnedValuesAreDestroyedByTheCollector) {
    lua_State* state = Main();
    const Owned prototype;
    Owned::destroyed = 0;
    // The collector is held off so that none of the popped values can be destroyed before the
    // check for 0 below.
    lua_gc(state, LUA_GCSTOP, 0);
    for (int i = 0; i < 1000; ++i) {
        ScriptUserdata::PushOwned(state, prototype);
        EXPECT_TRUE(ScriptUserdata::IsOwned(state, -1));
        lua_pop(state, 1);
    }
    ScriptUserdata::PushOwned(state, prototype);
    lua_setglobal(state, "kept");
    EXPECT_EQ(Owned::destroyed, 0);
    lua_gc(state, LUA_GCRESTART, 0);
    // One full collection destroys the 1000 popped values; the one pushed after them survives
    // because the global "kept" still refers to it.
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(Owned::destroyed, 1000);
    EXPECT_EQ(ScriptTest::Number(state, "kept:Payload()"), 7) << "a kept value stays";
    ASSERT_EQ(RunLua(state, "kept = nil"), "");
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(Owned::destroyed, 1001);
}

TEST_F(BindingModelTest, BorrowedUserdataOwnNothing) {
    Owned::destroyed = 0;
    {
        Owned value;
        ScriptUserdata::Push(Main(), &value, "Owned");
        EXPECT_FALSE(ScriptUserdata::IsOwned(Main(), -1));
        lua_pop(Main(), 1);
        lua_gc(Main(), LUA_GCCOLLECT, 0);
        // Owned's table does have a destroy function, yet collecting this userdata must not run
        // it: ownership belongs to the single userdata, not to the class.
        EXPECT_EQ(Owned::destroyed, 0);
    }
    EXPECT_EQ(Owned::destroyed, 1);
}

TEST(BindingNarrowing, FloatsOutsideTheRangeBecomeInfinities) {
    // 1e300 exceeds the float range, where a plain C++ conversion is undefined, so the result is
    // pinned to infinity for both signs.
    EXPECT_EQ(Lua::NarrowToFloat(1e300), HUGE_VALF);
    EXPECT_EQ(Lua::NarrowToFloat(-1e300), -HUGE_VALF);
    EXPECT_EQ(Lua::NarrowToFloat(0.5), 0.5f);
}

} // namespace
