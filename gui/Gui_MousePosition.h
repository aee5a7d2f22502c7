#pragma once

// The mouse as the GUI sees it: display pixels, origin at the bottom-left
// corner, y upwards.

#include "math/Math_Point2D.h"

namespace GUI {

// The process-wide mouse's integer client position as floats; (0, 0) while
// no mouse exists.
Math::Point2D GetGuiMousePosition();

} // namespace GUI
