/*
 * Picks a level's scenery table by number; the copy returned holds only views of the rows, which
 * stay in the level's own table.
 */
#include "game/generated/Cadrith_SceneryRows.h"

LevelContent::SceneryTable LevelContent::SceneryRows(int level) {
    switch (level) {
    case 1: return Level1_LevelMenu_WorldScenery;
    case 2: return Level2_Tutorial1_WorldScenery;
    case 3: return Level3_Tutorial2_WorldScenery;
    case 4: return Level4_Tutorial3_WorldScenery;
    case 5: return Level5_Tutorial4_WorldScenery;
    case 6: return Level6_Level1_WorldScenery;
    case 7: return Level7_Level2_WorldScenery;
    case 8: return Level8_Level3_WorldScenery;
    case 9: return Level9_End_WorldScenery;
    // Level 0, the splash, lands here like any number outside 1 to 9: null file, three empty
    // spans.
    default: return {};
    }
}
