#pragma once

// What the game-side sound classes (Orvane::Sound, Orvane::JukeBox) reach of
// the running game: its sound engine and its folder. They build on the
// framework; the engine below (orvane_sound) never includes this.
//
// Main thread only.

#include "core/Core_String.h"

class SoundEngine;

namespace Orvane::GameSound {

// The running game's sound engine; without a game the fallback engine (null
// unless a tool set one), and every sound operation then does nothing.
SoundEngine* Engine();
// The engine used while no game runs: tools and fuzz targets that read
// sound records without a window. The caller keeps it alive; null clears.
void SetFallbackEngine(SoundEngine* engine);
// The running game's folder (the executable's folder without the game).
Core::String Directory();

} // namespace Orvane::GameSound
