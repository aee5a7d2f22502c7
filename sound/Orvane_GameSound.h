#pragma once

// What the game-side sound classes (Orvane::Sound, Orvane::JukeBox) reach of
// the running game: its sound engine and its folder. They build on the
// framework; the engine below (orvane_sound) never includes this.
//
// Main thread only.

#include "core/Core_String.h"

class SoundEngine;

namespace Orvane::GameSound {

// The running game's sound engine, or null when no game (or no engine) exists:
// every sound operation then does nothing.
SoundEngine* Engine();
// The running game's folder (the executable's folder without the game).
Core::String Directory();

} // namespace Orvane::GameSound
