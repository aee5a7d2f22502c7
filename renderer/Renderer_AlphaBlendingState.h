#pragma once

// Renderer::AlphaBlendingState: blending of fragments into the colour buffer.

#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class AlphaBlendingState : public State {
public:
    // SetAlphaBlending and GetAlphaBlending on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    AlphaBlendingState* Clone() override;

    bool operator==(const AlphaBlendingState& other) const;

    std::int32_t sourceFactor = BlendSourceAlpha;              // BlendFactor code
    std::int32_t destinationFactor = BlendOneMinusSourceAlpha; // BlendFactor code
    bool isEnabled = false;                                    // blending on
};

} // namespace Renderer
