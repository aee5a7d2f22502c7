/*
 * Converts the mouse's integer position to a float point, looking up the mouse instance on each
 * call.
 */
#include "gui/Gui_MousePosition.h"

#include "input/Input_Mouse.h"

namespace GUI {

Math::Point2D GetGuiMousePosition() {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (mouse == nullptr)
        return {};
    int x = 0, y = 0;
    mouse->GetPosition(x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace GUI
