#pragma once

// Renderer::PointState: the size of rasterised points.

#include "renderer/Renderer_State.h"

namespace Renderer {

class PointState : public State {
public:
    // SetPoint and GetPoint on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    PointState* Clone() override;

    bool operator==(const PointState& other) const;

    float pointSize = 1.0f; // pixels; 1 is a single pixel
};

} // namespace Renderer
