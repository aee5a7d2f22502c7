// The script table of the sprite animation, "SpriteAnimation". Its first
// two rows are both "SetName" on purpose: the table keeps the system's own
// row order and count.

#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "framework/Orvane_SpriteAnimation.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::SpriteAnimationBindings {

// The object arrives as animation, so stack index 1 is the script's first argument. A call without
// it changes nothing and returns no value.
int SetName(SpriteAnimation& animation, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // luaL_checkstring also takes a number, as its text, and raises a script error for other
    // types.
    animation.SetName(luaL_checkstring(state, 1));
    return 0;
}

int GetName(SpriteAnimation& animation, lua_State* state) {
    // The getters here read the engine animation, the one sprites play, and not the wrapper's own
    // copy.
    const Core::String& name = animation.GetEngineAnimation()->GetName();
    // The length is passed along, so the text does not have to end at its first zero byte.
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int GetFrameWidth(SpriteAnimation& animation, lua_State* state) {
    lua_pushnumber(state, animation.GetEngineAnimation()->GetFrameWidth());
    return 1;
}

int GetFrameHeight(SpriteAnimation& animation, lua_State* state) {
    lua_pushnumber(state, animation.GetEngineAnimation()->GetFrameHeight());
    return 1;
}

int GetFramesCount(SpriteAnimation& animation, lua_State* state) {
    lua_pushnumber(state, animation.GetEngineAnimation()->GetFramesCount());
    return 1;
}

// A frame outside the list has delay 0.
int GetFrameDelay(SpriteAnimation& animation, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // A negative index wraps to a large unsigned one, -1 to 4294967295, and so counts as outside
    // the list.
    const auto index = static_cast<std::uint32_t>(Lua::CheckClamped(state, 1));
    lua_pushnumber(state, animation.GetEngineAnimation()->GetFrame(index).delay);
    return 1;
}

int SetLoopStartingFrame(SpriteAnimation& animation, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Set through the wrapper, which updates its own copy and the engine animation;
    // GetLoopStartingFrame then reads the latter.
    animation.SetLoopStartingFrame(Lua::CheckClamped(state, 1));
    return 0;
}

int GetLoopStartingFrame(SpriteAnimation& animation, lua_State* state) {
    lua_pushnumber(state, animation.GetEngineAnimation()->GetLoopStartingFrame());
    return 1;
}

int SetLoopEndingFrame(SpriteAnimation& animation, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    animation.SetLoopEndingFrame(Lua::CheckClamped(state, 1));
    return 0;
}

int GetLoopEndingFrame(SpriteAnimation& animation, lua_State* state) {
    lua_pushnumber(state, animation.GetEngineAnimation()->GetLoopEndingFrame());
    return 1;
}

// Lua::EndOfMethods has to stay the last row, as the table is handed on below without a count.
constexpr ScriptMethod methods[] = {
    Lua::Method<&SetName>("SetName"),
    Lua::Method<&SetName>("SetName"),
    Lua::Method<&GetName>("GetName"),
    Lua::Method<&GetFrameWidth>("GetFrameWidth"),
    Lua::Method<&GetFrameHeight>("GetFrameHeight"),
    Lua::Method<&GetFramesCount>("GetFramesCount"),
    Lua::Method<&GetFrameDelay>("GetFrameDelay"),
    Lua::Method<&SetLoopStartingFrame>("SetLoopStartingFrame"),
    Lua::Method<&GetLoopStartingFrame>("GetLoopStartingFrame"),
    Lua::Method<&SetLoopEndingFrame>("SetLoopEndingFrame"),
    Lua::Method<&GetLoopEndingFrame>("GetLoopEndingFrame"),
    Lua::EndOfMethods,
};

} // namespace Orvane::SpriteAnimationBindings

const BindingTable Orvane::SpriteAnimation::scriptBindings{
    "SpriteAnimation", Orvane::SpriteAnimationBindings::methods};

namespace Orvane::SpriteAnimationBindings {
// Stands below scriptBindings because objects at namespace scope in one source file are
// initialised in the order of their definitions.
const BindingRegistration registration(SpriteAnimation::scriptBindings);
} // namespace Orvane::SpriteAnimationBindings
