#pragma once

// Renderer::AlphaTestingState: the alpha test that discards fragments.

#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class AlphaTestingState : public State {
public:
    // SetAlphaTesting and GetAlphaTesting on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    AlphaTestingState* Clone() override;

    bool operator==(const AlphaTestingState& other) const;

    std::int32_t compareFunction = CompareAlways; // CompareFunction code
    float reference = 0.0f;                       // alpha compared with, 0 to 1
    bool isEnabled = false;                       // alpha test on
};

} // namespace Renderer
