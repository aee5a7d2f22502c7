#pragma once

// The level content's sound objects as data. One creator,
// MyLevelFactory::CreateSound (Cadrith_MyLevelFactory_CreateSound.cpp),
// makes a row into its Orvane::Sound. The rows stand in their level's
// layer1 file, Cadrith_MyLevelFactory_N_1, in creation order, right after
// the level's tile maps.
//
// The game finds a sound by its object name and plays it ("jump",
// "slice_click", "slice_release", the four season names, "rain"); the
// file name is the row's business only. Every sound is made silent except
// a row that plays at creation (the ambience of a cave).
//
// What CreateSound does with a row, in order:
//   1. the path "<game folder>\Resources\Sounds\" + wave;
//   2. Orvane::Sound(path, mode, intensity, looping, splitFraction,
//      preload), which takes its data from the sound engine at once, into
//      its levelObjectPointers slot;
//   3. name, position, Play(false) for a row that plays at creation (before
//      the volume: the new source starts at 1 and takes the volume at
//      once), volume, pitch 1, lifetime 0;
//   4. the object into layer1, not networked, no owner.
// The one allocation goes through the engine's allocation entry under the
// row's file name and line. A missing WAV file leaves the object without
// data: it exists under its name and Play fails.
//
// The constructor values default to what most of the game's sounds use:
// heard at the listener (mode 0), reference distance 10, one shot, one
// piece, loaded by the sound engine's size rule. The ambient rain is
// .mode = 1, .intensity = 100.0f, .looping = true.

#include "game/generated/Cadrith_SpriteRow.h"

#include <cstdint>

namespace LevelContent {

struct SoundRow {
    const ContentFile* file = nullptr;
    std::int32_t line = 0;
    // Place in its layer's creation order (the "#" column), from 1.
    std::int16_t order = 0;
    std::int16_t slot = 0;
    // The object name the game plays it by.
    const char* name = "";
    // The WAV file under "<game folder>\Resources\Sounds\".
    const char* wave = "";
    // The source's gain: 1, 0.78 for every "jump", 0.98 for every "rain".
    float volume = 1.0f;
    // World units; heard only in modes 1 and 2.
    Point position{};
    // 0 at the listener, 1 at the position in the listening camera's
    // plane, 2 in the plane of the object's own layer.
    std::int32_t mode = 0;
    // Reference distance of the distance model, world units.
    float intensity = 10.0f;
    bool looping = false;
    // 0: one piece; above 0: that share of the data is an intro before the
    // repeating part.
    float splitFraction = 0.0f;
    // true: always loaded whole, never streamed.
    bool preload = false;
    bool playAtCreation = false;
};

} // namespace LevelContent
