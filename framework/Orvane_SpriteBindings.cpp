// The script table of the sprite, "Sprite": the game object's rows (without
// "ChangeNetworkOwner", and with "AddManagedObject" moved behind
// "RunScript"), the network data rows, the sprite rows, then "Clone".

#include "core/Core_File.h"
#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Lua_NetworkValues.h"
#include "framework/Orvane_GameObjectRows.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_Viewport.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::SpriteBindings {

// Without a network stream the script's values are dropped and the call still succeeds.
int SaveNetworkData(Sprite& sprite, lua_State* state) {
    if (Core::File* stream = sprite.GetNetworkStream())
        WriteScriptValues(state, *stream);
    return 0;
}

int LoadNetworkData(Sprite& sprite, lua_State* state) {
    Core::File* stream = sprite.GetNetworkStream();
    // The number of results is whatever ReadScriptValues reports; without a stream the script gets
    // none.
    return stream != nullptr ? ReadScriptValues(state, *stream) : 0;
}

// The setter is a template argument, so each row of the table gets a plain function of its own. A
// call without an argument leaves the flag as it is and does not count as false.
template <void (Sprite::*Set)(bool)>
int SetFlag(Sprite& sprite, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    (sprite.*Set)(Lua::ToBoolean(state, 1));
    return 0;
}

template <bool (Sprite::*Get)() const>
int GetFlag(Sprite& sprite, lua_State* state) {
    lua_pushboolean(state, (sprite.*Get)() ? 1 : 0);
    return 1;
}

// A flag of the drawable; false without one.
template <bool (Engine::Sprite::*Get)() const>
int GetDrawableFlag(Sprite& sprite, lua_State* state) {
    const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable();
    lua_pushboolean(state, drawable && ((*drawable).*Get)() ? 1 : 0);
    return 1;
}

// Get is auto because the getters differ in return type; the cast brings them all to Lua's number
// type.
template <auto Get>
int GetNumber(Sprite& sprite, lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>((sprite.*Get)()));
    return 1;
}

int GetCurrentFrameDelay(Sprite& sprite, lua_State* state) {
    const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable();
    // A sprite without a drawable reports 0, so scripts need no check of their own.
    lua_pushnumber(state, drawable ? drawable->GetCurrentFrame().delay : 0.0f);
    return 1;
}

int GetFrameDelay(Sprite& sprite, lua_State* state) {
    if (!Lua::HasArguments(state, 2))
        return 0;
    // The animation comes first, then the frame. Both are needed: with only one the call returns
    // no value, which is not the same as a delay of 0.
    lua_pushnumber(state,
                   sprite.GetFrameDelay(Lua::CheckClamped(state, 1), Lua::CheckClamped(state, 2)));
    return 1;
}

// Like GetNumber, for getters that take an animation index as the script's first argument.
template <auto Get>
int AnimationNumber(Sprite& sprite, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    lua_pushnumber(state, static_cast<lua_Number>((sprite.*Get)(Lua::CheckClamped(state, 1))));
    return 1;
}

// An optional boolean at index; false when absent.
bool OptionalForce(lua_State* state, int index) {
    return Lua::HasArguments(state, index) && Lua::ToBoolean(state, index);
}

// The first argument is the index, the optional second one is force. A call with the index alone
// passes false.
template <void (Sprite::*Set)(std::int32_t, bool)>
int SetIndex(Sprite& sprite, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    (sprite.*Set)(Lua::CheckClamped(state, 1), OptionalForce(state, 2));
    return 0;
}

template <void (Engine::Sprite::*Go)(bool)>
int GoToFrame(Sprite& sprite, lua_State* state) {
    // Goes straight to the drawable, since the sprite has no relay for these two moves; without a
    // drawable nothing happens.
    if (const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable())
        ((*drawable).*Go)(OptionalForce(state, 1));
    return 0;
}

int SetAnimationSpeed(Sprite& sprite, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    sprite.SetAnimationSpeed(Lua::CheckFloat(state, 1));
    return 0;
}

int GetAnimationSpeed(Sprite& sprite, lua_State* state) {
    const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable();
    lua_pushnumber(state, drawable ? drawable->GetAnimationSpeed() : 0.0f);
    return 1;
}

int Play(Sprite& sprite, lua_State* state) {
    // Play() and Play(true) start the animation, while Play(false) does the same as Stop().
    sprite.Play(!Lua::HasArguments(state, 1) || Lua::ToBoolean(state, 1));
    return 0;
}

int Stop(Sprite& sprite, lua_State*) {
    sprite.Play(false);
    return 0;
}

