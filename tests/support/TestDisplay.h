#pragma once

// OrvaneTest: what a test process that opens windows with OpenGL keeps for
// its whole run, shared by the renderer's, the engine's and the game's tests.

#include "pal/PAL_MessageBox.h"
#include "renderer/Renderer_AdapterInformation.h"

#include <SDL_messagebox.h>

#include <cstdio>
#include <new>

namespace OrvaneTest {

// Keeps the display adapter, and with it the loaded OpenGL driver, for the
// whole test process: windows, applications and renderers come and go per
// test, the driver stays (loading it again and again would leave its
// allocations to the leak checker as leaks of an unloaded module).
inline void KeepDisplayAdapter() {
    // In static storage and never destroyed: the leak checker sees it.
    alignas(Renderer::AdapterReference) static unsigned char
        storage[sizeof(Renderer::AdapterReference)];
    static const bool made = (new (storage) Renderer::AdapterReference(), true);
    (void)made;
}

// A message-box hook that shows nothing: the box goes to standard error,
// where death tests read it, and no button counts as pressed.
inline int PrintMessageBox(const SDL_MessageBoxData* data, int* buttonId) {
    std::fprintf(stderr, "[message box \"%s\"]\n%s\n", data->title, data->message);
    *buttonId = -1;
    return 0;
}

// Puts PrintMessageBox in place, so that no test ever waits for a click.
inline void InstallPrintingMessageBox() {
    PAL::SetMessageBoxHook(&PrintMessageBox);
}

} // namespace OrvaneTest
