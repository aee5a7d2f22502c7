/*
 * Copies rows out of the game object's method table, in bulk or singly by name; both walks rely on
 * its last row having a null name.
 */
#include "framework/Orvane_GameObjectRows.h"

#include "framework/Orvane_GameObject.h"

#include <algorithm>
#include <cstring>

namespace Orvane {

std::size_t FillGameObjectTable(std::span<ScriptMethod> table,
                                std::initializer_list<const char*> leftOut,
                                std::span<const ScriptMethod> rows) {
    // An empty table has no slot even for the end row, and size() - 1 would wrap around.
    if (table.empty())
        return 0;
    const std::size_t room = table.size() - 1;
    std::size_t next = 0;
    const auto add = [&](const ScriptMethod& row) {
        // next stops at room, so table[next] below is always a valid slot: a table of 4 takes 3
        // rows.
        if (row.name != nullptr && next < room)
            table[next++] = row;
    };
    for (const ScriptMethod* row = GameObject::scriptBindings.methods; row->name != nullptr;
         ++row) {
        const bool skipped = std::any_of(leftOut.begin(), leftOut.end(), [row](const char* name) {
            return std::strcmp(row->name, name) == 0;
        });
        if (!skipped)
            add(*row);
    }
    // leftOut is not applied here, and a name already copied is added a second time.
    for (const ScriptMethod& row : rows)
        add(row);
    table[next] = Lua::EndOfMethods;
    return next;
}

ScriptMethod GameObjectRow(const char* name) {
    for (const ScriptMethod* row = GameObject::scriptBindings.methods; row->name != nullptr; ++row)
        if (std::strcmp(row->name, name) == 0)
            return *row;
    return Lua::EndOfMethods;
}

} // namespace Orvane
