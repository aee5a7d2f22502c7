#pragma once

// The millisecond clock and the stopwatch of the engine.

namespace Core {

// Milliseconds from a monotonic clock, as a double. Any thread may call it.
double GetTime();

// Sleeps until GetTime() reads at least time (an absolute deadline on the
// same clock, so a late wake-up never adds to the next wait); returns at once
// for a time already past. Signals do not cut the sleep short.
void SleepUntil(double time);

// A stopwatch owned by one thread. There is no stop: a timer runs from Start
// until Reset.
class Timer {
public:
    // Starts a timer that is not running; a running timer is not restarted.
    void Start();
    // Milliseconds since Start while running; 0 for a new or reset timer.
    double GetElapsed() const;
    void Reset();
    bool IsRunning() const { return running; }

private:
    double start = 0.0;
    bool running = false;
};

} // namespace Core
