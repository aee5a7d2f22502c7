// The script table of the tile bank, "TileBank": one row.

#include "core/Lua_ScriptArguments.h"
#include "core/Lua_ScriptUserdata.h"
#include "framework/Orvane_TileBank.h"
#include "math/Lua_MathValues.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Orvane::TileBankBindings {

// SetAnimation(tile, n, frame 1 .. frame n, duration 1 .. duration n).
int SetAnimation(TileBank& bank, lua_State* state) {
    const int count = lua_gettop(state);
    if (count < 4 || !lua_isuserdata(state, 1))
        return 0;
    const TileBankEntry* tile = ScriptUserdata::To<TileBankEntry>(state, 1);
    if (tile == nullptr)
        return 0;
    // The frames and durations must all be there: a count beyond the
    // arguments given would read past the stack.
    const auto given = Lua::IndexBelow(luaL_checknumber(state, 2),
                                       static_cast<std::uint64_t>((count - 2) / 2 + 1));
    if (!given)
        return 0;
    const auto n = static_cast<int>(*given);
    Core::Vector<TileBankEntry> frames;
    Core::Vector<float> durations;
    for (int i = 0; i < n; ++i) {
        const TileBankEntry* frame = ScriptUserdata::To<TileBankEntry>(state, 3 + i);
        if (frame == nullptr)
            return 0;
        frames.push_back(*frame);
    }
    for (int i = 0; i < n; ++i)
        durations.push_back(Lua::CheckFloat(state, 3 + n + i));
    bank.SetAnimation(*tile, frames, durations);
    return 0;
}

constexpr ScriptMethod methods[] = {
    Lua::Method<&SetAnimation>("SetAnimation"),
    Lua::EndOfMethods,
};

} // namespace Orvane::TileBankBindings

const BindingTable Orvane::TileBank::scriptBindings{"TileBank", Orvane::TileBankBindings::methods};

namespace Orvane::TileBankBindings {
const BindingRegistration registration(TileBank::scriptBindings);
} // namespace Orvane::TileBankBindings
