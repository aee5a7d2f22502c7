#pragma once

// Orvane::LevelMusic: what a level asks of its jukebox. The jukebox itself
// (playlists, fades, the sound engine's sources) builds on the framework
// in sound/game/ and implements this; the framework never includes
// sound/game/. A level's jukebox that does not
// implement it is held and saved but never driven.
//
// Main thread only.

namespace Orvane {

class LevelMusic {
public:
    virtual ~LevelMusic() = default;
    // The per-frame music logic, dt in seconds.
    virtual void Update(float dt) = 0;
    // Stops the music (fading it out); the level's unload calls it before
    // releasing the jukebox.
    virtual void StopMusic() = 0;
};

} // namespace Orvane
