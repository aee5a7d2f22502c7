#pragma once

// One sound object of a level's "layer1" as data: MyLevelFactory::
// CreateSound builds the Orvane::Sound a row describes. The rows of level N
// stand in creation order in Cadrith_MyLevelFactory_N_1
// (Cadrith_SceneryRows.h gathers them).
//
// The game finds a sound by its object name and plays it ("jump",
// "slice_click", "slice_release", the four season names, "rain"); the file
// name is nobody's business but the row's. Every row's sound is made
// silent, except a row that plays at creation (the ambience of a cave).
//
// The constructor values after the path default to what 21 of the game's
// sounds use: heard at the listener (mode 0), reference distance 10, one
// shot, one piece, loaded by the sound engine's size rule.

#include <cstdint>

struct SoundRow {
    // The level (0 to 9): the allocations are filed under
    // "Cadrith_MyLevelFactory_<level>_1".
    std::int32_t level = 0;
    // The line of the row in its file, for the allocation.
    std::int32_t line = 0;
    // Entry of levelObjectPointers (0 to 449).
    std::int32_t slot = 0;
    // The object name the game plays it by.
    const char* name = "";
    // The WAV file under "<game folder>\Resources\Sounds\".
    const char* file = "";
    // The source's gain: 1, 0.78 for every "jump", 0.98 for every "rain".
    float volume = 1.0f;
    // World units; heard only in modes 1 and 2.
    float x = 0.0f;
    float y = 0.0f;
    // 0 at the listener, 1 at (x, y) in the listening camera's plane, 2 in
    // the plane of the object's own layer.
    std::int32_t mode = 0;
    // Reference distance of the distance model, world units.
    float intensity = 10.0f;
    bool looping = false;
    // 0: one piece; above 0: that share of the data is an intro before the
    // repeating part.
    float splitFraction = 0.0f;
    // true: always loaded whole, never streamed.
    bool preload = false;
    // Played (without rewinding) before its volume is set, so the new
    // source starts at gain 1 for the rest of that frame.
    bool playAtCreation = false;
};
