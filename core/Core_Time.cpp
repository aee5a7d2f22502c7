#include "core/Core_Time.h"

#include <ctime>

namespace Core {

double GetTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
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
