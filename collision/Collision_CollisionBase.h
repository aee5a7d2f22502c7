#pragma once

// Collision2D::CollisionBase: the root of the collision classes that scripts
// can see (shapes, frames, animations, actors, dynamic objects, tile maps).
//
// It gives them their two leading virtual operations: the script getter
// (always null here) and PushToScript, which pushes a full userdata holding
// the object's address with the metatable registered under the class's
// script name. Core::Base stays without virtual operations; the pool
// allocation comes from it.
//
// The destructor is virtual so that an owner holding a base pointer releases
// the block with the size of the most derived class.

#include "core/Core_Object.h"

struct lua_State;
class LuaScript;
struct BindingTable;

namespace Collision2D {

class CollisionBase : public Core::Base {
public:
    virtual LuaScript* GetScript();
    virtual int PushToScript(lua_State* state) = 0;
    virtual ~CollisionBase() = default;

protected:
    CollisionBase() = default;
    CollisionBase(const CollisionBase&) = default;
    CollisionBase& operator=(const CollisionBase&) = default;
};

// Pushes a borrowed userdata holding address (the object as its own class,
// which the caller's `this` is), with the metatable registered under
// scriptName (none when that name is not installed); returns 1. The script
// binding model's ScriptUserdata::Push.
int PushUserdata(lua_State* state, void* address, const char* scriptName);

} // namespace Collision2D
