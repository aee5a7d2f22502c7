// The script table of the tile-bank entry, "TileBankEntry": the two bytes as
// properties, no methods.

#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_TileBankEntry.h"

#include <cstddef>

namespace Orvane::TileBankEntryBindings {

constexpr ScriptMethod methods[] = {Lua::EndOfMethods};

constexpr ScriptProperty properties[] = {
    {"Column", &Lua::SetByte, &Lua::GetByte, offsetof(TileBankEntry, Column)},
    {"Row", &Lua::SetByte, &Lua::GetByte, offsetof(TileBankEntry, Row)},
    Lua::EndOfProperties,
};

} // namespace Orvane::TileBankEntryBindings

const BindingTable Orvane::TileBankEntry::scriptBindings{
    "TileBankEntry", Orvane::TileBankEntryBindings::methods,
    Orvane::TileBankEntryBindings::properties, nullptr, &Lua::DestroyOwned<Orvane::TileBankEntry>};

int Orvane::TileBankEntry::PushToScript(lua_State* state) const {
    return ScriptUserdata::PushOwned(state, *this);
}

namespace Orvane::TileBankEntryBindings {
const BindingRegistration registration(TileBankEntry::scriptBindings);
} // namespace Orvane::TileBankEntryBindings
