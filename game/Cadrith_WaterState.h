#pragma once

// WaterState: the one record the water and cloud handlers share, for the
// whole program. A cloud turned to fall rains on the water below it: the
// water rises one row per riseInterval seconds of game time, faster with
// more raining cloud columns (5 s for one, 6 - n s for n up to 5, 1 s from
// then on), until it is full, when the rain stops (fall on the clouds again
// starts it again). Every season object's start resets it, so it restarts
// with every level.
//
// Rows count from the water's position upwards; waterLevel is the row the
// next rise fills. A saved game carries the state (SaveWaterState).
//
// Main thread only, without a lock: the frame loop is its only user.

#include "framework/Orvane_ObjectLink.h"

#include <cstdint>
#include <vector>

class BasicSpriteClass;
namespace Core {
class File;
}

struct WaterState {
    // The most raining columns counted: the count is 8 bits wide, and one
    // column may report again with every selection.
    static constexpr std::int8_t MaxRainClouds = 127;
    // Seconds between rises for the first raining column.
    static constexpr float FirstRiseInterval = 5.0f;

    // A cell the next water update changes.
    enum class TileChange : std::int8_t {
        NewSurface = 1,  // a new surface tile (bank column 0 or 1 at random)
        BelowSurface = 2 // the former surface, now deep water (bank column 2)
    };
    // Cell indexes are full integers, so that no map is too wide for them.
    struct PendingTileChange {
        std::int32_t column = 0;
        std::int32_t row = 0;
        TileChange kind = TileChange::NewSurface;
    };

    // The "floatBar" sprite the last water start found, or null. Not
    // counted: every water start finds it again, and a bar that dies (or
    // whose level is gone) reads as missing.
    Orvane::ObjectLink<BasicSpriteClass> floatBar;
    // While set, the water rises.
    std::uint8_t isRaining = 0;
    // Raining cloud columns over water, 0 to MaxRainClouds.
    std::int8_t rainClouds = 0;
    // The row the next rise fills.
    std::int8_t waterLevel = 0;
    // Game time in seconds of the last rise or of the start of the rain.
    float lastRiseTime = 0.0f;
    // Seconds between rises.
    float riseInterval = 0.0f;
    // Filled by a rise, applied and emptied by the same water update. A
    // standard vector: the record lives as long as the program, past the
    // engine's pool.
    std::vector<PendingTileChange> pendingTileChanges;

    // Rain off, counters and times 0; floatBar and the pending list stay.
    void Reset();
};

// The program's water state.
WaterState& GetWaterState();

// The water state in a saved game (MyGame's record): isRaining, rainClouds,
// waterLevel, lastRiseTime and riseInterval. A load sets them when the
// whole record reads, empties the pending changes (an update applies its
// own) and finds the "floatBar" of the loaded level again, as a water's
// start does.
void SaveWaterState(Core::File& file);
void LoadWaterState(Core::File& file);

// The game time the rain runs on, in seconds (the game's clock; it runs on
// while the pause menu is open).
float GetRainClock();

// A cloud column started raining over water: the rain starts (first rise
// FirstRiseInterval seconds from now) or rains faster.
void RainCloudAdded();
// A raining column stopped: slower rain, or none once no column rains.
void RainCloudRemoved();
