#pragma once

// Reports of files the program needed and could not read (a picture, a
// sound, the resource folder itself), on standard error so that a user who
// sees a grey window or hears nothing learns why. Each path is reported once
// per process however often it is asked for; the caller goes on with its
// placeholder.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>

namespace Core {

// Prints "<what> cannot be read: <path> (<consequence>)" the first time path
// is reported; false, and nothing printed, for a path already reported.
// Safe from any thread.
bool ReportUnreadable(std::string_view what, std::string_view path,
                      std::string_view consequence = "a placeholder stands in");

// Our lines on standard error are written holding this turn. Code that
// points standard error elsewhere for a while (the sound engine, while
// OpenAL Soft lists and opens devices, possibly on a thread of its own)
// holds it for that while (StandardErrorAway), so that no line of ours goes
// there with the drivers' chatter: the line waits instead.
class StandardErrorTurnLock {
public:
    void lock();
    void unlock();
    // False, not holding it, when it stayed taken for the whole wait.
    bool try_lock_for(std::chrono::milliseconds wait);

private:
    std::mutex guard;
    std::condition_variable freed;
    bool held = false;
};
StandardErrorTurnLock& StandardErrorTurn();

// How long a line of ours waits for its turn. A device open that hangs must
// not take a fatal error's last words with it: past this wait the line goes
// straight to where standard error pointed before it was held away.
inline constexpr std::chrono::milliseconds StandardErrorWait{1000};

// Writes text (whole lines, each with its newline) to standard error in its
// turn, waiting at most StandardErrorWait for it; never lost, never a hang.
void WriteStandardError(std::string_view text);

// For its lifetime holds the turn and, when `away`, points standard error
// at /dev/null, keeping the real one for lines that cannot wait.
class StandardErrorAway {
public:
    explicit StandardErrorAway(bool away = true);
    ~StandardErrorAway();
    StandardErrorAway(const StandardErrorAway&) = delete;
    StandardErrorAway& operator=(const StandardErrorAway&) = delete;

private:
    std::lock_guard<StandardErrorTurnLock> turn;
    bool holdsAway = false;
};

} // namespace Core
