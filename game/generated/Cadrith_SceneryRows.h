#pragma once

// The scenery rows of a level's layer1: its tile maps, sounds and particle
// systems, each list in creation order. Each level that has scenery defines
// its table (Level<N>_<Name>_WorldScenery) beside its rows, in
// game/levels/Cadrith_LevelN.cpp; a new table is declared below and added
// to SceneryRows' switch. The
// census tests and the content tool read every row through SceneryRows.

#include "game/generated/Cadrith_ParticleSystemRow.h"
#include "game/generated/Cadrith_SoundRow.h"
#include "game/generated/Cadrith_SpriteRow.h"
#include "game/generated/Cadrith_TileMapRow.h"

#include <span>

namespace LevelContent {

struct SceneryTable {
    const ContentFile* file = nullptr;
    std::span<const TileMapRow> tileMaps{};
    std::span<const SoundRow> sounds{};
    std::span<const ParticleSystemRow> particleSystems{};
};

extern const SceneryTable Level1_LevelMenu_WorldScenery;
extern const SceneryTable Level2_Tutorial1_WorldScenery;
extern const SceneryTable Level3_Tutorial2_WorldScenery;
extern const SceneryTable Level4_Tutorial3_WorldScenery;
extern const SceneryTable Level5_Tutorial4_WorldScenery;
extern const SceneryTable Level6_Level1_WorldScenery;
extern const SceneryTable Level7_Level2_WorldScenery;
extern const SceneryTable Level8_Level3_WorldScenery;
extern const SceneryTable Level9_End_WorldScenery;

// The table of level `level`'s layer1 file; an empty one (no file, no
// rows) for a level without scenery.
SceneryTable SceneryRows(int level);

} // namespace LevelContent
