#pragma once

// OrvaneTest::HiddenShaderPrograms: while one lives, every OpenGL context
// made current loads no shader-program calls, as on a driver below OpenGL
// 2.0. Make it before the renderer under test; the next context made current
// after it goes has them again.

#include "renderer/Internal_GLExtensions.h"

namespace OrvaneTest {

class HiddenShaderPrograms {
public:
    HiddenShaderPrograms() { Renderer::SetShaderProgramsHidden(true); }
    ~HiddenShaderPrograms() { Renderer::SetShaderProgramsHidden(false); }
    HiddenShaderPrograms(const HiddenShaderPrograms&) = delete;
    HiddenShaderPrograms& operator=(const HiddenShaderPrograms&) = delete;
};

} // namespace OrvaneTest
