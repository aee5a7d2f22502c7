/*
 * Reads the desktop pointer once on construction and measures both later steps against that
 * reading, so a pointer not over the window at the start is left alone throughout.
 */
#include "input/Input_PointerOnTheScreen.h"

namespace Input {

PointerOnTheScreen::PointerOnTheScreen(DeviceSource& source, WindowHandle window)
    : source(&source), window(window) {
    known = window != nullptr && source.ReadDesktopPointer(x, y);
    overWindow = known && source.IsPointerOverWindow(window);
}

void PointerOnTheScreen::AfterDisplayChange() {
    if (!overWindow)
        return;
    int nowX = x;
    int nowY = y;
    if (source->ReadDesktopPointer(nowX, nowY) && (nowX != x || nowY != y))
        source->WarpDesktopPointer(x, y);
}

void PointerOnTheScreen::AfterPlacement() {
    if (!overWindow)
        return;
    int nowX = x;
    int nowY = y;
    ClientArea area;
    if (!source->ReadDesktopPointer(nowX, nowY) || nowX != x || nowY != y ||
        !source->GetClientArea(window, area))
        return;
    const long long column = static_cast<long long>(x) - area.x;
    const long long row = static_cast<long long>(y) - area.y;
    const bool inside = column >= 0 && row >= 0 && column < area.width && row < area.height;
    if (!inside)
        return;
    // The first warp must land on another pixel to count as motion. It goes left, or right when x
    // is 0 or less: 0 goes to 1, then back.
    source->WarpDesktopPointer(x > 0 ? x - 1 : x + 1, y);
    source->WarpDesktopPointer(x, y);
}

} // namespace Input
