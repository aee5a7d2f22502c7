#pragma once

// OrvaneTest::HiddenFramebufferObjects: while one lives, every OpenGL
// context made current loads no framebuffer-object calls, as on a driver
// below OpenGL 3.0 without "GL_ARB_framebuffer_object" (the engine's
// baseline is OpenGL 1.x). Make it before the renderer or application under
// test; the next context made current after it goes has them again.

#include "renderer/Internal_GLExtensions.h"

namespace OrvaneTest {

class HiddenFramebufferObjects {
public:
    HiddenFramebufferObjects() { Renderer::SetFramebufferObjectsHidden(true); }
    ~HiddenFramebufferObjects() { Renderer::SetFramebufferObjectsHidden(false); }
    HiddenFramebufferObjects(const HiddenFramebufferObjects&) = delete;
    HiddenFramebufferObjects& operator=(const HiddenFramebufferObjects&) = delete;
};

} // namespace OrvaneTest
