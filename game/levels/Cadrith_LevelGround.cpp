/*
 * Selects a level's terrain constant by its number, so a caller needs no level's name. Numbers
 * outside 0 to 9 share one empty terrain, so the returned reference is valid for any argument.
 */
#include "game/levels/Cadrith_LevelGround.h"

namespace CadrithTerrain {

namespace LevelGroundDetail {
// Its other members keep their defaults, such as stripRows 4, so the -1 is what marks it.
constexpr LevelTerrain none{.level = -1};
} // namespace LevelGroundDetail

const LevelTerrain& TerrainOf(int level) {
    switch (level) {
    case 0:
        return GroundOfLevel0;
    case 1:
        return GroundOfLevel1;
    case 2:
        return GroundOfLevel2;
    case 3:
        return GroundOfLevel3;
    case 4:
        return GroundOfLevel4;
    case 5:
        return GroundOfLevel5;
    case 6:
        return GroundOfLevel6;
    case 7:
        return GroundOfLevel7;
    case 8:
        return GroundOfLevel8;
    case 9:
        return GroundOfLevel9;
    default:
        return LevelGroundDetail::none;
    }
}

} // namespace CadrithTerrain
