#include "input/Input_PointerOnTheScreen.h"

#include "pal/PAL_Platform.h"

#include <SDL.h>

namespace Input {

PointerOnTheScreen::PointerOnTheScreen() : known(PAL::Platform::HasDesktopPointer()) {
    if (known)
        SDL_GetGlobalMouseState(&x, &y);
}

void PointerOnTheScreen::PutBack() const {
    if (!known)
        return;
    SDL_WarpMouseGlobal(x > 0 ? x - 1 : x + 1, y);
    SDL_WarpMouseGlobal(x, y);
}

} // namespace Input
