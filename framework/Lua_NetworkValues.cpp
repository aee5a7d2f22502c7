/*
 * Carries the values on a Lua stack through a file as a count followed by tagged entries. The
 * writer goes over the stack twice, first to check tables and count entries, then to write, so a
 * refused table raises its Lua error before the first byte is written. The reader pushes one value
 * per entry, or restores the stack and marks the file failed. A table travels as its class name,
 * plus its numbers if the class is a known value class.
 */
#include "framework/Lua_NetworkValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <string_view>

namespace Lua::NetworkDetail {

// The fields are sent as bare numbers in this order, so writer and reader must agree on it. The
// constructor is the name of a global Lua function and must start with "Create": CheckTable skips
// those six letters to name the class in its error.
struct ValueClass {
    std::string_view className;
    const char* constructor;
    const char* fields[4];
    int fieldCount;
};

constexpr ValueClass valueClasses[] = {
    {"Point2D", "CreatePoint", {"X", "Y"}, 2},
    {"Vector2D", "CreateVector", {"X", "Y"}, 2},
    {"Color", "CreateColor", {"R", "G", "B", "A"}, 4},
};

const ValueClass* FindValueClass(std::string_view name) {
    for (const ValueClass& candidate : valueClasses) {
        if (candidate.className == name)
            return &candidate;
    }
    return nullptr;
}

// The longest tag ("string", "ttable") and the smallest entry: a 4-byte
// length and a 3-byte tag.
constexpr std::uint32_t LongestTag = 6;
constexpr std::uint32_t SmallestEntry = 7;

// The table's "className" when it is a string; refuses the whole write
// otherwise, and refuses a value table whose fields are not numbers.
std::string_view CheckTable(lua_State* state, int index) {
    lua_getfield(state, index, "className");
    // The exact type is tested because lua_isstring would also accept a number.
    if (lua_type(state, -1) != LUA_TSTRING) {
        luaL_error(state, "argument %d: a table sent over the network needs a className", index);
        return {};
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    const std::string_view name(text, length);
    lua_pop(state, 1); // the string stays alive in the table
    if (const ValueClass* value = FindValueClass(name)) {
        for (int i = 0; i < value->fieldCount; ++i) {
            lua_getfield(state, index, value->fields[i]);
            // lua_isnumber also accepts a string that converts, so a field holding "5" passes and
            // NumberField later sends it as 5.
            if (!lua_isnumber(state, -1))
                luaL_error(state, "argument %d: field %s of a %s is not a number", index,
                           value->fields[i], value->constructor + 6);
            lua_pop(state, 1);
        }
    }
    return name;
}

double NumberField(lua_State* state, int index, const char* name) {
    lua_getfield(state, index, name);
    const double value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return value;
}

void WriteTable(lua_State* state, int index, Core::File& file) {
    lua_getfield(state, index, "className");
    std::size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    const std::string_view name(text != nullptr ? text : "", text != nullptr ? length : 0);
    // The name is written and looked up before the pop, while the stack still holds the string it
    // points into. A Point2D with X 3 and Y 4 becomes "ttable", "Point2D", 3, 4.
    file << "ttable" << name;
    const ValueClass* value = FindValueClass(name);
    lua_pop(state, 1);
    if (value == nullptr)
        return;
    for (int i = 0; i < value->fieldCount; ++i)
        file << NumberField(state, index, value->fields[i]);
}

// A u32 length and that many bytes into text; false when they are not all
// there or exceed limit.
template <typename Text>
bool ReadBytes(Core::File& file, Text& text, std::uint64_t limit) {
    std::uint32_t length = 0;
    file >> length;
    // Tested before the text is sized, so a length of 4000000000 with 20 bytes left is refused
    // without allocating for it.
    if (file.Failed() || length > limit || length > file.GetRemaining())
        return false;
    text.assign(length, '\0');
    if (length > 0)
        file.Read(text.data(), length);
    return !file.Failed();
}

// Reads one entry's payload and pushes its value; false when refused.
bool ReadEntry(lua_State* state, Core::File& file) {
    char tagBytes[LongestTag] = {};
    std::uint32_t tagLength = 0;
    file >> tagLength;
    // The tag must fit tagBytes, which needs no terminator because the view below carries the
    // length.
    if (file.Failed() || tagLength > LongestTag || tagLength > file.GetRemaining())
        return false;
    file.Read(tagBytes, tagLength);
    // Room is requested for each entry, since the values already read stay on the stack;
    // lua_checkstack reports failure instead of raising an error.
    if (file.Failed() || !lua_checkstack(state, 12))
        return false;
    const std::string_view tag(tagBytes, tagLength);

    if (tag == "nil" || tag == "tldata" || tag == "tfun" || tag == "tuser") {
        // These kinds have no payload, but the nil keeps the values after them in their positions.
        lua_pushnil(state);
    } else if (tag == "tbool") {
        std::uint8_t flag = 0;
        file >> flag;
        // A short read is noticed only at the final return, after the push; the caller's
        // lua_settop then drops the value.
        lua_pushboolean(state, flag != 0);
    } else if (tag == "tnum") {
        double number = 0;
        file >> number;
        lua_pushnumber(state, number);
    } else if (tag == "string") {
        Core::String text;
        if (!ReadBytes(file, text, file.GetRemaining()))
            return false;
        lua_pushlstring(state, text.data(), text.size());
    } else if (tag == "ttable") {
        Core::String className;
        if (!ReadBytes(file, className, file.GetRemaining()))
            return false;
        const ValueClass* value = FindValueClass(className);
        // The writer sends no fields for such a class, so the next entry starts right after the
        // name.
        if (value == nullptr) {
            lua_pushnil(state);
            return true;
        }
        double numbers[4] = {};
        // All the numbers are read before the constructor runs, so a truncated entry calls no
        // script code.
        for (int i = 0; i < value->fieldCount; ++i)
            file >> numbers[i];
        if (file.Failed())
            return false;
        lua_getfield(state, LUA_GLOBALSINDEX, value->constructor);
        lua_call(state, 0, 1);
        // lua_setfield below needs a table, and a global function of that name may return
        // something else.
        if (!lua_istable(state, -1))
            return false;
        for (int i = 0; i < value->fieldCount; ++i) {
            lua_pushnumber(state, numbers[i]);
            // Pops the number and leaves the table on top, where it ends up as the entry's value.
            lua_setfield(state, -2, value->fields[i]);
        }
    } else {
        return false;
    }
    return !file.Failed();
}

} // namespace Lua::NetworkDetail

void WriteScriptValues(lua_State* state, Core::File& file) {
    using namespace Lua::NetworkDetail;
    const int count = lua_gettop(state);
    // An empty stack writes nothing at all, not even a count of zero.
    if (count == 0)
        return;
    luaL_checkstack(state, 3, "no room to write values");
    std::uint32_t written = 0;
    for (int index = 1; index <= count; ++index) {
        if (lua_type(state, index) == LUA_TTABLE)
            CheckTable(state, index);
        // Threads are left out of the count because the second pass writes no entry for them. The
        // values 1, a coroutine and "a" give a count of 2 and arrive as 1 and "a".
        if (lua_type(state, index) != LUA_TTHREAD)
            ++written;
    }
    file << written;
    for (int index = 1; index <= count; ++index) {
        switch (lua_type(state, index)) {
        case LUA_TNIL:
            file << "nil";
            break;
        case LUA_TBOOLEAN:
            file << "tbool" << static_cast<std::uint8_t>(lua_toboolean(state, index) ? 1 : 0);
            break;
        case LUA_TLIGHTUSERDATA:
            file << "tldata";
            break;
        case LUA_TNUMBER:
            file << "tnum" << static_cast<double>(lua_tonumber(state, index));
            break;
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            // The explicit length keeps zero bytes inside the string.
            file << "string" << std::string_view(text, length);
            break;
        }
        case LUA_TTABLE:
            WriteTable(state, index, file);
            break;
        case LUA_TFUNCTION:
            file << "tfun";
            break;
        case LUA_TUSERDATA:
            file << "tuser";
            break;
        default:
            break;
        }
    }
}

int ReadScriptValues(lua_State* state, Core::File& file) {
    using namespace Lua::NetworkDetail;
    // Values are pushed above whatever the caller already has, and a refusal cuts the stack back
    // to this height, so no partial list is left behind.
    const int base = lua_gettop(state);
    const std::uint32_t count = Core::ReadCount(file, SmallestEntry);
    if (file.Failed())
        return 0;
    for (std::uint32_t entry = 0; entry < count; ++entry) {
        if (!ReadEntry(state, file)) {
            lua_settop(state, base);
            // A refusal such as an unknown tag is not a read error, so the file is marked here for
            // the caller to notice; the returned 0 alone could also mean an empty list.
            file.MarkFailed();
            return 0;
        }
    }
    return static_cast<int>(count);
}
