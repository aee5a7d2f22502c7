/*
 * Counts nested start-ups; a Shutdown without a matching Initialize leaves the count at zero.
 */
#include "math/Math_Initialize.h"

namespace Math {

namespace {

int useCount = 0;

} // namespace

void Initialize() {
    ++useCount;
}

void Shutdown() {
    if (useCount > 0)
        --useCount;
}

bool IsInitialized() {
    return useCount > 0;
}

} // namespace Math
