#pragma once

// Renderer::LineState: the width of rasterised lines.

#include "renderer/Renderer_State.h"

namespace Renderer {

class LineState : public State {
public:
    // SetLine and GetLine on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    LineState* Clone() override;

    bool operator==(const LineState& other) const;

    float lineWidth = 1.0f; // pixels; 1 is the thinnest line
};

} // namespace Renderer
