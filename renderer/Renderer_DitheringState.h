#pragma once

// Renderer::DitheringState: colour dithering.

#include "renderer/Renderer_State.h"

namespace Renderer {

class DitheringState : public State {
public:
    // SetDithering and GetDithering on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    DitheringState* Clone() override;

    bool operator==(const DitheringState& other) const;

    bool isEnabled = true; // dithering on
};

} // namespace Renderer
