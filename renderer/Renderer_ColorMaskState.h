#pragma once

// Renderer::ColorMaskState: which colour channels drawing writes.

#include "renderer/Renderer_State.h"

namespace Renderer {

class ColorMaskState : public State {
public:
    // SetColorMask and GetColorMask on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    ColorMaskState* Clone() override;

    bool operator==(const ColorMaskState& other) const;

    bool writeRed = true;
    bool writeGreen = true;
    bool writeBlue = true;
    bool writeAlpha = true;
};

} // namespace Renderer
