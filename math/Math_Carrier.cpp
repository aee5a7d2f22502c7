/*
 * Forwards a shape's address and metatable name to ScriptUserdata::Push and returns its result.
 */
#include "math/Math_Carrier.h"

#include "core/Lua_ScriptUserdata.h"

namespace Math::Detail {

int PushShape(lua_State* state, void* address, const char* name) {
    return ScriptUserdata::Push(state, address, name);
}

} // namespace Math::Detail
