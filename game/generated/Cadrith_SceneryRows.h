#pragma once

// The scenery rows of a level's layer1: its tile maps, sounds and particle
// systems, each list in creation order. Each level that has scenery defines
// its table (SceneryTable_N_1) beside its rows, in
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

extern const SceneryTable SceneryTable_1_1;
extern const SceneryTable SceneryTable_2_1;
extern const SceneryTable SceneryTable_3_1;
extern const SceneryTable SceneryTable_4_1;
extern const SceneryTable SceneryTable_5_1;
extern const SceneryTable SceneryTable_6_1;
extern const SceneryTable SceneryTable_7_1;
extern const SceneryTable SceneryTable_8_1;
extern const SceneryTable SceneryTable_9_1;

// The table of level `level`'s layer1 file; an empty one (no file, no
// rows) for a level without scenery.
SceneryTable SceneryRows(int level);

} // namespace LevelContent
