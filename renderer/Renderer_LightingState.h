#pragma once

// Renderer::LightingState: fixed-function lighting and the light model.

#include "math/Math_Color.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

class LightingState : public State {
public:
    // SetLighting and GetLighting on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    LightingState* Clone() override;

    bool operator==(const LightingState& other) const;

    Math::Color ambient = {0.2f, 0.2f, 0.2f, 1.0f}; // the light model's ambient colour
    bool isLocalViewer = true; // specular highlights seen from the eye, not from infinity
    bool isEnabled = false;    // lighting on
};

} // namespace Renderer
