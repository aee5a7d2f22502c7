#include "framework/Orvane_UpdateClock.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

void UpdateClock::SetUpdateMilliseconds(double milliseconds) {
    if (!(milliseconds > 0.0) || !std::isfinite(milliseconds))
        return;
    updateMilliseconds = milliseconds;
    updateSeconds = static_cast<float>(milliseconds / 1000.0);
}

void UpdateClock::SetMaxUpdatesPerFrame(int count) {
    maxUpdatesPerFrame = std::max(count, 1);
}

void UpdateClock::Restart(double now, double pendingMilliseconds) {
    lastTime = now;
    carried = 0.0;
    pending = pendingMilliseconds >= 0.0 && std::isfinite(pendingMilliseconds) ? pendingMilliseconds
                                                                               : 0.0;
    restarted = true;
}

int UpdateClock::BeginFrame(double now) {
    double elapsed = restarted ? pending : now - lastTime;
    restarted = false;
    pending = 0.0;
    lastTime = now;
    // A clock that went back or cannot be read counts as no time.
    if (!(elapsed >= 0.0) || !std::isfinite(elapsed))
        elapsed = 0.0;
    lastFrameMilliseconds = elapsed;

    const double step = updateMilliseconds;
    const double cap = static_cast<double>(maxUpdatesPerFrame);
    // Near a whole number of updates: exactly that many, and what the frame
    // left of the snap forgives as much of the time carried.
    const double whole = std::round(elapsed / step);
    const double off = std::fabs(elapsed - whole * step);
    if (whole >= 1.0 && whole <= cap && off <= SnapShare * step) {
        elapsed = whole * step;
        const double spare = SnapShare * step - off;
        carried -= std::clamp(carried, -spare, spare);
    }

    const double available = carried + elapsed;
    const double updates = std::floor((available + SlackShare * step) / step);
    if (updates > cap) {
        // The rest is dropped: the game slows down rather than spiral.
        carried = 0.0;
        return maxUpdatesPerFrame;
    }
    if (updates < 1.0) {
        carried = available;
        return 0;
    }
    carried = available - updates * step;
    return static_cast<int>(updates);
}

} // namespace Orvane
