#pragma once

// Orvane::UpdateClock: how many fixed updates each frame of a game runs.
//
// The game advances in updates of one fixed length (1/60 s unless the game
// chooses another), whatever the length of the frames the machine gives: a
// frame runs as many updates as the real time since the last frame holds
// and carries the remainder to the next. A game then jumps as high, walks
// as fast and times its state machines the same on a 50 Hz screen, a
// loaded machine and after a stall, since every update sees the same dt.
//
// Each frame asks once, at its start (BeginFrame, with the frame clock's
// reading in milliseconds); the answer is the number of updates to run,
// from 0 (a frame shorter than an update: nothing new to draw) to the cap.
// A frame that would need more than the cap runs the cap and drops the
// rest: below 1000 / (cap x length) frames a second (15 at the defaults)
// the game slows down instead of spending ever longer frames catching up.
//
// Restart says that the time up to now is not the game's (a level was
// built, a saved game loaded): the next frame counts only the time given
// to it (none unless a loaded game says otherwise) and the one after it
// counts from that frame's start.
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

    // Tuning, as shares of one update (1.04 ms and 2.08 ms at 60 updates a
    // second):
    //
    // SnapShare: a frame within this share of a whole number of updates
    // counts as exactly that many, and the part of the share the frame did
    // not need forgives as much of the time carried from earlier frames.
    // The frame lock ends a frame on its period or a little after it (the
    // wake from the wait, the message pump between frames: frames measure
    // 16.67 to about 17.5 ms at 60 frames a second, about 1 in 100 later
    // still), and vertical sync ends it on the display's refresh, which may
    // be 59.94 Hz. Summed, that lateness would make every 100th to 200th
    // frame run two updates and show a hitch; snapped and forgiven, every
    // such frame runs one, and the game runs up to 6 % slower (or, on
    // frames a little short, faster) than the clock instead (0.1 % on a
    // 59.94 Hz display, 1 % at frames of 33.0 ms). Keep it well under the
    // gap to the next common refresh rate (50 Hz frames are 3.33 ms longer
    // than an update): a 50 Hz screen must not be snapped to 60 updates a
    // second, and frames that are not snapped forgive nothing.
    static constexpr double SnapShare = 1.0 / 16.0;
    // SlackShare: an update runs once the carried time comes within this
    // share of a whole update; the little borrowed is paid back by the next
    // frame. Frames that end on the refresh but are measured a little early
    // and then late (the wake from a swap, a timer's jitter) then run
    // neither empty nor doubled frames. Larger slack lets lateness that is
    // not snapped reach a doubled frame sooner; none at all makes every
    // frame measured short of an update (and of the snap) empty.
    static constexpr double SlackShare = 1.0 / 8.0;

    // The length of every update, in milliseconds; a length that is not a
    // positive finite number is ignored.
    void SetUpdateMilliseconds(double milliseconds);
    double GetUpdateMilliseconds() const { return updateMilliseconds; }
    // The dt every update receives: the length in seconds.
    float GetUpdateSeconds() const { return updateSeconds; }
    // The cap; counts below 1 are taken as 1.
    void SetMaxUpdatesPerFrame(int count);
    int GetMaxUpdatesPerFrame() const { return maxUpdatesPerFrame; }

    // The time before now is not the game's: the carried time is dropped,
    // and the next frame counts pendingMilliseconds (a negative or
    // unmeasurable value counts as none) instead of the time since now.
    void Restart(double now, double pendingMilliseconds = 0.0);
    // A frame begins at now: the updates it runs.
    int BeginFrame(double now);

    // The real time the last frame counted, in milliseconds (the pending
    // time after a restart): what a saved game keeps as the last frame's
    // duration.
    double GetLastFrameMilliseconds() const { return lastFrameMilliseconds; }
    // The time carried to the next frame, in milliseconds: from minus the
    // slack to less than an update less the slack.
    double GetCarriedMilliseconds() const { return carried; }
    // Whether the clock restarted since the last BeginFrame.
    bool IsRestarted() const { return restarted; }

private:
    double updateMilliseconds = DefaultUpdateMilliseconds;
    float updateSeconds = static_cast<float>(DefaultUpdateMilliseconds / 1000.0);
    int maxUpdatesPerFrame = DefaultMaxUpdatesPerFrame;
    double lastTime = 0.0;
    double carried = 0.0;
    double pending = 0.0;
    double lastFrameMilliseconds = 0.0;
    bool restarted = true;
};

} // namespace Orvane
