#include "game/generated/Cadrith_SceneryRows.h"

#include "game/generated/Cadrith_MyLevelFactory.h"

const SceneryRows& GetSceneryRows(std::int32_t level) {
    static constexpr SceneryRows none{};
    switch (level) {
    case 0:
        return level0SceneryRows;
    case 1:
        return level1SceneryRows;
    case 2:
        return level2SceneryRows;
    case 3:
        return level3SceneryRows;
    case 4:
        return level4SceneryRows;
    case 5:
        return level5SceneryRows;
    case 6:
        return level6SceneryRows;
    case 7:
        return level7SceneryRows;
    case 8:
        return level8SceneryRows;
    case 9:
        return level9SceneryRows;
    default:
        return none;
    }
}

const char* GetLayer1SourceName(std::int32_t level) {
    static constexpr const char* names[MyLevelFactory::LevelCount] = {
        "Cadrith_MyLevelFactory_0_1", "Cadrith_MyLevelFactory_1_1", "Cadrith_MyLevelFactory_2_1",
        "Cadrith_MyLevelFactory_3_1", "Cadrith_MyLevelFactory_4_1", "Cadrith_MyLevelFactory_5_1",
        "Cadrith_MyLevelFactory_6_1", "Cadrith_MyLevelFactory_7_1", "Cadrith_MyLevelFactory_8_1",
        "Cadrith_MyLevelFactory_9_1",
    };
    if (level < 0 || level >= MyLevelFactory::LevelCount)
        return MyLevelFactory::SourceName;
    return names[level];
}
