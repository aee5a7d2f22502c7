#pragma once

// The scenery rows of each level: its tile maps, sounds and particle
// systems, each list in creation order. The lists of level N are defined in
// Cadrith_MyLevelFactory_N_1 beside the populate functions that run them;
// tests and tools read them here.

#include "game/generated/Cadrith_ParticleSystemRow.h"
#include "game/generated/Cadrith_SoundRow.h"
#include "game/generated/Cadrith_TileMapRow.h"

#include <cstdint>
#include <span>

struct SceneryRows {
    std::span<const TileMapRow> tileMaps = {};
    std::span<const SoundRow> sounds = {};
    std::span<const ParticleSystemRow> particleSystems = {};
};

extern const SceneryRows level0SceneryRows;
extern const SceneryRows level1SceneryRows;
extern const SceneryRows level2SceneryRows;
extern const SceneryRows level3SceneryRows;
extern const SceneryRows level4SceneryRows;
extern const SceneryRows level5SceneryRows;
extern const SceneryRows level6SceneryRows;
extern const SceneryRows level7SceneryRows;
extern const SceneryRows level8SceneryRows;
extern const SceneryRows level9SceneryRows;

// The rows of level 0 to 9; empty lists for any other index.
const SceneryRows& GetSceneryRows(std::int32_t level);

// The name the allocations of level's "layer1" content are filed under,
// "Cadrith_MyLevelFactory_<level>_1"; "Cadrith_MyLevelFactory" outside 0
// to 9.
const char* GetLayer1SourceName(std::int32_t level);
