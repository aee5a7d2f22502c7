#include "math/Math_Initialize.h"

#include "math/Math_BoundingBox.h"

#include "core/Core_Allocator.h"

namespace Math {

namespace {

int useCount = 0;
// The shared two-box list; empty outside the math layer's scope.
Core::Vector<BoundingBox>& TwoBoxes() {
    static Core::Vector<BoundingBox> boxes;
    return boxes;
}

} // namespace

namespace Detail {

BoundingBox* SharedTwoBoxes() {
    Core::Vector<BoundingBox>& boxes = TwoBoxes();
    return boxes.size() == 2 ? boxes.data() : nullptr;
}

} // namespace Detail

void Initialize() {
    if (useCount++ == 0)
        TwoBoxes().resize(2);
}

void Shutdown() {
    if (useCount == 0)
        return;
    if (--useCount == 0)
        Core::Vector<BoundingBox>().swap(TwoBoxes());
}

bool IsInitialized() {
    return useCount > 0;
}

} // namespace Math