int Pause(Sprite& sprite, lua_State*) {
    // Unlike Stop, this does not go through Play(false), which rewinds to frame 0.
    sprite.Pause();
    return 0;
}

int SetCurrentAnimationName(Sprite& sprite, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable();
    // Tested before the argument is read, so on a sprite without a drawable even an argument of
    // the wrong type raises no error.
    if (!drawable)
        return 0;
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const Core::String name(text, length);
    // Naming the current animation does nothing, even with force, which matches how
    // SetCurrentAnimationIndex treats the current index.
    if (name != drawable->GetCurrentAnimationName())
        drawable->SetCurrentAnimationName(name, OptionalForce(state, 2));
    return 0;
}

int GetCurrentAnimationName(Sprite& sprite, lua_State* state) {
    const Core::Ref<Engine::Sprite>& drawable = sprite.GetDrawable();
    // A local string keeps the characters in place until Lua has made its own copy in the push
    // below.
    const Core::String name = drawable ? drawable->GetCurrentAnimationName() : Core::String();
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

// A viewport object, or the index of a viewport of the running level.
int IsInViewport(Sprite& sprite, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Stays null when no viewport is found, and Sprite::IsInViewport answers false for null.
    Viewport* viewport = nullptr;
    if (lua_isuserdata(state, 1)) {
        viewport = ScriptUserdata::To<Viewport>(state, 1);
    } else if (lua_type(state, 1) == LUA_TNUMBER) {
        // With no running level, or with a negative index, the viewport stays null and the script
        // gets false. The type test above takes real numbers only, so the string "1" does not
        // count as an index.
        const Level* level = GetRunningLevel();
        const std::int32_t index = Lua::CheckClamped(state, 1);
        if (level != nullptr && index >= 0)
            viewport = level->GetViewport(static_cast<std::uint32_t>(index));
    } else {
        // Any other type gives no value at all, not false.
        return 0;
    }
    lua_pushboolean(state, sprite.IsInViewport(viewport) ? 1 : 0);
    return 1;
}

int SetCollisionActorIndex(Sprite& sprite, lua_State* state) {
    if (!Lua::HasArguments(state, 1))
        return 0;
    // Values below -1 end up as -1, no actor: a script that passes -5 reads the sprite as having
    // none.
    sprite.SetCollisionActorIndex(Lua::CheckClamped(state, 1));
    return 0;
}

template <void (Sprite::*Set)(const Math::Color&)>
int SetColor(Sprite& sprite, lua_State* state) {
    // Anything but a table is ignored and the colour stays as it was.
    if (!Lua::HasArguments(state, 1) || !lua_istable(state, 1))
        return 0;
    (sprite.*Set)(LuaToColor(state, 1));
    return 0;
}

template <const Math::Color& (Sprite::*Get)() const>
int GetColor(Sprite& sprite, lua_State* state) {
    const Math::Color& color = (sprite.*Get)();
    // LuaPushColor gives the number of values it pushed, which is the result count Lua expects
    // here.
    return LuaPushColor(state, color.r, color.g, color.b, color.a);
}

// The list in FillMethods has 44 rows, which leaves 109 for those kept from the game object's
// table. Adding or removing a row in either place means changing this number too. The array has
// one entry more, for the end of the table.
constexpr std::size_t RowCount = 153;
// Filled before main from the game object's table, which is constant data.
ScriptMethod methods[RowCount + 1] = {};

// The game object's rows but "ChangeNetworkOwner", with "AddManagedObject"
// moved behind "RunScript" (the game object's last row), then its own.
bool FillMethods() {
    // Names skipped while the game object's rows are copied. AddManagedObject is among them
    // because the list below puts it back as its first row; otherwise it would appear twice.
    const auto leftOut = {"AddManagedObject", "ChangeNetworkOwner"};
    using S = Sprite;
    using E = Engine::Sprite;
    // The row order here is the order in the table. The first row is looked up by name in the game
    // object's table, so the binding stays defined in one place.
    const ScriptMethod own[] = {
        GameObjectRow("AddManagedObject"),
        Lua::Method<&SaveNetworkData>("SaveNetworkData"),
        Lua::Method<&LoadNetworkData>("LoadNetworkData"),
        Lua::Method<&SetFlag<&S::SetFlipHorizontal>>("SetFlipHorizontal"),
        Lua::Method<&GetFlag<&S::GetFlipHorizontal>>("GetFlipHorizontal"),
        Lua::Method<&SetFlag<&S::SetFlipVertical>>("SetFlipVertical"),
        Lua::Method<&GetFlag<&S::GetFlipVertical>>("GetFlipVertical"),
        Lua::Method<&GetCurrentFrameDelay>("GetCurrentFrameDelay"),
        Lua::Method<&GetFrameDelay>("GetFrameDelay"),
        Lua::Method<&AnimationNumber<&S::GetFramesCount>>("GetFramesCount"),
        Lua::Method<&AnimationNumber<&S::GetFrameWidth>>("GetFrameWidth"),
        Lua::Method<&AnimationNumber<&S::GetFrameHeight>>("GetFrameHeight"),
        Lua::Method<&SetIndex<&S::SetCurrentFrameIndex>>("SetCurrentFrameIndex"),
        Lua::Method<&GetNumber<&S::GetCurrentFrameIndex>>("GetCurrentFrameIndex"),
        Lua::Method<&GetDrawableFlag<&E::IsEndOfAnimation>>("IsEndOfAnimation"),
        Lua::Method<&SetFlag<&S::SetLoop>>("SetLoop"),
        Lua::Method<&GetDrawableFlag<&E::GetLoop>>("GetLoop"),
        Lua::Method<&GoToFrame<&E::GoToFirstFrame>>("GoToFirstFrame"),
        Lua::Method<&GoToFrame<&E::GoToLastFrame>>("GoToLastFrame"),
        Lua::Method<&SetAnimationSpeed>("SetAnimationSpeed"),
        Lua::Method<&GetAnimationSpeed>("GetAnimationSpeed"),
        Lua::Method<&Play>("Play"),
        Lua::Method<&Stop>("Stop"),
        Lua::Method<&GetDrawableFlag<&E::IsPlaying>>("IsPlaying"),
        Lua::Method<&Pause>("Pause"),
        Lua::Method<&GetDrawableFlag<&E::IsPaused>>("IsPaused"),
        Lua::Method<&GetNumber<&S::GetAnimationsCount>>("GetAnimationsCount"),
        Lua::Method<&SetIndex<&S::SetCurrentAnimationIndex>>("SetCurrentAnimationIndex"),
        Lua::Method<&GetNumber<&S::GetCurrentAnimationIndex>>("GetCurrentAnimationIndex"),
        Lua::Method<&SetCurrentAnimationName>("SetCurrentAnimationName"),
        Lua::Method<&GetCurrentAnimationName>("GetCurrentAnimationName"),
        Lua::Method<&IsInViewport>("IsInViewport"),
        Lua::Method<&SetFlag<&S::SetHUDObject>>("SetHUDObject"),
        Lua::Method<&GetFlag<&S::IsHUDObject>>("IsHUDObject"),
        Lua::Method<&SetCollisionActorIndex>("SetCollisionActorIndex"),
        Lua::Method<&SetFlag<&S::SetVisibleCollisionData>>("SetVisibleCollisionData"),
        Lua::Method<&GetFlag<&S::GetVisibleCollisionData>>("GetVisibleCollisionData"),
        Lua::Method<&SetColor<&S::SetCollisionDataColor>>("SetCollisionDataColor"),
        Lua::Method<&GetColor<&S::GetCollisionDataColor>>("GetCollisionDataColor"),
        Lua::Method<&SetFlag<&S::SetVisibleBoundingRectangle>>("SetVisibleBoundingRectangle"),
        Lua::Method<&GetFlag<&S::GetVisibleBoundingRectangle>>("GetVisibleBoundingRectangle"),
        Lua::Method<&SetColor<&S::SetBoundingRectangleColor>>("SetBoundingRectangleColor"),
        Lua::Method<&GetColor<&S::GetBoundingRectangleColor>>("GetBoundingRectangleColor"),
        Lua::Method<&CloneForScript>("Clone"),
    };
    // True when the rows copied and the rows added come to exactly RowCount.
    return FillGameObjectTable(methods, leftOut, own) == RowCount;
}

// Its initialiser is what runs FillMethods. It stands above the registration at the end, so the
// rows are in place before the table is registered.
const bool filled = FillMethods();

} // namespace Orvane::SpriteBindings

// Holds only the address of methods, which does not change when the rows are filled in. The last
// argument names the game object's table as the parent of this one.
const BindingTable Orvane::Sprite::scriptBindings{"Sprite", Orvane::SpriteBindings::methods,
                                                  nullptr, &Orvane::GameObject::scriptBindings};

namespace Orvane::SpriteBindings {
// Has to stay below both filled and scriptBindings, as it uses the finished table.
const BindingRegistration registration(Sprite::scriptBindings);
} // namespace Orvane::SpriteBindings
