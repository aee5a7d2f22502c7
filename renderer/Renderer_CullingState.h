#pragma once

// Renderer::CullingState: face culling.

#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class CullingState : public State {
public:
    // SetCulling and GetCulling on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    CullingState* Clone() override;

    bool operator==(const CullingState& other) const;

    std::int32_t cullMode = CullBack; // CullMode code: CullBack, anything else front faces
    bool isEnabled = true;            // culling on
};

} // namespace Renderer
