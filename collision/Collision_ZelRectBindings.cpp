// The script table of Collision2D::ZelRect, "ZelRect": its four sides as
// number properties. Rectangles handed out by value are script-owned copies.

#include "collision/Collision_ZelRect.h"
#include "core/Lua_BindingTable.h"
#include "core/Lua_ScriptUserdata.h"

#include <cstddef>

namespace Collision2D::ZelRectBindings {

constexpr ScriptMethod methods[] = {
    Lua::EndOfMethods,
};

constexpr ScriptProperty properties[] = {
    {"top", &Lua::SetFloat, &Lua::GetFloat, offsetof(ZelRect, top)},
    {"left", &Lua::SetFloat, &Lua::GetFloat, offsetof(ZelRect, left)},
    {"right", &Lua::SetFloat, &Lua::GetFloat, offsetof(ZelRect, right)},
    {"bottom", &Lua::SetFloat, &Lua::GetFloat, offsetof(ZelRect, bottom)},
    Lua::EndOfProperties,
};

const BindingRegistration registration(ZelRect::scriptBindings);

} // namespace Collision2D::ZelRectBindings

namespace Collision2D {

const BindingTable ZelRect::scriptBindings{"ZelRect", ZelRectBindings::methods,
                                           ZelRectBindings::properties, nullptr,
                                           &Lua::DestroyOwned<ZelRect>};

} // namespace Collision2D
