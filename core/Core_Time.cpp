/*
 * Reads the monotonic clock in milliseconds; the sleep and the stopwatch use that same clock, so
 * setting the system's date does not disturb them.
 */
#include "core/Core_Time.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace Core {

double GetTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

void SleepUntil(double time) {
    // The negated test also returns for NaN.
    if (!(time > 0.0))
        return;
    const double seconds = std::floor(time / 1000.0);
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(seconds);
    // A time of 1234.5 gives 1 second and 234500000 nanoseconds.
    deadline.tv_nsec = static_cast<long>((time - seconds * 1000.0) * 1.0e6);
    // clock_nanosleep rejects a nanosecond field of a full second, so a value rounded up that far
    // is carried.
    if (deadline.tv_nsec >= 1000000000L) {
        ++deadline.tv_sec;
        deadline.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void Timer::Start() {
    if (running)
        return;
    running = true;
    start = GetTime();
}

double Timer::GetElapsed() const {
    return running ? GetTime() - start : 0.0;
}

void Timer::Reset() {
    start = 0.0;
    running = false;
}

} // namespace Core
