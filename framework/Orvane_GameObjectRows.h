#pragma once

// The method tables of the game-object classes that repeat the game
// object's rows (tile maps, sprites, cameras, sounds) are filled before main
// from the game object's own table, which is constant data by then, so
// both always run the same code:
//
//     ScriptMethod methods[RowCount + 1] = {};
//     bool FillMethods() {
//         const ScriptMethod own[] = {Lua::Method<&Play>("Play"), ...};
//         return FillGameObjectTable(methods, {"ChangeNetworkOwner"}, own) == RowCount;
//     }
//     const bool filled = FillMethods();
//     const BindingTable Sound::scriptBindings{"Sound", methods, nullptr,
//                                              &GameObject::scriptBindings};

#include "core/Lua_BindingTable.h"

#include <cstddef>
#include <initializer_list>
#include <span>

namespace Orvane {

// Fills table with the game object's rows in their order but those named in
// leftOut, then rows, then the end row. Rows without a name are skipped;
// rows beyond table's room (its size less the end row) are dropped. Returns
// the number of rows before the end row.
std::size_t FillGameObjectTable(std::span<ScriptMethod> table,
                                std::initializer_list<const char*> leftOut,
                                std::span<const ScriptMethod> rows);

// The game object's row named name; the end row (no name) when it has none.
ScriptMethod GameObjectRow(const char* name);

} // namespace Orvane
