// The ground of the main levels 6 to 9 (none yet: their terrain is still to
// be laid out).

#include "tools/Cadrith_Terrain.h"

namespace CadrithTerrain {

namespace Levels6To9 {
constexpr LevelTerrain levels[] = {{.level = 6}, {.level = 7}, {.level = 8}, {.level = 9}};
constexpr LevelTerrain none{.level = -1};
} // namespace Levels6To9

const LevelTerrain& TerrainOfLevels6To9(int level) {
    if (level < 6 || level > 9)
        return Levels6To9::none;
    return Levels6To9::levels[level - 6];
}

} // namespace CadrithTerrain
