#pragma once

// Renderer::FogState: fixed-function fog.

#include "math/Math_Color.h"
#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class FogState : public State {
public:
    // SetFog and GetFog on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values, except fogColor.
    void Reset() override;
    FogState* Clone() override;

    bool operator==(const FogState& other) const;

    std::int32_t fogMode = FogLinear;          // FogMode code
    Math::Color fogColor = Math::Color::White; // kept by Reset
    float fogStart = 0.0f;                     // eye distance where linear fog begins
    float fogEnd = 100.0f;                     // eye distance where linear fog is complete
    float fogDensity = 0.0f;                   // density of the exponential modes
    bool isEnabled = false;                    // fog on
};

} // namespace Renderer
