#pragma once

// ScriptUserdata: how an object reaches a script.
//
// A borrowed userdata holds one pointer, the object's address (8 bytes
// here), with the metatable registered under the class's script name. It
// does not own the object: no reference is taken and nothing happens when
// the script drops it. This is what every PushToScript pushes.
//
// A script-owned userdata holds the address and the object itself, in one
// block: values the engine makes only for a script (the shapes returned by
// the math bindings) live as long as the script keeps them, and the class's
// __gc destroys them when it does not.
//
// A counted userdata is a borrowed one that also holds one reference of its
// engine object: objects the engine makes only for a script (a copy from a
// "Clone" row) live as long as the script keeps them, and as long as anyone
// else counts them. It has the class's methods through a second metatable,
// the class's own entries plus a __gc that hands the reference back. The
// collector can run inside any engine call that touches the script state,
// so the reference is not released there: it waits until ReleaseCollected,
// which the game calls at the start of an update and the script engine after
// its state has closed.
//
// Arguments that should be objects are taken only from userdata whose
// metatable is the expected class's (or one extending it): any other value,
// a foreign userdata or one without a metatable, counts as no object.

#include "core/Lua_BindingTable.h"

#include <cstddef>
#include <new>
#include <type_traits>

struct lua_State;

class ScriptUserdata {
public:
    // Pushes a borrowed userdata holding held, with the metatable of the
    // registry entry scriptName (none when the name is not installed);
    // returns 1.
    static int Push(lua_State* state, void* held, const char* scriptName);

    // Pushes object through its PushToScript as a counted userdata (see
    // above) and takes the reference; returns what PushToScript returned.
    // A class whose metatable is not installed gets a borrowed userdata and
    // no reference. Nothing is pushed for null (returns 0).
    static int PushCounted(lua_State* state, Core::Object* object);

    // Whether the value at index is a counted userdata.
    static bool IsCounted(lua_State* state, int index);

    // Releases the references of counted userdata the collector has freed
    // since the last call, until none is left (a destructor that reaches the
    // script state may free more). Never from inside a script call.
    static void ReleaseCollected();
    // How many released references are waiting.
    static std::size_t CollectedCount();

    // Pushes a script-owned copy of value with T's metatable; returns 1.
    template <typename T>
    static int PushOwned(lua_State* state, const T& value);

    // The held address when the value at index is a userdata of table's
    // class or of a class extending it; null for anything else.
    static void* ToHeld(lua_State* state, int index, const BindingTable& table);

    // The object at index as T (T::scriptBindings names its table), or null.
    template <typename T>
    static T* To(lua_State* state, int index) {
        void* held = ToHeld(state, index, T::scriptBindings);
        return held != nullptr ? Lua::FromHeld<T>(held) : nullptr;
    }

    // Whether the userdata at index owns its object (a PushOwned block).
    static bool IsOwned(lua_State* state, int index);

    // The layout of a script-owned block: the held address first, as in a
    // borrowed userdata, then the object it points to.
    template <typename T>
    struct OwnedBlock {
        void* held;
        T object;
    };

private:
    static void* NewBlock(lua_State* state, std::size_t size);
    static void SetMetatable(lua_State* state, const char* scriptName);
};

template <typename T>
int ScriptUserdata::PushOwned(lua_State* state, const T& value) {
    static_assert(!std::is_base_of_v<Core::Object, T>,
                  "engine objects are counted, not owned by scripts");
    static_assert(alignof(OwnedBlock<T>) <= alignof(std::max_align_t) &&
                      alignof(OwnedBlock<T>) <= 8,
                  "a userdata block is aligned to 8 bytes");
    static_assert(sizeof(OwnedBlock<T>) > sizeof(void*));
    auto* block = static_cast<OwnedBlock<T>*>(NewBlock(state, sizeof(OwnedBlock<T>)));
    T* object = new (&block->object) T(value);
    block->held = object;
    SetMetatable(state, T::scriptBindings.scriptName);
    return 1;
}

namespace Lua {

// The destroyOwned entry of a class's BindingTable.
template <typename T>
void DestroyOwned(void* object) {
    static_cast<T*>(object)->~T();
}

} // namespace Lua
