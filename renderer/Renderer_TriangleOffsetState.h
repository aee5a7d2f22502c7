#pragma once

// Renderer::TriangleOffsetState: the depth offset of filled triangles (polygon offset).

#include "renderer/Renderer_State.h"

namespace Renderer {

class TriangleOffsetState : public State {
public:
    // SetTriangleOffset and GetTriangleOffset on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    TriangleOffsetState* Clone() override;

    bool operator==(const TriangleOffsetState& other) const;

    float offsetFactor = 0.0f; // scales the triangle's depth slope
    float offsetUnits = 0.0f;  // in the smallest resolvable depth steps
    bool isEnabled = false;    // offset applied to filled triangles
};

} // namespace Renderer
