#pragma once

// Orvane::LevelFactory: how the game learns its levels. The game holds one
// (counted) for the whole run and asks it how many levels there are, which
// index a level name has, and a newly built level for an index, after
// telling it to forget the objects of the previous level. The game derives
// its own factory; no instance of this class exists.
//
// Its operations follow Core::Object's in this order.

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>

namespace Orvane {

class Level;

class LevelFactory : public Core::Object {
public:
    // Valid indexes are 0 to count - 1.
    virtual std::int32_t GetLevelsCount() = 0;
    // A new, fully populated level (layers, viewports, objects entered in
    // their layers, jukebox), or null for an index the factory does not
    // know. The caller counts it.
    virtual Level* CreateLevel(std::uint32_t index) = 0;
    // Every level builder calls it with its level index once the level is
    // complete; empty unless a factory wants to know.
    virtual void OnLevelCreated(std::int32_t) { EmptyFunction(); }
    // Forgets the factory's per-level object pointers; the game calls it at
    // every level switch before CreateLevel.
    virtual void ClearLevelObjects() = 0;
    // True and the index when name is one of the factory's levels.
    virtual bool GetLevelIndex(const Core::String& name, std::int32_t& index) = 0;
};

} // namespace Orvane
