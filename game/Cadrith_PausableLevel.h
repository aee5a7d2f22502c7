#pragma once

// PausableLevel: what a level answers when the game's objects ask whether
// the running level is paused.
//
// The playable levels carry a pause flag (set while their pause menu is
// open); season objects, selection boxes and the camera stand still while
// it is set. The other levels (splash, main menu, end screen) have no pause
// menu and read as not paused. A level class with a pause flag derives from
// Orvane::Level and from this interface; nothing else needs to know the
// class.
//
//     class GameLevel_Class : public Orvane::Level, public PausableLevel {
//         bool IsPaused() const override { return paused != 0; }
//     };
//
// Main thread only.

namespace Orvane {
class Level;
}

class PausableLevel {
public:
    virtual ~PausableLevel() = default;

    // Whether the level's pause menu holds the game still now.
    virtual bool IsPaused() const = 0;
};

// True when level is a PausableLevel that answers paused; false for null and
// for every other level.
bool IsLevelPaused(const Orvane::Level* level);

// IsLevelPaused on the running game's current level; false without a game
// or before its first level.
bool IsCurrentLevelPaused();
