#pragma once
// The stand-in terrain of the play levels 2 to 8 as floor graphs: the
// floor spans the objects of the level rows stand on, the vines, the mushroom caps and the season links. The
// generator's reachability test walks them; the start and the portal floors
// are placed so the start marker stands 33 above its floor (level3: 34) and
// the portal likewise.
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
