#pragma once

// Renderer::ScissorState: the scissor rectangle that clips drawing.

#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class ScissorState : public State {
public:
    // SetScissor and GetScissor on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    ScissorState* Clone() override;

    bool operator==(const ScissorState& other) const;

    std::int32_t x = 0;        // left edge, window pixels
    std::int32_t y = 0;        // bottom edge, window pixels from the bottom row
    std::int32_t width = 640;  // pixels
    std::int32_t height = 480; // pixels
    bool isEnabled = false;    // clipping on
};

} // namespace Renderer
