#include "game/generated/Cadrith_SceneryRows.h"

LevelContent::SceneryTable LevelContent::SceneryRows(int level) {
    switch (level) {
    case 1: return SceneryTable_1_1;
    case 2: return SceneryTable_2_1;
    case 3: return SceneryTable_3_1;
    case 4: return SceneryTable_4_1;
    case 5: return SceneryTable_5_1;
    case 6: return SceneryTable_6_1;
    case 7: return SceneryTable_7_1;
    case 8: return SceneryTable_8_1;
    case 9: return SceneryTable_9_1;
    default: return {};
    }
}
