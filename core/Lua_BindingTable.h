#pragma once

// The script binding model: how an engine class shows itself to scripts.
//
// A class that scripts may use keeps, beside its own source, a static
// BindingTable: its script name (the name of its metatable in the script
// state's registry), its method table and, for plain data classes, its
// property table. A static BindingRegistration next to the table enters it in
// the process-wide list, and the script engine's start-up installs every
// listed table into the shared state without knowing the classes
// (Lua::InstallRegisteredBindings). Programs link the engine libraries whole,
// so the registrations survive the static link.
//
//     // Input_KeyboardImpBindings.cpp
//     constexpr ScriptMethod keyboardMethods[] = {
//         Lua::Method<&ScriptIsPressed>("IsPressed"),
//         ...
//         Lua::EndOfMethods,
//     };
//     const BindingTable KeyboardImp::scriptBindings{"KeyboardImp", keyboardMethods};
//     static const BindingRegistration keyboardRegistration(KeyboardImp::scriptBindings);
//
// Objects reach a script as a ScriptUserdata (core/Lua_ScriptUserdata.h)
// whose metatable is the class's.
//
// Every bound operation follows one convention: it sees its script arguments
// from stack index 1 on (the dispatch has removed the object; operations of
// rows made with Lua::InPlaceMethod find the object at 1 and their
// arguments from 2), does nothing and returns no result when given too few
// arguments or a tested argument of the wrong kind, and returns the number
// of results it pushed. Numbers, integers and names are read with the
// library's checks, so a value that cannot be converted raises a script
// error in the calling script.
//
// Main thread only; the tables are constant data, complete before main runs.

#include "core/Core_Object.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

struct lua_State;

// A bound operation: held is the address the object's userdata holds (see
// Lua::FromHeld), the arguments start at stack index 1; returns the number
// of results pushed.
using ScriptFunction = int (*)(void* held, lua_State* state);

// The entry point of a row as scripts call it: (object, arguments...).
using ScriptEntry = int (*)(lua_State* state);

// One row of a method table. A table ends with a row whose name and
// function are both null (Lua::EndOfMethods).
struct ScriptMethod {
    const char* name;
    std::uint32_t reserved; // always 0
    ScriptFunction function;
    // The row's own dispatch, made by Lua::Method (or Lua::InPlaceMethod): it
    // checks the object, takes it off (or leaves it) and calls the operation
    // directly. Null for rows written by hand, which the generic dispatch
    // serves.
    ScriptEntry entry = nullptr;
};

// A typed property accessor: the script state and the address of the field;
// returns the number of results pushed. A setter reads the assigned value
// from stack index 3 (object, key, value, as the assignment metamethod gets
// them).
using ScriptPropertyAccessor = int (*)(lua_State* state, void* field);

// One row of a property table, ended by an all-zero row
// (Lua::EndOfProperties). offset is the field's byte offset from the
// address the userdata holds.
struct ScriptProperty {
    const char* name;
    ScriptPropertyAccessor setter;
    ScriptPropertyAccessor getter;
    std::uint32_t offset;
};

struct BindingTable {
    // The metatable's name in the registry; PushToScript looks it up.
    const char* scriptName;
    // Ended by Lua::EndOfMethods.
    const ScriptMethod* methods;
    // Ended by Lua::EndOfProperties; null for a class without properties.
    const ScriptProperty* properties = nullptr;
    // The table of the class this one extends: an object of this class is
    // accepted wherever one of base's is asked for. Method rows are not
    // inherited; each table lists every row its class supports.
    const BindingTable* base = nullptr;
    // Destroys the object inside a script-owned userdata (ScriptUserdata::
    // PushOwned) when the script drops it; null for classes that scripts
    // never own.
    void (*destroyOwned)(void* object) = nullptr;
};

// Enters a table in the process-wide list at static initialisation. Tables
// registered twice under one script name: the first installed stays.
class BindingRegistration {
public:
    explicit BindingRegistration(const BindingTable& table);
    BindingRegistration(const BindingRegistration&) = delete;
    BindingRegistration& operator=(const BindingRegistration&) = delete;

    // The registered tables, most recent first (a list threaded through the
    // registrations themselves: nothing is allocated before main).
    static const BindingRegistration* First();
    const BindingRegistration* Next() const { return next; }
    const BindingTable& Table() const { return table; }

private:
    const BindingTable& table;
    const BindingRegistration* next;
};

