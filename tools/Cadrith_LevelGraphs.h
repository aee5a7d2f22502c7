#pragma once
// The play levels 2 to 8 as floor graphs for the reachability check, made
// from each level's own description (game/levels/): the named floors of its
// ground, the season objects of its tile map rows (vines, mushrooms, water
// and the ice it freezes to) and the season links its ground lists. The
// start and the portal floors are placed so the start marker stands 33
// above its floor (level3: 34) and the portal likewise.
//
// Units: world pixels, y up, tile maps anchored at their bottom-left corner.

#include "tools/Cadrith_Reachability.h"

#include <optional>

namespace Cadrith {

// The graphs of the play levels 2 to 8. Level 9 ("end") is not a play
// level: its walking figure has a body and no gravity and its level has no
// segments, so it has no graph; nor have the splash and the menu.
std::optional<LevelGraph> MainLevelGraph(int level);

// Where a box of the level rows comes to rest: the lowest point of its body
// (the bottom circle) is 38 below its position.
inline constexpr float boxRestDrop = 38;

// The character's centre above the floor it stands on.
inline constexpr float characterStandHeight = 33;

} // namespace Cadrith
