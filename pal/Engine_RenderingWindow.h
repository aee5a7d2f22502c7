#pragma once

// Engine::RenderingWindow: the application's window. It is a PAL::Window and
// adds nothing of its own.

#include "pal/PAL_Window.h"

namespace Engine {

class RenderingWindow : public PAL::Window {
public:
    using PAL::Window::Window;
};

} // namespace Engine