namespace Lua {

// From the address a userdata holds to the object: engine objects are held
// as their Core::Object address (PushToScript stores `this` as an Object*),
// plain classes such as the math shapes as their own address.
template <typename T>
T* FromHeld(void* held) {
    if constexpr (std::is_base_of_v<Core::Object, T>)
        return static_cast<T*>(static_cast<Core::Object*>(held));
    else
        return static_cast<T*>(held);
}

// The call of one bound operation: a member function of the class, or a free
// function taking the object first.
template <auto Function>
struct ScriptCall;

template <typename T, int (T::*Function)(lua_State*)>
struct ScriptCall<Function> {
    static int Call(void* held, lua_State* state) { return (FromHeld<T>(held)->*Function)(state); }
};

template <typename T, int (T::*Function)(lua_State*) const>
struct ScriptCall<Function> {
    static int Call(void* held, lua_State* state) { return (FromHeld<T>(held)->*Function)(state); }
};

template <typename T, int (*Function)(T&, lua_State*)>
struct ScriptCall<Function> {
    static int Call(void* held, lua_State* state) { return Function(*FromHeld<T>(held), state); }
};

namespace BindingDetail {
// The block of the last object an operation's rows accepted, which decides
// when a row keeps its object: a hint only, never read through (see
// CheckObject). One per operation.
using LastObjectHint = std::atomic<const void*>;
template <auto Function>
constinit inline LastObjectHint lastObjectOf{nullptr};

// The object of a row's call: the held address when argument 1 is a
// userdata of the row's class or of one extending it, null otherwise. The
// object stays where it is.
void* CheckObject(lua_State* state, LastObjectHint& hint);
// The same, the object then taken off the arguments (when found; the stack
// is left alone otherwise).
void* TakeObject(lua_State* state, LastObjectHint& hint);
// Runs an operation that expects its object in place (arguments from index
// 2) from a caller that has taken the object off: a placeholder goes where
// the object was.
int CallWithPlaceholder(void* held, lua_State* state, ScriptFunction function);
} // namespace BindingDetail

template <auto Function>
int DirectCall(lua_State* state) {
    void* held = BindingDetail::TakeObject(state, BindingDetail::lastObjectOf<Function>);
    return held != nullptr ? ScriptCall<Function>::Call(held, state) : 0;
}

template <auto Function>
int InPlaceCall(lua_State* state) {
    void* held = BindingDetail::CheckObject(state, BindingDetail::lastObjectOf<Function>);
    return held != nullptr ? ScriptCall<Function>::Call(held, state) : 0;
}

template <auto Function>
int PlaceholderCall(void* held, lua_State* state) {
    return BindingDetail::CallWithPlaceholder(held, state, &ScriptCall<Function>::Call);
}

// A method row: Lua::Method<&Class::Operation>("Name"). The operation sees
// its script arguments from stack index 1 (the object is taken off first).
template <auto Function>
constexpr ScriptMethod Method(const char* name) {
    return {name, 0, &ScriptCall<Function>::Call, &DirectCall<Function>};
}

// A method row whose operation finds the object still at stack index 1 and
// its script arguments from index 2 on (what a script wrote as
// object:Operation(a, b) arrives as 1 = object, 2 = a, 3 = b). Taking the
// object off shifts the whole stack, a large part of a small query's cost:
// rows that scripts call every frame (the device queries) use this form.
// The row's function (the generic convention, arguments from 1) puts a
// placeholder in the object's place.
template <auto Function>
constexpr ScriptMethod InPlaceMethod(const char* name) {
    return {name, 0, &PlaceholderCall<Function>, &InPlaceCall<Function>};
}

inline constexpr ScriptMethod EndOfMethods{nullptr, 0, nullptr, nullptr};
inline constexpr ScriptProperty EndOfProperties{nullptr, nullptr, nullptr, 0};

// Installs one class's metatable in state's registry under its script name:
// __index resolves method names through the method table, then property
// names through the property table; __newindex assigns properties; __gc
// destroys script-owned objects. A name already installed is left as it is.
void InstallBindingTable(lua_State* state, const BindingTable& table);
// Installs every registered table.
void InstallRegisteredBindings(lua_State* state);
// The global value constructors "CreatePoint", "CreateVector",
// "CreateColor" and "CreateSize": each returns a fresh table whose field
// "className" is "Point2D", "Vector2D", "Color" or "Size", with the fields
// "X", "Y" / "R", "G", "B", "A" / "Width", "Height" taken from its
// arguments in that order (0 when absent, alpha 1).
void InstallValueConstructors(lua_State* state);

// The class table of the userdata at index (by its metatable), or null for
// any other value.
const BindingTable* TableOf(lua_State* state, int index);

// The table installed under name in state, or null.
const BindingTable* FindInstalledTable(lua_State* state, const char* scriptName);

// Typed property accessors.
int GetFloat(lua_State* state, void* field); // float: pushes a number; 1
int SetFloat(lua_State* state, void* field); // float = argument 3 (number check); 0
int GetByte(lua_State* state, void* field);  // u8: pushes a number; 1
int SetByte(lua_State* state, void* field);  // u8 = NarrowToByte(argument 3); 0
int GetBool(lua_State* state, void* field);  // u8: pushes a boolean; 1
int SetBool(lua_State* state, void* field);  // u8 = 1 when argument 3 is true; 0
int GetInt(lua_State* state, void* field);   // i32: pushes an integer; 1
int SetInt(lua_State* state, void* field);   // i32 = argument 3 (integer check); 0

// A script number read with the library's number check (argument index), as
// a float: values beyond the float range become infinities instead of the
// undefined narrowing of a plain cast.
float CheckFloat(lua_State* state, int index);
float NarrowToFloat(double value);

// A script number narrowed to a byte: truncated toward zero, then its low 8
// bits (300.7 gives 44, -1.5 gives 255). NaN and infinities give 0. A plain
// float-to-byte cast would be undefined for most of these values.
std::uint8_t NarrowToByte(double value);

} // namespace Lua
