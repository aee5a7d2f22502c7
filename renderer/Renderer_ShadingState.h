#pragma once

// Renderer::ShadingState: flat or smooth colour interpolation.

#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class ShadingState : public State {
public:
    // SetShading and GetShading on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    ShadingState* Clone() override;

    bool operator==(const ShadingState& other) const;

    std::int32_t shadingMode = ShadeSmooth; // ShadeMode code: ShadeSmooth, anything else flat
};

} // namespace Renderer
