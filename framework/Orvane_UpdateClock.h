#pragma once

// Orvane::UpdateClock: how many fixed updates each frame of a game runs.
//
// The game advances in updates of one fixed length (1/60 s unless the game
// chooses another), whatever the length of the frames the machine gives: a
// frame runs as many updates as the real time since the last frame holds
// and carries the remainder to the next. A game then jumps as high, walks
// as fast and times its state machines the same on a 50 Hz screen, a
// loaded machine and after a stall, since every update sees the same dt.
// Nothing is forgiven: over any stretch the game's updates keep the clock
// (to within an update), whether the frames are 16.7, 17.6 or 20 ms long.
//
// Each frame asks once, at its start (BeginFrame, with the frame clock's
// reading in milliseconds); the answer is the number of updates to run,
// from 0 (a frame shorter than an update: nothing new to draw) to the cap.
// A frame that would need more than the cap runs the cap and drops the
// rest: below 1000 / (cap x length) frames a second (15 at the defaults)
// the game slows down instead of spending ever longer frames catching up.
//
// Tuned together with the frame lock (Engine::RenderingApplication, in
// engine/): the lock ends frames on a fixed grid of deadlines, one period
// apart, each frame late by its own wake-up and message pump; vertical
// sync ends them on the display's refreshes, each measured late by its own
// wake from the swap. Either way a frame's length is the period plus its
// lateness less the last frame's: the lengths scatter by a millisecond or
// more while their sum keeps the grid. The clock runs one update for each
// such frame, carrying the scatter as time borrowed or owed, and runs a
// second update (or none) only where the frames' sum has gained (or lost)
// an update on the game's: steadily every 5th frame on a 50 Hz display,
// every 18th at frames of 17.6 ms, every 1,000th at 59.94 Hz, never from
// the scatter alone.
//
// Restart says that the time up to now is not the game's (a level was
// built, a saved game loaded): the next frame counts none of it, and the
// one after it counts from that frame's start.
//
// Times are milliseconds of the frame clock (a double); the update's dt is
// GetUpdateSeconds, a float, the same for every update.

namespace Orvane {

class UpdateClock {
public:
    // The update length a game gets unless it chooses one: what movement
    // tuned at 60 frames a second was tuned for.
    static constexpr double DefaultUpdateMilliseconds = 1000.0 / 60.0;
    // At most this many updates a frame (see above).
    static constexpr int DefaultMaxUpdatesPerFrame = 4;
    // The longest update a game may choose: 250 ms, four updates a second.
    // Movement tuned per update already steps in visible jumps there, and
    // every per-update loop (animation frames, particles, timers) does a
    // quarter second's work at once. A longer length is ignored, and a
    // replay frame whose dt is longer is refused (no recording holds one).
    static constexpr double MaxUpdateMilliseconds = 250.0;

    // Tuning, as shares of one update (2.08 and 4.17 ms at 60 updates a
    // second). The time carried stays from minus (1 - SlackShare) to plus
    // (1 - SlackShare) of an update (14.6 ms): the game is never further
    // behind or ahead of the clock than that.
    //
    // SlackShare: a frame runs another update once the time carried comes
    // within this share of a whole update, borrowing the rest from the next
    // frames. A frame measured a little short of its update after one
    // measured exactly on it (a swap's wake-up, a timer's jitter) still
    // runs its update. Larger slack lets the game run further ahead of the
    // clock and brings the second update of a frame sooner; none at all
    // makes a frame measured a hair short empty.
    static constexpr double SlackShare = 1.0 / 8.0;
    // OnTimeShare: a frame at least an update less this share long (12.5
    // ms at 60 updates a second) runs at least one update, even when
    // earlier frames left the time carried short of it, unless the game
    // would then be further ahead of the clock than the bound above (a run
    // of frames shorter than an update: 75 Hz, frames of 15.7 ms). The
    // frames on a grid after a late one come early by as much, and a late
    // frame counted first (the one after a level was built) leaves every
    // frame after it early: with only the slack to borrow, each of them
    // would be empty and the next doubled. Keep it well under half an
    // update: a frame of 8.3 ms (120 Hz) is a frame between updates, not a
    // late one.
    static constexpr double OnTimeShare = 1.0 / 4.0;

    // The length of every update, in milliseconds; a length that is not a
    // positive number of at most MaxUpdateMilliseconds is ignored.
    void SetUpdateMilliseconds(double milliseconds);
    double GetUpdateMilliseconds() const { return updateMilliseconds; }
    // The dt every update receives: the length in seconds.
    float GetUpdateSeconds() const { return updateSeconds; }
    // The cap; counts below 1 are taken as 1.
    void SetMaxUpdatesPerFrame(int count);
    int GetMaxUpdatesPerFrame() const { return maxUpdatesPerFrame; }

    // The time up to now is not the game's: the carried time is dropped,
    // and the next frame counts no time.
    void Restart();
    // A frame begins at now: the updates it runs.
    int BeginFrame(double now);

    // The real time the last frame counted, in milliseconds (none after a
    // restart): what a saved game keeps as the last frame's duration.
    double GetLastFrameMilliseconds() const { return lastFrameMilliseconds; }
    // The time carried to the next frame, in milliseconds: from minus to
    // less than plus an update less the slack (negative: the game is
    // ahead of the clock).
    double GetCarriedMilliseconds() const { return carried; }
    // Whether the clock restarted since the last BeginFrame.
    bool IsRestarted() const { return restarted; }

private:
    double updateMilliseconds = DefaultUpdateMilliseconds;
    float updateSeconds = static_cast<float>(DefaultUpdateMilliseconds / 1000.0);
    int maxUpdatesPerFrame = DefaultMaxUpdatesPerFrame;
    double lastTime = 0.0;
    double carried = 0.0;
    double lastFrameMilliseconds = 0.0;
    bool restarted = true;
};

} // namespace Orvane
