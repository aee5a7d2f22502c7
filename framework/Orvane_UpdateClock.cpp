#include "framework/Orvane_UpdateClock.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

void UpdateClock::SetUpdateMilliseconds(double milliseconds) {
    if (!(milliseconds > 0.0 && milliseconds <= MaxUpdateMilliseconds))
        return;
    updateMilliseconds = milliseconds;
    updateSeconds = static_cast<float>(milliseconds / 1000.0);
}

void UpdateClock::SetMaxUpdatesPerFrame(int count) {
    maxUpdatesPerFrame = std::max(count, 1);
}

void UpdateClock::Restart() {
    carried = 0.0;
    restarted = true;
}

int UpdateClock::BeginFrame(double now) {
    double elapsed = restarted ? 0.0 : now - lastTime;
    restarted = false;
    lastTime = now;
    // A clock that went back or cannot be read counts as no time.
    if (!(elapsed >= 0.0) || !std::isfinite(elapsed))
        elapsed = 0.0;
    lastFrameMilliseconds = elapsed;

    const double step = updateMilliseconds;
    const double cap = static_cast<double>(maxUpdatesPerFrame);
    const double available = carried + elapsed;
    double updates = std::floor((available + SlackShare * step) / step);
    // A frame about an update long or longer that earlier frames left short
    // of its update runs it all the same, borrowing from later frames up to
    // the bound: a frame early by the lateness of the last.
    const double bound = (1.0 - SlackShare) * step;
    if (updates < 1.0 && elapsed >= (1.0 - OnTimeShare) * step && available - step >= -bound)
        updates = 1.0;
    if (updates > cap) {
        // The rest is dropped: the game slows down rather than spiral.
        carried = 0.0;
        return maxUpdatesPerFrame;
    }
    carried = available - updates * step;
    return static_cast<int>(updates);
}

} // namespace Orvane
